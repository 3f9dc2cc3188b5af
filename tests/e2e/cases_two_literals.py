"""A one-command script whose expression holds two literals (`ERROR.*timeout`): the lines that hold
the one searched for in the block but not the other pass without the cycle, and must leave exactly
as the cycle would write them."""

# Over several 64 KiB read blocks: lines with neither literal, with the first or the second only,
# with both in order (a match) and with both the other way round (no match).
KINDS = [b"plain %d", b"ERROR %d only", b"%d only timeout", b"ERROR %d then timeout",
         b"timeout %d then ERROR"]
LINES = [KINDS[i % 5 if i % 3 else (i // 3) % 5] % i for i in range(20000)]
TEXT = b"\n".join(LINES) + b"\n"


def out(lines):
    return b"".join(line + b"\n" for line in lines)


def matches(line):
    e = line.find(b"ERROR")
    return e >= 0 and line.find(b"timeout", e) >= 0


CASES = [
    dict(name="select with two literals over many blocks", args=["-n", "/ERROR.*timeout/p"],
         stdin=TEXT, stdout=out(l for l in LINES if matches(l))),
    dict(name="delete with two literals over many blocks", args=["/ERROR.*timeout/d"],
         stdin=TEXT, stdout=out(l for l in LINES if not matches(l))),
    dict(name="substitute with two literals over many blocks", args=["s/ERROR.*timeout/X/"],
         stdin=TEXT,
         stdout=out(b"X" if matches(l) and l.startswith(b"ERROR") and l.endswith(b"timeout")
                    else l for l in LINES)),
    dict(name="select with two literals on 3 threads", args=["-j", "3", "-n", "/ERROR.*timeout/p"],
         stdin=TEXT, stdout=out(l for l in LINES if matches(l))),
    # The last line, without its newline, holds the first literal only; before it a line holds the
    # second only; then the same with the match last.
    dict(name="two literals, unterminated last line without a match",
         args=["-n", "/ERROR.*timeout/p"], stdin=b"x timeout\nERROR y", stdout=b""),
    dict(name="two literals, unterminated last line with a match",
         args=["-n", "/ERROR.*timeout/p"], stdin=b"ERROR y\nERROR timeout", stdout=b"ERROR timeout"),
    # Shift_JIS (the default): the second literal's bytes inside characters only (82 61 is one
    # character), then as characters.
    dict(name="second literal inside characters", args=["-n", "/ab.*cd/p"],
         stdin=b"\x82ab\x82c\x82d\nab\x82c\x82d\nab cd\n", stdout=b"ab cd\n"),
    # The same literal twice and a literal that is the other's start: one search.
    dict(name="repeated literal", args=["-n", "/ab.*ab/p"], stdin=b"ab\nab ab\nx\n",
         stdout=b"ab ab\n"),
    dict(name="required literal longer than the prefix", args=["-n", "/ab[0-9]*abcdef/p"],
         stdin=b"abcdef\nab1abcdef\nab1abcde\n", stdout=b"ab1abcdef\n"),
]
