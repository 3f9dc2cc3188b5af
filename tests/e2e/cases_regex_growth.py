"""End-to-end rows for patterns whose backtracking used to grow exponentially with the line, and
for the longest match where a loop meets an optional part, an interval or a group numbered
above 255. Each finishes at once with the longest match; expected texts are worked out by hand."""

A40 = b"a" * 40
A80 = b"a" * 80
HIGH_GROUPS = "\\(\\)" * 255

CASES = [
    dict(name="starred group of a star before a b", args=["s/\\(a*\\)*/X/"], stdin=A40 + b"b\n",
         stdout=b"Xb\n"),
    dict(name="starred group of a star, then a missing bc", args=["s/\\(a*\\)*bc/X/"],
         stdin=A40 + b"xbc\n", stdout=A40 + b"xX\n"),
    dict(name="star of two alternatives, then bc", args=["-r", "s/(a|aa)*bc/X/"],
         stdin=A80 + b"xbc\n", stdout=A80 + b"xX\n"),
    dict(name="starred group of dot-star with no x", args=["s/\\(.*\\)*x/X/"],
         stdin=b"ab" * 2500 + b"\n", stdout=b"ab" * 2500 + b"\n"),
    dict(name="starred group of dot-star before the last x", args=["s/\\(.*\\)*x/X/"],
         stdin=b"ab" * 2500 + b"xy\n", stdout=b"Xy\n"),
    # The match is the x alone, but a longer one is looked for: a pass of the group may start
    # at every position of the run after the x, and each pass swept the rest of the line again
    # (14 s for 1 MB of dots, 10 s for 100 KB of a set).
    dict(name="starred group of dot-star after an x, 2 MB", args=["s/\\(.*\\)*x/X/"],
         stdin=b"x" + b"a" * 2000000 + b"\n", stdout=b"X" + b"a" * 2000000 + b"\n"),
    dict(name="starred group of a set after an x, 400 KB", args=["s/\\([^,]*\\)*x/X/"],
         stdin=b"x" + b"a" * 400000 + b"\n", stdout=b"X" + b"a" * 400000 + b"\n"),
    dict(name="unbounded interval takes a run of 40000", args=["s/a\\{1,\\}/X/"],
         stdin=b"a" * 40000 + b"\n", stdout=b"X\n"),
    dict(name="optional, zero interval and star match empty", args=["-r", "s/c?a{0}b*/<&>/"],
         stdin=b"x\n", stdout=b"<>x\n"),
    dict(name="interval of a star", args=["s/a*\\{2\\}/<&>/"], stdin=b"aa\n", stdout=b"<aa>\n"),
    dict(name="star of an interval", args=["-r", "s/a{1,2}*b/<&>/"], stdin=b"aaab\n",
         stdout=b"<aaab>\n"),
    dict(name="empty last interval pass keeps the group", args=["s/\\(a*\\)\\{1,2\\}/<\\1>/"],
         stdin=b"aa\n", stdout=b"<aa>\n"),
    dict(name="loop in a group above 255", args=["s/" + HIGH_GROUPS + "\\(a*\\)*b/<&>/"],
         stdin=b"aab\n", stdout=b"<aab>\n"),
    # Each search of s///g along one line once cleared a visited set as long as the line:
    # 12 MB took minutes; now the searches together cost about one pass.
    dict(name="global substitution along a 12 MB line", args=["s/ab*c/X/g"],
         stdin=b"abbbcxyz" * 1572864 + b"\n", stdout=b"Xxyz" * 1572864 + b"\n"),
    dict(name="swap around the last comma", args=["s/^\\(.*\\),\\(.*\\)$/\\2,\\1/"],
         stdin=b"a,b,c\n", stdout=b"c,a,b\n"),
]
