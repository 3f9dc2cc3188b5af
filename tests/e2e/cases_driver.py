"""End-to-end rows of the command line: every option and its long forms, abbreviations, the
option parser's messages, usage and version texts, exit statuses, program name rules and
response files. Expected texts are worked out by hand."""

from usage_texts import usage, VERSION

USAGE = usage()
NO_FILE = b"No such file or directory"

CASES = [
    # Usage and version.
    dict(name="no arguments: usage on stderr, status 4", args=[], stderr=USAGE, status=4),
    dict(name="-h: usage on stdout", args=["-h"], stdout=USAGE),
    dict(name="--help", args=["--help"], stdout=USAGE),
    dict(name="--he abbreviates help", args=["--he"], stdout=USAGE),
    dict(name="-V: version", args=["-V"], stdout=VERSION),
    dict(name="--version", args=["--version"], stdout=VERSION),
    dict(name="--v abbreviates version", args=["--v"], stdout=VERSION),
    dict(name="--help after a valid -e", args=["-e", "p", "--help"], stdout=USAGE),
    dict(name="invalid -e before --help ends with status 1 first", args=["-e", "k", "--help"],
         stderr=b"varn: -e expression #1, char 1: Unknown command: ``k''\n", status=1),
    dict(name="-V before the script is read", args=["-V", "p"], stdout=VERSION),
    dict(name="only options, no script", args=["-n"], stderr=USAGE, status=4),

    # -n and its long forms.
    dict(name="script as first operand", args=["p"], stdin=b"a\nb\n", stdout=b"a\na\nb\nb\n"),
    dict(name="-n", args=["-n", "p"], stdin=b"a\nb\n", stdout=b"a\nb\n"),
    dict(name="-n twice", args=["-n", "-n", "p"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="-nn cluster", args=["-nn", "p"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="--quiet", args=["--quiet", "p"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="--silent", args=["--silent", "p"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="--qu abbreviates quiet", args=["--qu", "p"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="--si abbreviates silent", args=["--si", "p"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="-n after the operands still counts", args=["p", "in", "-n"],
         files={"in": b"x\n"}, stdout=b"x\n"),

    # -e, -f and their long forms; chunks in command-line order.
    dict(name="-e p -e p prints three times", args=["-e", "p", "-e", "p"], stdin=b"x\n",
         stdout=b"x\nx\nx\n"),
    dict(name="with -e every operand is an input", args=["-e", "p", "in"], files={"in": b"f\n"},
         stdout=b"f\nf\n"),
    dict(name="-ep attached argument", args=["-n", "-ep"], stdin=b"x\n", stdout=b"x\n"),
    dict(name="--expression=", args=["-n", "--expression=p"], stdin=b"x\n", stdout=b"x\n"),
    dict(name="--expression with the next element", args=["-n", "--expression", "p"],
         stdin=b"x\n", stdout=b"x\n"),
    dict(name="--exp abbreviates expression", args=["-n", "--exp", "p"], stdin=b"x\n",
         stdout=b"x\n"),
    dict(name="-f script file", args=["-n", "-f", "s.vn", "in"], files={"s.vn": b"p\n", "in": b"q\n"},
         stdout=b"q\n"),
    dict(name="--file=", args=["-n", "--file=s.vn"], files={"s.vn": b"p\n"}, stdin=b"q\n",
         stdout=b"q\n"),
    dict(name="--fi abbreviates file", args=["-n", "--fi", "s.vn"], files={"s.vn": b"p\n"},
         stdin=b"q\n", stdout=b"q\n"),
    dict(name="chunks keep their order", args=["-n", "-e", "s/a/b/", "-f", "s.vn", "-e", "p"],
         files={"s.vn": b"s/b/c/\n"}, stdin=b"a\n", stdout=b"c\n"),
    dict(name="-f of a missing file is fatal", args=["-f", "nofile"],
         stderr=b"varn: Couldn't open file nofile\n", status=4),
    dict(name="-f error names file and line", args=["-f", "s.vn"], files={"s.vn": b"p\nk\n"},
         stderr=b"varn: file s.vn line 2: Unknown command: ``k''\n", status=1),

    # -r and --rxtest.
    dict(name="-r extended syntax", args=["-r", "s/(a|b)+/X/"], stdin=b"aab c\n",
         stdout=b"X c\n"),
    dict(name="--rxtest extended syntax", args=["--rxtest", "s/a{2}/X/"], stdin=b"aaa\n",
         stdout=b"Xa\n"),
    dict(name="--rx abbreviates rxtest", args=["--rx", "s/a+/X/"], stdin=b"caa\n",
         stdout=b"cX\n"),
    dict(name="without -r the same script is basic", args=["s/a+/X/"], stdin=b"a+\n",
         stdout=b"X\n"),
    dict(name="-r unterminated s: bad regexp on stdout", args=["-r", "s/abc"],
         stdout=b"bad regexp: abc\n", status=1),

    # Character sets.
    dict(name="-W ctype=UTF8", args=["-W", "ctype=UTF8", "s/./X/"], stdin="é1\n",
         stdout=b"X1\n"),
    dict(name="-W CTYPE=utf8: case does not matter", args=["-W", "CTYPE=utf8", "s/./X/"],
         stdin="é1\n", stdout=b"X1\n"),
    dict(name="--ctype=utf8", args=["--ctype=utf8", "s/./X/"], stdin="é1\n", stdout=b"X1\n"),
    dict(name="--ct abbreviates ctype", args=["--ct", "ascii", "s/./X/"], stdin="é1\n",
         stdout="X\xa91\n".encode("latin-1")),
    dict(name="-W ctype= with an empty keyword", args=["-W", "ctype=", "p"],
         stderr=b": unknown ctype\n" + USAGE, status=4),
    dict(name="--ctype=latin1 unknown", args=["--ctype=latin1", "p"],
         stderr=b"latin1: unknown ctype\n" + USAGE, status=4),
    dict(name="-W foo: only the usage text", args=["-W", "foo", "p"], stderr=USAGE, status=4),
    dict(name="-W without argument", args=["-W"],
         stderr=b"varn: option requires an argument -- W\n" + USAGE, status=4),

    # The option parser's messages, each followed by the usage text.
    dict(name="invalid option", args=["-x", "p"], stderr=b"varn: invalid option -- x\n" + USAGE,
         status=4),
    dict(name="illegal option under POSIXLY_CORRECT", args=["-x", "p"],
         env={"POSIXLY_CORRECT": ""}, stderr=b"varn: illegal option -- x\n" + USAGE, status=4),
    dict(name="-e without argument", args=["-e"],
         stderr=b"varn: option requires an argument -- e\n" + USAGE, status=4),
    dict(name="--file without argument", args=["--file"],
         stderr=b"varn: option `--file' requires an argument\n" + USAGE, status=4),
    dict(name="--quiet=x", args=["--quiet=x", "p"],
         stderr=b"varn: option `--quiet' doesn't allow an argument\n" + USAGE, status=4),
    dict(name="--=x is ambiguous", args=["--=x", "p"],
         stderr=b"varn: option `--=x' is ambiguous\n" + USAGE, status=4),
    dict(name="--bogus=1 unrecognized", args=["--bogus=1", "p"],
         stderr=b"varn: unrecognized option `--bogus=1'\n" + USAGE, status=4),
    dict(name="-T is no short option", args=["-T", "p"],
         stderr=b"varn: invalid option -- T\n" + USAGE, status=4),

    # Operands and the scan order.
    dict(name="-- ends the options", args=["-n", "--", "p", "-n"],
         stderr=b"varn: can't read -n: " + NO_FILE + b"\n", status=2),
    dict(name="a lone dash is standard input", args=["-n", "p", "-"], stdin=b"s\n",
         stdout=b"s\n"),
    dict(name="POSIXLY_CORRECT: options end at the first operand", args=["p", "in", "-n"],
         env={"POSIXLY_CORRECT": "1"}, files={"in": b"x\n"}, stdout=b"x\nx\n",
         stderr=b"varn: can't read -n: " + NO_FILE + b"\n", status=2),
    dict(name="POSIXLY_CORRECT: a final line gets its newline", args=["-n", "p"],
         env={"POSIXLY_CORRECT": ""}, stdin=b"a", stdout=b"a\n"),
    dict(name="without POSIXLY_CORRECT the final line stays open", args=["-n", "p"],
         stdin=b"a", stdout=b"a"),

    # Exit statuses 2 and 4 from later stages.
    dict(name="missing input among others: status 2", args=["-n", "p", "a", "nofile", "b"],
         files={"a": b"1\n", "b": b"2\n"}, stdout=b"1\n2\n",
         stderr=b"varn: can't read nofile: " + NO_FILE + b"\n", status=2),
    dict(name="branch to a missing label: status 4", args=["b nowhere"],
         stderr=b"varn: Can't find label for jump to 'nowhere'\n", status=4),
    dict(name="w file that cannot be created: status 4", args=["w nodir/out"],
         stderr=b"varn: Couldn't open file nodir/out\n", status=4),

    # The program name: path rules, then the text after the last '/' or ':'.
    dict(name="upper-case DOS path with extension", argv0="C:\\BIN\\VARN.EXE", args=["-x"],
         stderr=b"varn: invalid option -- x\n" + USAGE, status=4),
    dict(name="directory and extension dropped", argv0="/opt/tools/Edit.exe", args=[],
         stderr=usage("edit"), status=4),
    dict(name="drive prefix dropped", argv0="a:prog", args=["-e"],
         stderr=b"prog: option requires an argument -- e\n" + usage("prog"), status=4),

    # Response files: inserted words, nesting, wildcards inside them; argv words stay as given.
    dict(name="response file of options and script", args=["@opts", "in"],
         files={"opts": b"-n\n-e p\n", "in": b"r\n"}, stdout=b"r\n"),
    dict(name="nested response files", args=["@outer"],
         files={"outer": b"-n @inner\n", "inner": b"-e 's/a b/X/' -e p\n"}, stdin=b"a b\n",
         stdout=b"X\n"),
    dict(name="missing response file stays an argument", args=["-n", "p", "@missing"],
         stderr=b"varn: can't read @missing: " + NO_FILE + b"\n", status=2),
    dict(name="wildcards in a response file are expanded", args=["-n", "p", "@list"],
         files={"list": b"*.txt\n", "b.txt": b"B\n", "a.txt": b"A\n", "c.dat": b"C\n"},
         stdout=b"A\nB\n"),
    dict(name="a wildcard argument is not expanded again", args=["-n", "p", "*.txt"],
         files={"a.txt": b"A\n"},
         stderr=b"varn: can't read *.txt: " + NO_FILE + b"\n", status=2),
    dict(name="script with a star stays a script", args=["s/a*/b/"], stdin=b"aac\n",
         stdout=b"bc\n"),
]
