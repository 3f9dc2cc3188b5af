"""End-to-end rows of the character sets: SJIS (the default), EUC, UTF8 and ASCII, with
characters that straddle buffer and read boundaries in long lines. Expected texts are worked out
by hand from the trail-length rules of each set."""

HIRA_A_SJIS = b"\x82\xa0"   # あ in Shift_JIS
HIRA_I_SJIS = b"\x82\xa2"   # い
HYOU_SJIS = b"\x95\x5c"     # 表: its second byte is a backslash
HIRA_A_EUC = b"\xa4\xa2"    # あ in EUC-JP
HIRA_I_EUC = b"\xa4\xa4"    # い
KANA_KA_EUC = b"\x8e\xb6"   # half-width カ: SS2 and one byte

CASES = [
    # SJIS is the set until an option changes it.
    dict(name="sjis default: dot takes a double-byte character", args=["s/./X/g"],
         stdin=HIRA_A_SJIS + HIRA_I_SJIS + b"a\n", stdout=b"XXX\n"),
    dict(name="sjis default: UTF-8 bytes read by the SJIS table", args=["s/./X/g"],
         # c3 and a9 are single bytes in SJIS, e4 b8 is one character, ad is single: 4 characters.
         stdin="é中\n", stdout=b"XXXX\n"),
    dict(name="sjis: second byte backslash is no escape", args=[b"s/" + HYOU_SJIS + b"/T/"],
         stdin=b"a" + HYOU_SJIS + b"b\n", stdout=b"aTb\n"),
    dict(name="sjis: anchored dot removes one whole character", args=["s/^.//"],
         stdin=HIRA_A_SJIS + b"b\n", stdout=b"b\n"),
    dict(name="sjis: y maps double-byte characters", args=[b"y/" + HIRA_A_SJIS + b"x/" + HIRA_I_SJIS + b"y/"],
         stdin=b"x" + HIRA_A_SJIS + b"\n", stdout=b"y" + HIRA_I_SJIS + b"\n"),
    dict(name="sjis: bracket holds a double-byte character",
         args=[b"s/[" + HIRA_I_SJIS + b"]/I/g"],
         stdin=HIRA_A_SJIS + HIRA_I_SJIS + b"\n", stdout=HIRA_A_SJIS + b"I\n"),
    dict(name="sjis: a match never starts at a second byte", args=["s/\\\\/B/"],
         # The first backslash is the second byte of 95 5C; only the lone one after it matches.
         stdin=HYOU_SJIS + b"\\\n", stdout=HYOU_SJIS + b"B\n"),
    dict(name="sjis: long line, characters across every boundary",
         args=[b"s/" + HIRA_A_SJIS + b"/b/g"],
         stdin=b"a" + HIRA_A_SJIS * 6001 + b"\n", stdout=b"a" + b"b" * 6001 + b"\n"),

    # EUC.
    dict(name="euc: dot takes two bytes", args=["-W", "ctype=EUC", "s/./X/g"],
         stdin=HIRA_A_EUC + HIRA_I_EUC + b"\n", stdout=b"XX\n"),
    dict(name="euc: SS2 kana is one character", args=["--ctype=euc", "s/^.//"],
         stdin=KANA_KA_EUC + b"z\n", stdout=b"z\n"),
    dict(name="euc: y over double-byte characters",
         args=["--ctype=EUC", b"y/" + HIRA_A_EUC + b"/" + HIRA_I_EUC + b"/"],
         stdin=HIRA_A_EUC + b"a" + HIRA_A_EUC + b"\n", stdout=HIRA_I_EUC + b"a" + HIRA_I_EUC + b"\n"),
    dict(name="euc: long line", args=["--ctype=EUC", b"s/" + HIRA_I_EUC + b"/i/g"],
         stdin=b"xyz" + HIRA_I_EUC * 5000 + b"\n", stdout=b"xyz" + b"i" * 5000 + b"\n"),

    # UTF8.
    dict(name="utf8: dot takes a whole character", args=["--ctype=UTF8", "s/./X/g"],
         stdin="é中\n", stdout=b"XX\n"),
    dict(name="utf8: y with multi-byte characters", args=["--ctype=UTF8", "y/éa/Eb/"],
         stdin="aéz\n", stdout=b"bEz\n"),
    dict(name="utf8: range of code points", args=["--ctype=UTF8", "s/[α-γ]/G/g"],
         stdin="αβγδ\n", stdout="GGGδ\n"),
    dict(name="utf8: l writes well-formed characters as they are", args=["--ctype=UTF8", "-n", "l"],
         stdin="é\n", stdout="é$\n"),
    dict(name="utf8: long line of three-byte characters", args=["--ctype=UTF8", "s/中/z/g"],
         stdin="a" + "中" * 5000 + "\n", stdout=b"a" + b"z" * 5000 + b"\n"),

    # ASCII: every byte is a character.
    dict(name="ascii: dot takes one byte", args=["--ctype=ASCII", "s/./X/g"],
         stdin="é\n", stdout=b"XX\n"),
    dict(name="ascii: the second byte of an SJIS pair can match", args=["-W", "ctype=ascii", "s/\\\\/B/"],
         stdin=HYOU_SJIS + b"\n", stdout=b"\x95B\n"),
]
