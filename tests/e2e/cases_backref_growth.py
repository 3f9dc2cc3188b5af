"""End-to-end rows for back references after a repeated group, whose backtracking grew
exponentially with the line (24 a's took seconds, 40 did not finish); each now finishes at once.
Expected texts are worked out by hand."""

A24 = b"a" * 24
A40 = b"a" * 40

CASES = [
    # No match starts among the a's (an x stands before the b); at the bc the group and its
    # reference match empty.
    dict(name="starred group of a star, its reference, a missing bc: 24 a",
         args=["s/\\(a*\\)*\\1bc/X/"], stdin=A24 + b"xbc\n", stdout=A24 + b"xX\n"),
    dict(name="starred group of a star, its reference, a missing bc: 40 a",
         args=["s/\\(a*\\)*\\1bc/X/"], stdin=A40 + b"xbc\n", stdout=A40 + b"xX\n"),
    dict(name="anchored starred group and its reference, no match", args=["s/^\\(a*\\)*\\1bc/X/"],
         stdin=A40 + b"xbc\n", stdout=A40 + b"xbc\n"),
    # 20 a's, then 10 in a last pass that the reference repeats: the whole line.
    dict(name="anchored starred group and its reference take the whole line",
         args=["-r", "s/^(a*)*\\1bc$/X/"], stdin=A40 + b"bc\n", stdout=b"X\n"),
    dict(name="the same under icase", args=["s/^\\(a*\\)*\\1BC$/X/I"], stdin=A40 + b"bc\n",
         stdout=b"X\n"),
]
