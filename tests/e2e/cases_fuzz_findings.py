"""End-to-end rows for what the fuzz campaigns found: each row is the smallest form of a finding,
time-bounded by the runner where the fault was slowness. Expected texts are worked out by hand."""

CASES = [
    # Interval counts whose product passed 4096 states at one instruction: those instructions went
    # unchecked and the search backtracked over every way to split the passes (minutes).
    dict(name="nested intervals of a star, the match short of the end",
         args=["-E", "s/((a*){290}){9}/X/"], stdin=b"aaaab\n", stdout=b"Xb\n"),
    dict(name="interval of 11111 passes of a star after an empty branch",
         args=["-E", "s/|(a*){11111}/X/"], stdin=b"aaab\n", stdout=b"Xb\n"),
    dict(name="at least 5550 passes of a star", args=["-E", "s/(a*){5550,}/X/"],
         stdin=b"aab\n", stdout=b"Xb\n"),
    dict(name="at least 5550 passes of a star, basic syntax",
         args=["s/\\(a*\\)\\{5550,\\}c/X/"], stdin=b"aacaab\n", stdout=b"Xaab\n"),
]
