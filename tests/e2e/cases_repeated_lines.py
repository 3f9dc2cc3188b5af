"""Scripts that keep a window of lines with N and D: the filter of repeated lines, whose pattern
`^\\(.*\\)\\n\\1$` is decided by the length of the pattern space, and D moving the start of the
pattern space instead of its text, through growth, `x` and `G`."""

UNIQ = r"$!N;/^\(.*\)\n\1$/!P;D"


def dedupe(lines):
    """Of each run of equal lines, one."""
    out = []
    for line in lines:
        if not out or out[-1] != line:
            out.append(line)
    return out


def text(lines, last_newline=True):
    body = b"\n".join(lines)
    return body + b"\n" if last_newline else body


# Runs of repeated lines of every length class: empty, short, across the pattern space's first
# storage (50 bytes), long enough to double it many times, and lines that differ only at the end,
# only in length, or only in their last byte before a newline.
LINES = []
for i in range(3000):
    width = [0, 3, 49, 50, 51, 120, 4000][i % 7]
    line = (b"%d:" % (i // 3) + b"x" * width)[: max(width, 1)] if width else b""
    LINES += [line] * (1 + i % 3)
LINES += [b"y" * 70000, b"y" * 70000, b"y" * 70001, b"ab", b"abc", b"abc", b"ab"]

# Lines of increasing and falling length under $!N;P;D, so that the start D moved is taken back
# by growths of every size.
WINDOW = [b"w%d" % i * (1 + (i * 37) % 300) for i in range(2000)] + [b"z" * 100000, b"q"]

CASES = [
    dict(name="repeated lines over many sizes", args=[UNIQ], stdin=text(LINES),
         stdout=text(dedupe(LINES))),
    dict(name="repeated lines, the last one without its newline", args=[UNIQ],
         stdin=text(LINES, False), stdout=text(dedupe(LINES), False)),
    # The group takes the first line only when the rest is a newline and the same bytes: lines
    # that differ in length by one are no repeat.
    dict(name="a line and a longer one", args=[UNIQ], stdin=b"a\naa\n\n\nab\na\n",
         stdout=b"a\naa\n\nab\na\n"),
    # Under I the copy is compared folded: of "abc" and "ABC" the later is printed.
    dict(name="repeated lines of either case", args=[r"$!N;/^\(.*\)\n\1$/I!P;D"],
         stdin=b"abc\nABC\nabd\n", stdout=b"ABC\nabd\n"),
    # Shift_JIS (the default): 95 5C is one character, twice a repeat. A lone lead byte before a
    # newline is no character, so the dot cannot take it and two such lines stay; in ASCII they
    # are one-byte characters and a repeat.
    dict(name="SJIS: a repeated two-byte character", args=[UNIQ], stdin=b"\x95\x5C\n\x95\x5C\n",
         stdout=b"\x95\x5C\n"),
    dict(name="SJIS: a lead byte before the newline is no repeat", args=[UNIQ],
         stdin=b"\x95\n\x95\na\x95\na\x95\n", stdout=b"\x95\n\x95\na\x95\na\x95\n"),
    dict(name="ASCII: the same bytes are a repeat", args=["--ctype=ascii", UNIQ],
         stdin=b"\x95\n\x95\na\x95\na\x95\n", stdout=b"\x95\na\x95\n"),
    # A NUL ends the text the address sees ("a" each time): no line is a repeat.
    dict(name="lines holding a NUL", args=[UNIQ], stdin=b"a\x00b\na\x00b\na\x00\na\x00c\n",
         stdout=b"a\x00b\na\x00b\na\x00\na\x00c\n"),
    dict(name="a window over growing and shrinking lines", args=["$!N;P;D"], stdin=text(WINDOW),
         stdout=text(WINDOW)),
    # D right after P takes the newline P found, when it runs next. Here the first cycle runs P
    # and passes over D; the second passes over P and runs D, which must find its own newline
    # (after "z3", not where P found one in "bbbbbbbb1").
    dict(name="D after a P that was passed over", args=[r"$!N;/b/P;/z/D"],
         stdin=b"bbbbbbbb1\nx2\nz3\ny44444444\n",
         stdout=b"bbbbbbbb1\nbbbbbbbb1\nx2\ny44444444\n"),
    # x and G move the pattern space whose start D moved into the hold space and grow it there;
    # every line is still printed once by P, and the last D prints nothing.
    dict(name="a window through the hold space", args=["$!N;P;x;G;x;D"], stdin=text(WINDOW[:300]),
         stdout=text(WINDOW[:300])),
]
