"""End-to-end rows for the script language as users meet it: every command, the address kinds,
ranges and negation, blocks and labels, the s flags and y, the hold space, the append queue, the
l listing and the "#n" first line. Expected texts are worked out by hand."""

LINES3 = b"a\nb\nc\n"
NUMBERS = b"".join(b"%d\n" % i for i in range(1, 9))

CASES = [
    # Addresses.
    dict(name="line number", args=["-n", "2p"], stdin=LINES3, stdout=b"b\n"),
    dict(name="last line", args=["-n", "$p"], stdin=LINES3, stdout=b"c\n"),
    dict(name="last line of the last file", args=["-n", "$p", "f1", "f2"],
         files={"f1": b"1\n2\n", "f2": b"3\n4\n"}, stdout=b"4\n"),
    dict(name="line numbers run on across files", args=["-n", "3p", "f1", "f2"],
         files={"f1": b"1\n2\n", "f2": b"3\n4\n"}, stdout=b"3\n"),
    dict(name="first~step 0~3", args=["-n", "0~3p"], stdin=NUMBERS, stdout=b"3\n6\n"),
    dict(name="first~step 2~3", args=["-n", "2~3p"], stdin=NUMBERS, stdout=b"2\n5\n8\n"),
    dict(name="step 0 is the single line", args=["-n", "5~0p"], stdin=NUMBERS, stdout=b"5\n"),
    dict(name="regex address", args=["-n", "/b/p"], stdin=b"abc\nxyz\nb\n", stdout=b"abc\nb\n"),
    dict(name="regex address with another delimiter", args=["-n", "\\%x%p"], stdin=b"a\nx\n",
         stdout=b"x\n"),
    dict(name="regex address ignoring case", args=["-n", "/x/Ip"], stdin=b"X\ny\nx\n",
         stdout=b"X\nx\n"),
    dict(name="range of lines", args=["-n", "2,3p"], stdin=NUMBERS, stdout=b"2\n3\n"),
    dict(name="range of regexes", args=["-n", "/2/,/4/p"], stdin=NUMBERS, stdout=b"2\n3\n4\n"),
    dict(name="range to the last line", args=["-n", "7,$p"], stdin=NUMBERS, stdout=b"7\n8\n"),
    dict(name="negation", args=["2!d"], stdin=LINES3, stdout=b"b\n"),
    dict(name="negated range", args=["-n", "2,7!p"], stdin=NUMBERS, stdout=b"1\n8\n"),

    # Output commands.
    dict(name="= writes the line number", args=["-n", "$="], stdin=LINES3, stdout=b"3\n"),
    dict(name="p with autoprint", args=["2p"], stdin=LINES3, stdout=b"a\nb\nb\nc\n"),
    dict(name="a queues text after the line", args=["1a\\\nadded"], stdin=b"x\ny\n",
         stdout=b"x\nadded\ny\n"),
    dict(name="a text continued by backslash-newline", args=["1a\\\none\\\ntwo"], stdin=b"x\n",
         stdout=b"x\none\ntwo\n"),
    dict(name="a text continues into the next -e", args=["-e", "1a\\", "-e", "hello"],
         stdin=b"x\n", stdout=b"x\nhello\n"),
    dict(name="i writes text before the line", args=["2i\\\nins"], stdin=b"x\ny\n",
         stdout=b"x\nins\ny\n"),
    dict(name="c changes a line", args=["2c\\\nchg"], stdin=LINES3, stdout=b"a\nchg\nc\n"),
    dict(name="c over a range writes once at its end", args=["1,2c\\\nall"], stdin=LINES3,
         stdout=b"all\nc\n"),
    dict(name="l lists escapes and the end", args=["-n", "l"], stdin=b"a\tb\\\x01\n",
         stdout=b"a\\tb\\\\\\001$\n"),
    dict(name="l folds at 69 characters", args=["-n", "l"], stdin=b"a" * 100 + b"\n",
         stdout=b"a" * 69 + b"\\\n" + b"a" * 31 + b"$\n"),
    dict(name="l shows an SJIS katakana byte as it is", args=["-n", "l"], stdin=b"\xb1\n",
         stdout=b"\xb1$\n"),
    dict(name="l in ASCII shows the same byte in octal", args=["--ctype=ASCII", "-n", "l"],
         stdin=b"\xb1\n", stdout=b"\\261$\n"),
    dict(name="r queues a file", args=["1r in"], files={"in": b"R\n"}, stdin=b"a\nb\n",
         stdout=b"a\nR\nb\n"),
    dict(name="r of a missing file adds nothing", args=["r none"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="w writes the selected lines", args=["-n", "/b/w out"], stdin=b"a\nb\nab\n",
         expect_files={"out": b"b\nab\n"}),

    # Deleting, quitting, reading the next line.
    dict(name="d deletes", args=["2d"], stdin=LINES3, stdout=b"a\nc\n"),
    dict(name="q prints the line and stops", args=["2q"], stdin=LINES3, stdout=b"a\nb\n"),
    dict(name="n prints and reads the next line", args=["-n", "n;p"], stdin=NUMBERS,
         stdout=b"2\n4\n6\n8\n"),
    dict(name="N joins the next line", args=["N;s/\\n/-/"], stdin=b"a\nb\n", stdout=b"a-b\n"),
    dict(name="N, P and D walk a window", args=["$!N;P;D"], stdin=LINES3, stdout=LINES3),

    # Hold space.
    dict(name="G and h reverse the lines", args=["-n", "1!G;h;$p"], stdin=LINES3,
         stdout=b"c\nb\na\n"),
    dict(name="g copies the hold space back", args=["1h;2g"], stdin=b"a\nb\n", stdout=b"a\na\n"),
    dict(name="x and G", args=["-n", "h;s/a/X/;x;G;p"], stdin=b"ab\n", stdout=b"ab\nXb\n"),
    dict(name="H appends to the hold space", args=["-n", "H;${x;s/\\n/,/g;p;}"], stdin=LINES3,
         stdout=b",a,b,c\n"),

    # Blocks and branches.
    dict(name="block", args=["/a/{s/a/X/;p;}"], stdin=b"a\nb\n", stdout=b"X\nX\nb\n"),
    dict(name="block over two -e", args=["-n", "-e", "/a/{", "-e", "p;}"], stdin=b"a\nb\n",
         stdout=b"a\n"),
    dict(name="}; closes two blocks", args=["-n", "1{/a/{p;};}"], stdin=b"a\na\n", stdout=b"a\n"),
    dict(name="t loops while s succeeds", args=[":a;s/aa/a/;ta"], stdin=b"aaaa\n", stdout=b"a\n"),
    dict(name="b jumps over commands", args=["b end;s/a/X/;:end"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="b without label ends the script", args=["b;s/a/X/"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="last label definition wins", args=["b x;:x;s/a/1/;b;:x;s/a/2/"], stdin=b"a\n",
         stdout=b"2\n"),

    # s and y.
    dict(name="s replaces the first match", args=["s/a/X/"], stdin=b"aaa\n", stdout=b"Xaa\n"),
    dict(name="s g", args=["s/a/X/g"], stdin=b"aaa\n", stdout=b"XXX\n"),
    dict(name="s number", args=["s/a/X/2"], stdin=b"aaa\n", stdout=b"aXa\n"),
    dict(name="s number and g", args=["s/a/X/2g"], stdin=b"aaaa\n", stdout=b"aXXX\n"),
    dict(name="s p", args=["-n", "s/a/X/p"], stdin=b"a\nb\n", stdout=b"X\n"),
    dict(name="s I", args=["s/A/x/Ig"], stdin=b"aA\n", stdout=b"xx\n"),
    dict(name="s w", args=["-n", "s/a/X/w out"], stdin=b"a\nb\n", expect_files={"out": b"X\n"}),
    dict(name="s & and groups", args=["s/\\(b\\)\\(c\\)/[\\2\\1&]/"], stdin=b"abcd\n",
         stdout=b"a[cbbc]d\n"),
    dict(name="s escaped ampersand", args=["s/b/\\&/"], stdin=b"abc\n", stdout=b"a&c\n"),
    dict(name="empty matches around characters", args=["s/x*/-/g"], stdin=b"abc\n",
         stdout=b"-a-b-c-\n"),
    dict(name="empty match right after a match", args=["s/b*/x/g"], stdin=b"abc\n",
         stdout=b"xaxxcx\n"),
    dict(name="empty regex reuses the last one", args=["/a/s//X/"], stdin=b"ba\n",
         stdout=b"bX\n"),
    dict(name="y maps characters", args=["y/abc/xyz/"], stdin=b"aabbcc\n", stdout=b"xxyyzz\n"),
    dict(name="y with an escaped delimiter", args=["y/\\//|/"], stdin=b"a/b\n", stdout=b"a|b\n"),

    # The "#n" first line.
    dict(name="#n first line turns autoprint off", args=["#n\np"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="#n in a second -e is a comment", args=["-e", "p", "-e", "#n"], stdin=b"a\n",
         stdout=b"a\na\n"),
    dict(name="#n after a blank is a comment", args=[" #n\np"], stdin=b"a\n", stdout=b"a\na\n"),

    # Input edge cases.
    dict(name="empty input", args=["p"], stdin=b"", stdout=b""),
    dict(name="last line without newline stays without", args=["s/a/X/"], stdin=b"a\nb\na",
         stdout=b"X\nb\nX"),
    dict(name="missing newline supplied between files", args=["-n", "p", "f1", "f2"],
         files={"f1": b"1", "f2": b"2"}, stdout=b"1\n2"),
    dict(name="NUL bytes pass through", args=["s/a/X/"], stdin=b"a\x00b\n", stdout=b"X\x00b\n"),
]
