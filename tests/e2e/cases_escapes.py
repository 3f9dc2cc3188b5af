"""End-to-end rows of what users type: the default character set taken from the locale variables,
escapes in patterns, replacements and y strings, case conversion, script files with CRLF line
ends, and the names that wildcard expansion of response files gives. Expected texts are worked out
by hand from the documented rules."""

# "世界" in UTF-8 (e4 b8 96 e7 95 8c) and then a1 a2 a3 a4. Counted by each set's trail rules:
# UTF8 2 + 4 (a1 to a4 are stray continuation bytes), SJIS 3 (e4 b8, 96 e7, 95 8c) + 4 (half-width
# singles), EUC 3 + 2 (a1 a2, a3 a4), ASCII 10; so the number of stars of s/./*/g names the set.
WORLD_UTF8 = "世界".encode() + b"\xa1\xa2\xa3\xa4\n"
STARS = {"UTF8": b"******\n", "SJIS": b"*******\n", "EUC": b"*****\n", "ASCII": b"**********\n"}

# On Windows the default set comes from the code page (GetACP), not from these variables.
CODE_PAGE = "the default character set comes from the Windows code page"

# Locale values and the set their codeset asks for.
LOCALES = [
    ("ja_JP.UTF-8", "UTF8"), ("en_US.utf8", "UTF8"),
    ("ja_JP.EUC-JP", "EUC"), ("ja_JP.eucJP", "EUC"),
    ("ja_JP.SJIS", "SJIS"), ("ja_JP.Shift_JIS", "SJIS"), ("ja_JP.CP932", "SJIS"),
    ("ja_JP.Windows-31J", "SJIS"),
    ("en_US.ASCII", "ASCII"), ("en_US.US-ASCII", "ASCII"), ("C.ANSI_X3.4-1968", "ASCII"),
    ("de_DE.ISO-8859-15", "ASCII"), ("pl_PL.CP1250", "ASCII"), ("ru_RU.KOI8-R", "ASCII"),
    ("uk_UA.KOI8-U", "ASCII"),
    ("C", "SJIS"), ("POSIX", "SJIS"), ("zh_CN.GB18030", "SJIS"),
]

