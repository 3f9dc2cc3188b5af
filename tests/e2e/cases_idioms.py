"""End-to-end rows for the one-liners users type every day, each run as a whole script: spacing,
numbering, reversing, joining, blank-line and window idioms, the grep, uniq, head and tail
stand-ins, alignment loops, case changes, and the same idioms over multi-byte text. The single
commands are the other tables' business; a row here is kept only where the combination is new.
Expected texts come from what the idiom means, worked out by hand."""

TEXT = b"one\ntwo\nthree\nfour\nfive\n"
N12 = b"".join(b"%d\n" % i for i in range(1, 13))
N15 = b"".join(b"%d\n" % i for i in range(1, 16))
BLANKY = b"\n\na\n\n\n\nb\nc\n\nd\n\n\n"
DUPS = b"a\na\nb\nc\nc\nc\na\nd\nd\n"
FOO = b"foo foo foo foo foo\nbaz foo foo\n"
# The reversal of each line's characters: append a newline marker, move the first character
# behind it until it meets the marker, then drop the marker.
REV = "/\\n/!G;s/\\(.\\)\\(.*\\n\\)/&\\2\\1/;//D;s/.//"
# SJIS: 0x95 0x5C is one character whose second byte is a backslash, 0x83 0x61 one whose second
# byte is the letter a, 0x82 0xA0 an ordinary one.
SJ_BS = b"\x95\x5c"
SJ_A = b"\x83\x61"
SJ = b"\x82\xa0"


def numbers(first, last):
    return b"".join(b"%d\n" % i for i in range(first, last + 1))


