"""End-to-end rows for the regular-expression engine through s: basic and extended syntax,
groups, back-references, intervals, classes, anchors and word boundaries, the longest-match rule,
and long subjects. Expected texts are worked out by hand."""

CASES = [
    # Basic syntax.
    dict(name="basic interval", args=["s/a\\{2\\}/X/"], stdin=b"aaa\n", stdout=b"Xa\n"),
    dict(name="basic one or more", args=["s/a\\+/X/"], stdin=b"baa\n", stdout=b"bX\n"),
    dict(name="basic optional", args=["s/ab\\?c/X/g"], stdin=b"ac abc\n", stdout=b"X X\n"),
    dict(name="basic alternation in a group", args=["s/\\(a\\|b\\)*/X/"], stdin=b"abac\n",
         stdout=b"Xc\n"),
    dict(name="basic back-reference", args=["s/\\(a\\)\\1/X/"], stdin=b"aab\n", stdout=b"Xb\n"),
    dict(name="basic plain braces and plus are literal", args=["s/a{2}+/X/"], stdin=b"a{2}+\n",
         stdout=b"X\n"),
    dict(name="digit class", args=["s/[[:digit:]]\\+/N/"], stdin=b"ab12c\n", stdout=b"abNc\n"),
    dict(name="negated bracket", args=["s/[^a-c]/X/g"], stdin=b"abcd\n", stdout=b"abcX\n"),
    dict(name="anchors", args=["s/^a/X/;s/b$/Y/"], stdin=b"ab\n", stdout=b"XY\n"),
    dict(name="caret inside is literal in basic", args=["s/a^b/X/"], stdin=b"a^b\n",
         stdout=b"X\n"),
    dict(name="word start sees the real context with g", args=["s/\\<./X/g"], stdin=b"ab cd\n",
         stdout=b"Xb Xd\n"),
    dict(name="buffer start matches once with g", args=["s/\\`a/X/g"], stdin=b"aaa\n",
         stdout=b"Xaa\n"),
    dict(name="word characters", args=["s/\\w\\+/W/"], stdin=b"  ab!\n", stdout=b"  W!\n"),
    dict(name="word boundary", args=["s/\\bc/X/"], stdin=b"ab cd\n", stdout=b"ab Xd\n"),
    dict(name="longest match overall", args=["s/\\(a\\|ab\\)\\(c\\|bcd\\)/[\\1,\\2]/"],
         stdin=b"abcd\n", stdout=b"[a,bcd]\n"),
    dict(name="repeated group ends at its last pass", args=["s/\\(a*\\)*/[\\1]/"], stdin=b"aa\n",
         stdout=b"[aa]\n"),

    # Extended syntax.
    dict(name="extended interval", args=["-r", "s/a{2,3}/X/"], stdin=b"aaaa\n", stdout=b"Xa\n"),
    dict(name="extended group repeated", args=["-r", "s/(ab)+/X/"], stdin=b"ababc\n",
         stdout=b"Xc\n"),
    dict(name="extended alternation", args=["-r", "s/a|b/X/g"], stdin=b"abc\n", stdout=b"XXc\n"),
    dict(name="extended groups swapped", args=["-r", "s/^(.)(.)$/\\2\\1/"], stdin=b"ab\n",
         stdout=b"ba\n"),
    dict(name="extended optional", args=["-r", "s/x?y/Z/"], stdin=b"y\n", stdout=b"Z\n"),
    dict(name="extended escaped parens are literal", args=["-r", "s/\\(a\\)/X/"], stdin=b"(a)\n",
         stdout=b"X\n"),

    # Long subjects: no 16-bit limit, no silent "no match" when the stack grows.
    dict(name="a*a over 6000 bytes", args=["s/a*a/X/"], stdin=b"a" * 6000 + b"\n",
         stdout=b"X\n"),
    dict(name="a*a over 100000 bytes", args=["s/a*a/X/"], stdin=b"a" * 100000 + b"\n",
         stdout=b"X\n"),
    dict(name="match at the end of a 70000-byte line", args=["s/b$/E/"],
         stdin=b"a" * 70000 + b"b\n", stdout=b"a" * 70000 + b"E\n"),
    dict(name="group offsets beyond 65535", args=["s/\\(b\\)\\(c\\)$/\\2\\1/"],
         stdin=b"a" * 70000 + b"bc\n", stdout=b"a" * 70000 + b"cb\n"),

    # y details of the multi-byte sets.
    dict(name="y copies a stray UTF-8 continuation byte unchanged", args=["--ctype=UTF8", "y/a/b/"],
         stdin=b"\xa9a\n", stdout=b"\xa9b\n"),
    dict(name="y keeps an incomplete last SJIS character", args=["y/a/b/"], stdin=b"a\x82",
         stdout=b"b\x82"),
]