CASES = [
    dict(name=f"locale: LANG={value} gives {kind}", args=["s/./*/g"], env={"LANG": value},
         stdin=WORLD_UTF8, stdout=STARS[kind], not_on_windows=CODE_PAGE)
    for value, kind in LOCALES
] + [
    # Which variable decides: the first non-empty of LC_ALL, LC_CTYPE, LANG.
    dict(name="locale: nothing set keeps SJIS", args=["s/./*/g"], stdin=WORLD_UTF8,
         stdout=STARS["SJIS"]),
    dict(name="locale: LC_ALL before LC_CTYPE and LANG", not_on_windows=CODE_PAGE,
         args=["s/./*/g"],
         env={"LC_ALL": "en_US.ISO-8859-1", "LC_CTYPE": "ja_JP.eucJP", "LANG": "ja_JP.UTF-8"},
         stdin=WORLD_UTF8, stdout=STARS["ASCII"]),
    dict(name="locale: LC_CTYPE before LANG", not_on_windows=CODE_PAGE,
         args=["s/./*/g"],
         env={"LC_CTYPE": "ja_JP.eucJP", "LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8,
         stdout=STARS["EUC"]),
    dict(name="locale: an empty LC_ALL is passed over", not_on_windows=CODE_PAGE,
         args=["s/./*/g"],
         env={"LC_ALL": "", "LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["UTF8"]),
    dict(name="locale: LC_ALL=C decides even before a UTF-8 LANG", not_on_windows=CODE_PAGE,
         args=["s/./*/g"],
         env={"LC_ALL": "C", "LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["SJIS"]),
    # An option always wins over the locale.
    dict(name="locale: --ctype wins", args=["--ctype=ASCII", "s/./*/g"],
         env={"LC_ALL": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["ASCII"]),
    dict(name="locale: -W ctype= wins", args=["-W", "ctype=SJIS", "s/./*/g"],
         env={"LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["SJIS"]),
    dict(name="locale: y over UTF-8 characters in a UTF-8 locale", not_on_windows=CODE_PAGE,
         args=["y/世界/AB/"],
         env={"LANG": "ja_JP.UTF-8"}, stdin="界世\n".encode(), stdout=b"BA\n"),
]

# Escapes next to a multi-byte character in each set: in SJIS 表 (95 5C), whose second byte is a
# backslash and must never start an escape; in EUC あ (a4 a2); in UTF8 表 (e8 a1 a8); in ASCII
# a plain letter. Each escape and the byte it stands for.
NEIGHBOURS = {
    "SJIS": b"\x95\x5c", "EUC": b"\xa4\xa2", "UTF8": "表".encode(), "ASCII": b"q",
}
BYTE_ESCAPES = [
    (b"\\t", b"\t"), (b"\\r", b"\r"), (b"\\f", b"\f"), (b"\\v", b"\v"), (b"\\a", b"\a"),
    (b"\\cA", b"\x01"), (b"\\cz", b"\x1a"), (b"\\d065", b"A"), (b"\\o101", b"A"), (b"\\x41", b"A"),
    (b"\\x5c", b"\\"), (b"\\x26", b"&"), (b"\\x2a", b"*"), (b"\\x2e", b"."), (b"\\x5b", b"["),
    (b"\\x5d", b"]"),
]

# What text mode on Windows does to these input bytes.
TEXT_CTRL_Z = "text mode ends the input at Ctrl-Z (1Ah)"
TEXT_WINDOWS = {b"\r": "text mode reads CR LF as LF", b"\x1a": TEXT_CTRL_Z}

CASES += [
    # In the pattern the escape matches its byte after the character; in the replacement it puts
    # the byte before it.
    dict(name=f"{ctype}: {esc.decode()} in pattern and replacement",
         args=[f"--ctype={ctype}", b"s/" + char + esc + b"/" + esc + char + b"/"],
         stdin=b"<" + char + byte + b">\n", stdout=b"<" + byte + char + b">\n",
         **({"not_on_windows": TEXT_CTRL_Z} if byte == b"\x1a" else {}))
    for ctype, char in NEIGHBOURS.items() for esc, byte in BYTE_ESCAPES
] + [
    # In y both strings read the escapes: the character and the byte change places.
    dict(name=f"{ctype}: {esc.decode()} in y", args=[f"--ctype={ctype}",
                                                     b"y/" + char + esc + b"/" + esc + char + b"/"],
         stdin=char + byte + b"\n", stdout=byte + char + b"\n",
         **({"not_on_windows": TEXT_WINDOWS[byte]} if byte in TEXT_WINDOWS else {}))
    for ctype, char in NEIGHBOURS.items() for esc, byte in BYTE_ESCAPES
] + [
    # The common idioms.
    dict(name="CRLF line end removed, comma to tab", args=["s/\\r$//;s/,/\\t/"], stdin=b"a,b\r\n",
         stdout=b"a\tb\n"),
    dict(name="\\r$ leaves a final letter r alone", args=["s/\\r$//"], stdin=b"tower\n",
         stdout=b"tower\n"),
    dict(name="\\n in a replacement is a newline", args=["s/,/\\n/g"], stdin=b"a,b,c\n",
         stdout=b"a\nb\nc\n"),
    dict(name="\\n and \\\\ in y", args=["y/,\\\\/\\n|/"], stdin=b"a,b\\c\n", stdout=b"a\nb|c\n"),
    dict(name="\\s and \\S", args=["s/\\s\\s*/ /g;s/^\\S*/<&>/"], stdin=b"ab \t\fcd  e\n",
         stdout=b"<ab> cd e\n"),
    dict(name="-r \\s+ and \\S+", args=["-r", "s/(\\S+)\\s+(\\S+)/\\2 \\1/"], stdin=b"one \t two\n",
         stdout=b"two one\n"),
    dict(name="[\\t ] holds a tab and a space", args=["s/[\\t ]/_/g"], stdin=b"a\tb c\\t\n",
         stdout=b"a_b_c\\t\n"),
    # A produced backslash is a literal byte, never the start of an escape.
    dict(name="\\x5cn in a pattern is a backslash and n", args=["s/\\x5cn/X/"], stdin=b"a\\nb\n",
         stdout=b"aXb\n"),
    dict(name="\\x5c1 in a replacement is a backslash and 1", args=["s/\\(a\\)/\\x5c1/"],
         stdin=b"a\n", stdout=b"\\1\n"),
    dict(name="\\x26 in a replacement is an ampersand", args=["s/a/[\\x26]/"], stdin=b"a\n",
         stdout=b"[&]\n"),
    dict(name="\\x2a matches a star, not a repetition", args=["s/a\\x2a/X/g"], stdin=b"aa a*\n",
         stdout=b"aa X\n"),
    # Escapes that give no byte are errors.
    dict(name="\\xZZ is an error", args=["s/\\xZZ/x/"], status=1,
         stderr=b"varn: -e expression #1, char 4: Invalid escape `\\x'\n"),
    dict(name="\\d999 is an error", args=["s/a/\\d999/"], status=1,
         stderr=b"varn: -e expression #1, char 9: Invalid escape `\\d'\n"),
    dict(name="\\c1 is an error", args=["y/a/\\c1/"], status=1,
         stderr=b"varn: -e expression #1, char 7: Invalid escape `\\c'\n"),
    dict(name="a NUL byte in a pattern is an error", args=["/\\x00/d"], status=1,
         stderr=b"varn: -e expression #1, char 5: NUL byte in regular expression\n"),
    # Case conversion.
    dict(name="sjis: \\U leaves the 0x5C trail byte of a character", args=["s/\\(.*\\)/\\U\\1/"],
         stdin=b"abc\x95\x5c\n", stdout=b"ABC\x95\x5c\n"),
    dict(name="sjis: \\U leaves a trail byte that is a letter", args=["s/.*/\\U&/"],
         stdin=b"\x83\x61a\n", stdout=b"\x83\x61A\n"),
    dict(name="euc: \\u then \\L", args=["--ctype=EUC", "s/.*/\\u\\L&/"],
         stdin=b"hELLO\xa4\xa2\n", stdout=b"Hello\xa4\xa2\n"),
    dict(name="utf8: \\U changes ASCII letters only", args=["--ctype=UTF8", "s/.*/\\U&/"],
         stdin="straße\n".encode(), stdout="STRAßE\n".encode()),
    dict(name="ascii: \\l and \\E", args=["--ctype=ASCII", "s/\\(\\w*\\) \\(\\w*\\)/\\L\\1\\E \\l\\2/"],
         stdin=b"FOO BAR\n", stdout=b"foo bAR\n"),
]

# Script files with CRLF line ends run as their LF twins: each script below is run both ways and
# must give the same output and the same files (a w name never keeps a CR).
CRLF_SCRIPTS = [
    ("commands", b"s/a/b/\n2d\n$p\n", b"a\nx\ny\n", b"b\ny\ny\n", {}),
    ("a\\ text", b"1a\\\nfirst\\\nsecond\n", b"x\ny\n", b"x\nfirst\nsecond\ny\n", {}),
    # Each label is defined at a line end and named before a ';', so a kept CR would part them.
    ("labels", b":top\ns/aa/a/;t top;b end;s/a/never/\n:end\n", b"aaaa\n", b"a\n", {}),
    ("w file name", b"w out.txt\ns/x/y/w sub.txt\n", b"x\n", b"y\n",
     {"out.txt": b"x\n", "sub.txt": b"y\n", "out.txt\r": None, "sub.txt\r": None}),
    ("#n first line", b"#n\np\n", b"q\n", b"q\n", {}),
    ("y and a block", b"/a/{\ny/ab/AB/\n}\n", b"ab\nb\n", b"AB\nb\n", {}),
]

CASES += [
    dict(name=f"{ends} script file: {what}", args=["-f", "script.vn"],
         files={"script.vn": script.replace(b"\n", b"\r\n") if ends == "CRLF" else script},
         stdin=stdin, stdout=stdout, expect_files=files)
    for what, script, stdin, stdout, files in CRLF_SCRIPTS for ends in ("LF", "CRLF")
] + [
    # A CR that is not before a LF stays a byte of the script.
    dict(name="CRLF script file: a lone CR stays", args=["-f", "script.vn"],
         files={"script.vn": b"s/\r/R/\r\n"}, stdin=b"a\rb\n", stdout=b"aRb\n"),
    # Input data is never translated.
    dict(name="CRLF input keeps its CR",
         not_on_windows="text mode reads CR LF as LF (-b keeps the CR)",
         args=["-f", "script.vn"],
         files={"script.vn": b"s/$/!/\r\n"}, stdin=b"a\r\n", stdout=b"a\r!\n"),

    # Wildcards in response files match ignoring case and give the names as stored, sorted by
    # their bytes.
    dict(name="wildcard names keep their case",
         not_on_windows="Windows names ignore case: found names are lowered as on DOS",
         args=["-n", "p", "@list.rsp"],
         files={"list.rsp": b"*.txt\n", "Upper.TXT": b"U\n", "lower.txt": b"l\n",
                "MiXed.Txt": b"M\n", "other.dat": b"o\n"},
         stdout=b"M\nU\nl\n"),
    dict(name="wildcard in upper case finds lower-case names", args=["-n", "p", "@list.rsp"],
         files={"list.rsp": b"SUB/*.TXT\n", "SUB/Name.txt": b"N\n"}, stdout=b"N\n"),
    # A found name that begins with '-' is given as ./name: it stays an operand.
    dict(name="a file named like an option stays an operand", args=["-n", "p", "@list.rsp"],
         files={"list.rsp": b"*.txt\n", "-ew victim.txt": b"trap\n", "victim.txt": b"precious\n"},
         stdout=b"trap\nprecious\n", expect_files={"victim.txt": b"precious\n"}),
]

# --posix turns the escapes off: a backslash before their letters gives the letter again (in a
# pattern \n stays a newline). The locale default, found names and CRLF scripts are not escapes
# and stay as they are.
CASES += [
    dict(name="--posix: \\r is the letter r", args=["--posix", "s/\\r$//"], stdin=b"tower\n",
         stdout=b"towe\n"),
    dict(name="--posix: \\t and \\n in a replacement are letters", args=["--posix", "s/,/\\t\\n/"],
         stdin=b"a,b\n", stdout=b"atnb\n"),
    dict(name="--posix: \\U is the letter U", args=["--posix", "s/foo/\\U&/"], stdin=b"foo\n",
         stdout=b"Ufoo\n"),
    dict(name="--posix: \\s is the letter s", args=["--posix", "s/\\s/_/g"], stdin=b"s s\n",
         stdout=b"_ _\n"),
    dict(name="--posix: \\xZZ is no error", args=["--posix", "s/\\xZZ/Q/"], stdin=b"xZZ\n",
         stdout=b"Q\n"),
    dict(name="--posix: \\\\ in the first y string is two characters", args=["--posix", "y/a\\\\/xyz/"],
         stdin=b"a\\\n", stdout=b"xz\n"),
    dict(name="--posix after the script still reads the letters", args=["s/a/\\t/", "--posix"],
         stdin=b"a\n", stdout=b"t\n"),
    dict(name="--posix: the locale still gives the set",
         not_on_windows=CODE_PAGE,
         args=["--posix", "s/./*/g"],
         env={"LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["UTF8"]),
    dict(name="--posix: a CRLF script file still runs", args=["--posix", "-f", "script.vn"],
         files={"script.vn": b"s/a/b/\r\np\r\n"}, stdin=b"a\n", stdout=b"b\nb\n"),
]