CASES = [
    # Spacing.
    # double space a file that may already hold blank lines
    dict(name="double space, blank lines once", args=["/^$/d;G"], stdin=b"a\n\nb\n",
         stdout=b"a\n\nb\n\n"),
    # triple space
    dict(name="triple space", args=["G;G"], stdin=b"a\nb\n", stdout=b"a\n\n\nb\n\n\n"),
    # undo double spacing
    dict(name="undo double spacing", args=["n;d"], stdin=b"a\n\nb\n\n", stdout=b"a\nb\n"),
    # a blank line above and below each match
    dict(name="blank above and below a match", args=["/two/{x;p;x;G;}"], stdin=TEXT,
         stdout=b"one\n\ntwo\n\nthree\nfour\nfive\n"),
    # a blank line after every fifth line, portable and stepped
    dict(name="blank every 5 lines with n", args=["n;n;n;n;G;"], stdin=N12,
         stdout=numbers(1, 5) + b"\n" + numbers(6, 10) + b"\n" + numbers(11, 12)),

    # Alignment loops.
    # right-align to 10 columns
    dict(name="right align", args=["-e", ":a", "-e", "s/^.\\{1,9\\}$/ &/;ta"],
         stdin=b"ab\nhello\n", stdout=b"        ab\n     hello\n"),
    # centre in 9 columns: pad both sides, then halve the leading blanks
    dict(name="centre by halving the blanks",
         args=["-e", ":a", "-e", "s/^.\\{1,8\\}$/ &/;ta", "-e", "s/\\( *\\)\\1/\\1/"],
         stdin=b"ab\nabc\n", stdout=b"    ab\n   abc\n"),
    # commas in numbers: portable, with \B, and keeping decimals
    dict(name="commas in numbers",
         args=["-e", ":a", "-e", "s/\\(.*[0-9]\\)\\([0-9]\\{3\\}\\)/\\1,\\2/;ta"],
         stdin=b"1234567\n12\n1000\n", stdout=b"1,234,567\n12\n1,000\n"),
    dict(name="commas in numbers with \\B", args=[":a;s/\\B[0-9]\\{3\\}\\>/,&/;ta"],
         stdin=b"1234567\nx 1000\n", stdout=b"1,234,567\nx 1,000\n"),
    dict(name="commas in numbers, decimals kept",
         args=["-r", ":a;s/(^|[^0-9.])([0-9]+)([0-9]{3})/\\1\\2,\\3/g;ta"],
         stdin=b"1234.5678 99999\n", stdout=b"1,234.5678 99,999\n"),

    # Substitution idioms.
    # the next-to-last and the last match on a line
    dict(name="replace the next-to-last match", args=["s/\\(.*\\)foo\\(.*foo\\)/\\1bar\\2/"],
         stdin=FOO, stdout=b"foo foo foo bar foo\nbaz bar foo\n"),
    dict(name="replace the last match", args=["s/\\(.*\\)foo/\\1bar/"], stdin=FOO,
         stdout=b"foo foo foo foo bar\nbaz foo bar\n"),
    # from the second match on, only on lines without baz
    dict(name="2g on lines without a word", args=["/baz/!s/foo/bar/2g"], stdin=FOO,
         stdout=b"foo bar bar bar bar\nbaz foo foo\n"),
    # trim both ends in one extended expression
    dict(name="trim both ends with \\s", args=["-E", "s/^\\s+|\\s+$//g"],
         stdin=b"  a b \t\n", stdout=b"a b\n"),
    # capitalise each word; then the first letter up and the rest down
    dict(name="capitalise words", args=["s/\\w\\+/\\u&/g"], stdin=b"hello big world\n",
         stdout=b"Hello Big World\n"),
    dict(name="\\L then \\u", args=["s/.*/\\L\\u&/"], stdin=b"hELLO wORLD\n",
         stdout=b"Hello world\n"),
    dict(name="\\u carried over an empty group", args=["s/\\(a*\\)\\(b\\)/\\u\\1\\2/"],
         stdin=b"b\n", stdout=b"B\n"),
    # words to upper case, the rest as it was
    dict(name="\\U up to \\E", args=["-E", "s/(\\w+) (\\w+)/\\u\\1 \\U\\2\\E x/"],
         stdin=b"foo bar\n", stdout=b"Foo BAR x\n"),
    # strip nroff overstrikes
    dict(name="strip overstrikes", args=["s/.\\x08//g"], stdin=b"a\x08ab\x08b\n",
         stdout=b"ab\n"),
    # delete HTML tags, also across lines
    dict(name="strip tags across lines", args=["-e", ":a", "-e", "s/<[^>]*>//g;/</N;//ba"],
         stdin=b"a<b>c</b>\nx<i\n>y\n", stdout=b"ac\nxy\n"),
    # replace only the first match in the whole input
    dict(name="0,/re/ with the empty expression", args=["0,/foo/s//bar/"],
         stdin=b"foo\nfoo\n", stdout=b"bar\nfoo\n"),
    # mark the lines where nothing was replaced
    dict(name="T to mark lines left alone", args=["s/o/0/;T;s/$/!/"], stdin=b"one\nsix\n",
         stdout=b"0ne!\nsix\n"),

    # Reversing.
    # tac
    dict(name="tac", args=["1!G;h;$!d"], stdin=TEXT,
         stdout=b"five\nfour\nthree\ntwo\none\n"),
    # rev
    dict(name="rev", args=[REV], stdin=b"abc\nx\n\n", stdout=b"cba\nx\n\n"),
    # swap each pair of lines
    dict(name="swap pairs of lines", args=["$!N;s/\\(.*\\)\\n\\(.*\\)/\\2\\n\\1/"],
         stdin=b"a\nb\nc\n", stdout=b"b\na\nc\n"),

    # Joining.
    # lines ending in a backslash continue on the next
    dict(name="join backslash continuations",
         args=["-e", ":a", "-e", "/\\\\$/N; s/\\\\\\n//; ta"],
         stdin=b"a \\\nb \\\nc\nd\n", stdout=b"a b c\nd\n"),
    # lines beginning with = belong to the line before
    dict(name="join lines beginning with =",
         args=["-e", ":a", "-e", "$!N;s/\\n=/ /;ta", "-e", "P;D"],
         stdin=b"a\n=b\n=c\nd\n", stdout=b"a b c\nd\n"),
    # join every line: the loop, the hold space and NUL-separated input
    dict(name="join all with a loop", args=[":a;N;$!ba;s/\\n/ /g"], stdin=TEXT,
         stdout=b"one two three four five\n"),
    dict(name="join all through the hold space", args=["H;1h;$!d;x;s/\\n/,/g"], stdin=TEXT,
         stdout=b"one,two,three,four,five\n"),
    dict(name="join all under -z", args=["-z", "s/\\n/,/g;s/,$/\\n/"], stdin=TEXT,
         stdout=b"one,two,three,four,five\n"),
    # three lines at a time, the last group short
    dict(name="groups of three lines", args=["1~3{N;N;s/\\n/,/g}"], stdin=numbers(1, 7),
         stdout=b"1,2,3\n4,5,6\n7\n"),

    # head and tail.
    dict(name="head", args=["10q"], stdin=N12, stdout=numbers(1, 10)),
    # tail: a ten-line window kept by N and D
    dict(name="tail", args=["-e", ":a", "-e", "$q;N;11,$D;ba"], stdin=N15,
         stdout=numbers(6, 15)),
    dict(name="tail -2", args=["$!N;$!D"], stdin=N12, stdout=b"11\n12\n"),
    # the next-to-last line; a one-line input gives an empty line
    dict(name="next-to-last line", args=["-e", "$!{h;d;}", "-e", "x"], stdin=N12,
         stdout=b"11\n"),
    dict(name="next-to-last line of one line", args=["-e", "$!{h;d;}", "-e", "x"],
         stdin=b"a\n", stdout=b"\n"),
    # delete the last two lines, and the last three in two ways
    dict(name="delete the last 2 lines", args=["N;$!P;$!D;$d"], stdin=TEXT,
         stdout=b"one\ntwo\nthree\n"),
    dict(name="delete the last 3 lines with a loop", args=["-e", ":a", "-e", "$d;N;2,3ba",
                                                            "-e", "P;D"],
         stdin=N12, stdout=numbers(1, 9)),
    dict(name="delete the last 3 lines under -n", args=["-n", "-e", ":a", "-e",
                                                        "1,3!{P;N;D;};N;ba"],
         stdin=N12, stdout=numbers(1, 9)),
    # every seventh line from the third, without first~step
    dict(name="every 7th line with n", args=["-n", "3,${p;n;n;n;n;n;n;}"], stdin=N15,
         stdout=b"3\n10\n"),

    # grep stand-ins.
    # the line before and the line after a match
    dict(name="line before a match", args=["-n", "/three/{g;1!p;};h"], stdin=TEXT,
         stdout=b"two\n"),
    dict(name="line after a match", args=["-n", "/three/{n;p;}"], stdin=TEXT,
         stdout=b"four\n"),
    # grep -A1 -B1 with the line number
    dict(name="context and line number", args=["-n", "-e", "/three/{=;x;1!p;g;$!N;p;D;}",
                                               "-e", "h"],
         stdin=TEXT, stdout=b"3\ntwo\nthree\nfour\n"),
    # any of several words, one branch per word
    dict(name="any of several words", args=["-e", "/x/b", "-e", "/y/b", "-e", "d"],
         stdin=b"x\ny\nz\n", stdout=b"x\ny\n"),
    # paragraphs holding a word
    dict(name="paragraph grep", args=["-e", "/./{H;$!d;}", "-e", "x;/AAA/!d;"],
         stdin=b"p1\nAAA\n\np2\nx\n\nAAA\n", stdout=b"\np1\nAAA\n\nAAA\n"),
    # only the first section between two markers
    dict(name="first section only", args=["-n", "/a/,/b/{p;/b/q}"],
         stdin=b"x\na\nm\nb\na\nb\n", stdout=b"a\nm\nb\n"),
    # the line before a match, and the match, left out in turn
    dict(name="line whose next line matches", args=["-n", "$!N;/\\nthree/P;D"], stdin=TEXT,
         stdout=b"two\n"),
    dict(name="delete the line before a match",
         args=["-n", "/three/{x;d;};1h;1!{x;p;};${x;p;}"], stdin=TEXT,
         stdout=b"one\nthree\nfour\nfive\n"),
    # between two markers, markers left out
    dict(name="between markers, markers left out",
         args=["-n", "/two/,/four/{/two/n;/four/!p}"], stdin=TEXT, stdout=b"three\n"),

    # uniq stand-ins.
    dict(name="uniq -d", args=["$!N; s/^\\(.*\\)\\n\\1$/\\1/; t; D"], stdin=DUPS,
         stdout=b"a\nc\nd\n"),
    # drop every repeated line, adjacent or not
    dict(name="uniq over the whole input",
         args=["-n", "G; s/\\n/&&/; /^\\([ -~]*\\n\\).*\\n\\1/d; s/\\n//; h; P"],
         stdin=DUPS, stdout=b"a\nb\nc\nd\n"),

    # Blank lines.
    # cat -s: no blank lines at the top, one at most between and at the end
    dict(name="squeeze blank lines, none at the top", args=["/./,/^$/!d"], stdin=BLANKY,
         stdout=b"a\n\nb\nc\n\nd\n\n"),
    dict(name="squeeze blank lines, one at the top", args=["/^$/N;/\\n$/D"], stdin=BLANKY,
         stdout=b"\na\n\nb\nc\n\nd\n\n"),
    dict(name="squeeze blank lines to two", args=["/^$/N;/\\n$/N;//D"], stdin=BLANKY,
         stdout=b"\n\na\n\n\nb\nc\n\nd\n\n\n"),
    dict(name="delete leading blank lines", args=["/./,$!d"], stdin=BLANKY,
         stdout=b"a\n\n\n\nb\nc\n\nd\n\n\n"),
    dict(name="delete trailing blank lines",
         args=["-e", ":a", "-e", "/^\\n*$/{$d;N;ba", "-e", "}"], stdin=BLANKY,
         stdout=b"\n\na\n\n\n\nb\nc\n\nd\n"),
    dict(name="delete trailing blank lines, block closed inline",
         args=["-e", ":a", "-e", "/^\\n*$/{$d;N;};/\\n$/ba"], stdin=BLANKY,
         stdout=b"\n\na\n\n\n\nb\nc\n\nd\n"),
    # the last line of each paragraph
    dict(name="last line of each paragraph", args=["-n", "/^$/{p;h;};/./{x;/./p;}"],
         stdin=b"a\nb\n\nc\nd\n\n", stdout=b"a\n\nc\n\n"),

    # Mail headers.
    dict(name="the body of a message", args=["1,/^$/d"], stdin=b"H: 1\n\nbody\n",
         stdout=b"body\n"),
    dict(name="the subject of a message", args=["/^Subject: */!d; s///;q"],
         stdin=b"From: x\nSubject: hi there\nSubject: 2\n", stdout=b"hi there\n"),
    dict(name="the reply address", args=["/^Reply-To:/q; /^From:/h; /./d;g;q"],
         stdin=b"From: a@b\nX: y\n\nbody\n", stdout=b"From: a@b\n"),

    # Files one by one and in place.
    # tac of each file
    dict(name="tac of each file", args=["-s", "1!G;h;$!d", "a", "b"],
         files={"a": b"1\n2\n", "b": b"x\ny\n"}, stdout=b"2\n1\ny\nx\n"),
    # a footer after each file, the first of which lacks its last newline
    dict(name="footer on each file in place", args=["-i", "$a end", "f", "g"],
         files={"f": b"1\n2", "g": b"x\n"}, expect_files={"f": b"1\n2\nend\n", "g": b"x\nend\n"}),
    # put a file's contents in place of a marker line
    dict(name="replace a marker with a file", args=["-e", "/MARK/{r ins", "-e", "d}"],
         files={"ins": b"I1\nI2\n"}, stdin=b"a\nMARK\nb\n", stdout=b"a\nI1\nI2\nb\n"),

    # Multi-byte text.
    dict(name="utf8: rev", args=["--ctype=UTF8", REV], stdin="日本語\n".encode(),
         stdout="語本日\n".encode()),
    dict(name="utf8: right align counts characters",
         args=["--ctype=UTF8", "-e", ":a", "-e", "s/^.\\{1,4\\}$/ &/;ta"],
         stdin="日本語\n".encode(), stdout="  日本語\n".encode()),
    dict(name="utf8: commas after a currency sign",
         args=["--ctype=UTF8", "-e", ":a", "-e", "s/\\(.*[0-9]\\)\\([0-9]\\{3\\}\\)/\\1,\\2/;ta"],
         stdin="¥1234567\n".encode(), stdout="¥1,234,567\n".encode()),
    dict(name="utf8: a space after each character", args=["--ctype=UTF8", "s/./& /g"],
         stdin="日本語\n".encode(), stdout="日 本 語 \n".encode()),
    dict(name="sjis: rev keeps a 0x5C trail byte", args=[REV], stdin=SJ_BS + b"a" + SJ + b"\n",
         stdout=SJ + b"a" + SJ_BS + b"\n"),
    dict(name="sjis: doubled characters", args=["-n", "/\\(.\\)\\1/p"],
         stdin=SJ_BS + SJ_BS + b"\n" + SJ_BS + SJ + b"\n", stdout=SJ_BS + SJ_BS + b"\n"),
    # ignoring case never takes the letter a trail byte holds
    dict(name="sjis: I flag passes a letter trail byte", args=["s/a/X/Ig"],
         stdin=SJ_A + b"a\n", stdout=SJ_A + b"X\n"),
    dict(name="sjis: capitalise words past a letter trail byte", args=["s/\\w\\+/\\u&/g"],
         stdin=SJ_A + b"b c\n", stdout=SJ_A + b"B C\n"),
]
