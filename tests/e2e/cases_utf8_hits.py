"""A UTF-8 literal found byte-wise is a match only at a character start. The bytes just before a
hit settle it for valid text; invalid text (a lead byte whose trailing bytes are missing) is
walked from the line start as before, where a lead byte covers the bytes after it whatever they
are."""

HYO = b"\xe8\xa1\xa8"  # 表

CASES = [
    dict(name="hits in valid text", args=["--ctype=utf8", "s/表/X/g"],
         stdin=b"a" + HYO + b"b" + HYO + b"\n" + HYO + HYO + b"\n", stdout=b"aXbX\nXX\n"),
    # F0 takes three trailing bytes: the first 表 lies inside that character.
    dict(name="hit covered by a four-byte lead", args=["--ctype=utf8", "s/表/X/g"],
         stdin=b"\xf0" + HYO + HYO + b"\n", stdout=b"\xf0" + HYO + b"X\n"),
    # E8 A1 E8: the second E8 is the third byte of a character.
    dict(name="hit covered by a three-byte lead", args=["--ctype=utf8", "s/表/X/g"],
         stdin=b"\xe8\xa1" + HYO + b"\n", stdout=b"\xe8\xa1" + HYO + b"\n"),
    dict(name="hit covered by a two-byte lead", args=["--ctype=utf8", "-n", "/表/p"],
         stdin=b"\xc3" + HYO + b"\n\xc3\xa9" + HYO + b"\n", stdout=b"\xc3\xa9" + HYO + b"\n"),
    # A lone trailing byte is a character of its own: the hit after it is a match.
    dict(name="hit after a lone trailing byte", args=["--ctype=utf8", "s/表/X/"],
         stdin=b"\xa9" + HYO + b"\n", stdout=b"\xa9X\n"),
]
