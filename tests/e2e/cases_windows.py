"""End-to-end rows of the Windows console build, run under wine only (each row says so): the raw
command line split by the program itself, response files and wildcards against a real directory,
text and binary streams, code page 932 and the default character set from the code page.

The rows give the command tail exactly (`command_tail`) and the exact bytes the program writes:
in text mode every LF it writes is CR LF. The launcher puts "varn " before the tail. Without a
locale of their own the rows run in a Japanese locale, which gives wine's programs code page 932.
Expected texts are worked out by hand from the documented rules."""

from usage_texts import usage

WINDOWS = "the Windows build only"

# 表示 in Shift_JIS: 表 is 95 5C (its trail byte is a backslash), 示 is 8E A6.
HYOJI = b"\x95\x5c\x8e\xa6"

CASES = [
    # The raw command line: quotes, backslashes and blanks as the program's own splitting reads
    # them.
    dict(name="blanks inside double quotes stay in the word", windows_only=WINDOWS, args=[],
         command_tail=b'-n "s/a b/[&]/p" in', files={"in": b"xa by\n"}, stdout=b"x[a b]y\r\n"),
    dict(name="apostrophes quote a double quote", windows_only=WINDOWS, args=[],
         command_tail=b"-n 's/\"/q/p' in", files={"in": b'say "hi"\n'}, stdout=b'say qhi"\r\n'),
    dict(name="a backslash before a double quote gives the quote", windows_only=WINDOWS, args=[],
         command_tail=b'-n s/\\"/Q/gp in', files={"in": b'say "hi"\n'}, stdout=b"say QhiQ\r\n"),
    dict(name="a backslash before another character stays", windows_only=WINDOWS, args=[],
         command_tail=b'-n "s/\\./!/p" in', files={"in": b"a.b\n"}, stdout=b"a!b\r\n"),
    dict(name="a line feed separates words", windows_only=WINDOWS, args=[],
         command_tail=b"-n\np\nin", files={"in": b"z\n"}, stdout=b"z\r\n"),
    dict(name="an empty command tail has no script", windows_only=WINDOWS, args=[],
         command_tail=b"", status=4, stderr=usage().replace(b"\n", b"\r\n")),
    # The splitting's own memory message goes to the standard-error handle as it is: its CR LF is
    # not translated again.
    dict(name="memory exhausted while splitting the command line", windows_only=WINDOWS, args=[],
         command_tail=b"p in", test_hooks={"VARN_FAIL_ALLOCATION": "2"}, status=1,
         stderr=b"xargs: not enought memory.\r\n"),

    # Wildcards against the directory: sorted, lower-cased, the pattern kept when nothing matches.
    dict(name="wildcards expand sorted and in lower case", windows_only=WINDOWS, args=[],
         command_tail=b"-n p *.TXT", files={"b.txt": b"B\n", "A.txt": b"A\n", "c.dat": b"C\n"},
         dirs=["D.TXT"], stdout=b"A\r\nB\r\n", status=2,
         stderr=b"varn: can't read d.txt: Is a directory\r\n"),
    dict(name="quoted wildcards are not expanded", windows_only=WINDOWS, args=[],
         command_tail=b'-n p "*.txt"', files={"a.txt": b"A\n"}, status=2,
         stderr=b"varn: can't read *.txt: Invalid argument\r\n"),
    dict(name="wildcards in the directory part", windows_only=WINDOWS, args=[],
         command_tail=b"-n p */*.txt",
         files={"two/b.txt": b"B\n", "one/a.txt": b"A\n", "one/c.dat": b"C\n"},
         stdout=b"A\r\nB\r\n"),
    # Without LFN the classic search gives 8.3 aliases: longname.text is LONGNA~1.TEX there.
    dict(name="the classic search matches the 8.3 alias", windows_only=WINDOWS, args=[],
         command_tail=b"-n p *.tex", files={"longname.text": b"L\n"}, stdout=b"L\r\n"),
    dict(name="the classic search does not see the long extension", windows_only=WINDOWS,
         args=[], command_tail=b"-n p *.text", files={"longname.text": b"L\n"}, status=2,
         stderr=b"varn: can't read *.text: Invalid argument\r\n"),
    dict(name="LFN searches the long names", windows_only=WINDOWS, args=[],
         command_tail=b"-n p *.text", env={"LFN": "y"}, files={"longname.text": b"L\n"},
         stdout=b"L\r\n"),

    # The search attributes 0x15: read-only, system and directories, no hidden files; a directory
    # part searches with 0x117, hidden directories included.
    dict(name="hidden files are passed over, system files found", windows_only=WINDOWS, args=[],
         command_tail=b"-n p *.txt", files={"hid.txt": b"H\n", "sys.txt": b"S\n", "a.txt": b"A\n"},
         dos_attributes={"hid.txt": 0x02, "sys.txt": 0x04}, stdout=b"A\r\nS\r\n"),
    dict(name="a hidden directory is found for a directory part", windows_only=WINDOWS, args=[],
         command_tail=b"-n p */x.txt", files={"hd/x.txt": b"X\n"},
         dos_attributes={"hd": 0x12}, stdout=b"X\r\n"),

    # Response files, read in text mode, with quotes and wildcards of their own.
    dict(name="a response file with CRLF lines and a wildcard", windows_only=WINDOWS, args=[],
         command_tail=b"@list", files={"list": b"-n\r\np\r\n*.txt\r\n", "a.txt": b"A\n"},
         stdout=b"A\r\n"),
    dict(name="a response file with a quoted word", windows_only=WINDOWS, args=[],
         command_tail=b"@list", files={"list": b'-n\n"s/a b/X/p"\nin\n', "in": b"a b\n"},
         stdout=b"X\r\n"),
    dict(name="a response file that does not open stays a word", windows_only=WINDOWS, args=[],
         command_tail=b"p @missing", status=2,
         stderr=b"varn: can't read @missing: No such file or directory\r\n"),

    # Text mode: CR LF read as LF, LF written as CR LF, Ctrl-Z ends a file; -b takes bytes as
    # they are, for files and standard streams alike.
    dict(name="text mode: s/$/X/ before the line end", windows_only=WINDOWS, args=[],
         command_tail=b"s/$/X/ crlf.txt", files={"crlf.txt": b"one\r\ntwo\r\n"},
         stdout=b"oneX\r\ntwoX\r\n"),
    dict(name="-b keeps the CR before X", windows_only=WINDOWS, args=[],
         command_tail=b"-b s/$/X/ crlf.txt", files={"crlf.txt": b"one\r\ntwo\r\n"},
         stdout=b"one\rX\ntwo\rX\n"),
    dict(name="text mode: l of a CR LF line from standard input", windows_only=WINDOWS, args=[],
         command_tail=b"-n l", stdin=b"x\r\n", stdout=b"x$\r\n"),
    dict(name="--binary: l shows the CR of standard input", windows_only=WINDOWS, args=[],
         command_tail=b"--binary -n l", stdin=b"x\r\n", stdout=b"x\\r$\n"),
    dict(name="text mode: Ctrl-Z ends the input", windows_only=WINDOWS, args=[],
         command_tail=b"-n p in", files={"in": b"a\n\x1ab\n"}, stdout=b"a\r\n"),
    dict(name="-b reads past Ctrl-Z", windows_only=WINDOWS, args=[],
         command_tail=b"-b -n p in", files={"in": b"a\n\x1ab\n"}, stdout=b"a\n\x1ab\n"),
    dict(name="text mode: a w file gets CR LF", windows_only=WINDOWS, args=[],
         command_tail=b'-n -e "w out" in', files={"in": b"a\n"}, expect_files={"out": b"a\r\n"}),
    dict(name="-b after -e makes the w file binary too", windows_only=WINDOWS, args=[],
         command_tail=b'-n -e "w out" -b in', files={"in": b"a\n"}, expect_files={"out": b"a\n"}),

    # Code page 932 (a Japanese locale for wine): the command line keeps Shift_JIS bytes, and the
    # trail byte 5C of 表 is no backslash to the splitting.
    dict(name="code page 932: /表/p prints the line with CR LF", windows_only=WINDOWS, args=[],
         command_tail=b'-n "/\x95\x5c/p" sjis.txt', files={"sjis.txt": HYOJI + b"\r\nabc\r\n"},
         stdout=HYOJI + b"\r\n"),
    dict(name="code page 932: the trail byte 5C does not hide the closing quote",
         windows_only=WINDOWS, args=[], command_tail=b'-n "/\x95\x5c"/p sjis.txt',
         files={"sjis.txt": HYOJI + b"\r\nabc\r\n"}, stdout=HYOJI + b"\r\n"),
    # Code page 1252 has no lead bytes: the backslash keeps the quote, which opens nothing, so the
    # word runs on to the end: /<95>"/p sjis.txt, where 's' (char 7) follows the p command.
    dict(name="code page 1252: the same byte 5C keeps the quote", windows_only=WINDOWS, args=[],
         command_tail=b'-n "/\x95\x5c"/p sjis.txt', env={"LC_ALL": "C"},
         files={"sjis.txt": HYOJI + b"\r\n"}, status=1,
         stderr=b"varn: -e expression #1, char 7: Extra characters after command\r\n"),

    # The default character set from the code page: 932 gives SJIS (表示 is two characters),
    # the C locale gives wine code page 1252, a single-byte page, so ASCII (four characters).
    dict(name="code page 932: the default set is SJIS", windows_only=WINDOWS, args=[],
         command_tail=b"s/./*/g", stdin=HYOJI + b"\n", stdout=b"**\r\n"),
    dict(name="code page 1252: the default set is ASCII", windows_only=WINDOWS, args=[],
         command_tail=b"s/./*/g", env={"LC_ALL": "C"}, stdin=HYOJI + b"\n",
         stdout=b"****\r\n"),
    dict(name="--ctype wins over the code page", windows_only=WINDOWS, args=[],
         command_tail=b"--ctype=SJIS s/./*/g", env={"LC_ALL": "C"}, stdin=HYOJI + b"\n",
         stdout=b"**\r\n"),
]
