"""End-to-end rows of what users type: the default character set taken from the locale variables,
escapes in patterns, replacements and y strings, case conversion, script files with CRLF line
ends, and the names that wildcard expansion of response files gives. Expected texts are worked out
by hand from the documented rules."""

# "世界" in UTF-8 (e4 b8 96 e7 95 8c) and then a1 a2 a3 a4. Counted by each set's trail rules:
# UTF8 2 + 4 (a1 to a4 are stray continuation bytes), SJIS 3 (e4 b8, 96 e7, 95 8c) + 4 (half-width
# singles), EUC 3 + 2 (a1 a2, a3 a4), ASCII 10; so the number of stars of s/./*/g names the set.
WORLD_UTF8 = "世界".encode() + b"\xa1\xa2\xa3\xa4\n"
STARS = {"UTF8": b"******\n", "SJIS": b"*******\n", "EUC": b"*****\n", "ASCII": b"**********\n"}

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
         stdin=WORLD_UTF8, stdout=STARS[kind])
    for value, kind in LOCALES
] + [
    # Which variable decides: the first non-empty of LC_ALL, LC_CTYPE, LANG.
    dict(name="locale: nothing set keeps SJIS", args=["s/./*/g"], stdin=WORLD_UTF8,
         stdout=STARS["SJIS"]),
    dict(name="locale: LC_ALL before LC_CTYPE and LANG", args=["s/./*/g"],
         env={"LC_ALL": "en_US.ISO-8859-1", "LC_CTYPE": "ja_JP.eucJP", "LANG": "ja_JP.UTF-8"},
         stdin=WORLD_UTF8, stdout=STARS["ASCII"]),
    dict(name="locale: LC_CTYPE before LANG", args=["s/./*/g"],
         env={"LC_CTYPE": "ja_JP.eucJP", "LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8,
         stdout=STARS["EUC"]),
    dict(name="locale: an empty LC_ALL is passed over", args=["s/./*/g"],
         env={"LC_ALL": "", "LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["UTF8"]),
    dict(name="locale: LC_ALL=C decides even before a UTF-8 LANG", args=["s/./*/g"],
         env={"LC_ALL": "C", "LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["SJIS"]),
    # An option always wins over the locale.
    dict(name="locale: --ctype wins", args=["--ctype=ASCII", "s/./*/g"],
         env={"LC_ALL": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["ASCII"]),
    dict(name="locale: -W ctype= wins", args=["-W", "ctype=SJIS", "s/./*/g"],
         env={"LANG": "ja_JP.UTF-8"}, stdin=WORLD_UTF8, stdout=STARS["SJIS"]),
    dict(name="locale: y over UTF-8 characters in a UTF-8 locale", args=["y/世界/AB/"],
         env={"LANG": "ja_JP.UTF-8"}, stdin="界世\n".encode(), stdout=b"BA\n"),
]
