"""End-to-end rows for scripts of deeply nested `{` blocks. Every walk over the block tree (range
numbering, search plans, the last-line and line-local analyses, the copies of a -j run, the
--debug listing) must take no stack per level. The scripts come from a file the row writes.
Expected texts are worked out by hand."""


def nested(depth, inner):
    """`depth` blocks one inside the other around the commands `inner`."""
    return b"{" * depth + inner + b"}" * depth + b"\n"


# The --debug listing of `depth` blocks around `p`: each level indented two spaces more than its
# parent, the top at two; a `}` at the indentation of its `{`. Then one cycle over "x" under -n:
# every `{`, the `p` and every `}` are traced, each followed by the pattern space.
def debug_listing(depth):
    opens = b"".join(b" " * (2 + 2 * d) + b"{\n" for d in range(depth))
    closes = b"".join(b" " * (2 + 2 * d) + b"}\n" for d in reversed(range(depth)))
    body = b" " * (2 + 2 * depth) + b"p\n"
    step = b"PATTERN: x\n"
    cycle = (b"INPUT:   '-' line 1\n" + step + (b"COMMAND: {\n" + step) * depth +
             b"COMMAND: p\nx\n" + step + (b"COMMAND: }\n" + step) * depth + b"END-OF-CYCLE:\n")
    return b"PROGRAM:\n" + opens + body + closes + cycle


# With a 256 KiB stack the walks that recursed once per level crashed before 4,000 levels in a
# release build; 10,000 levels show it in every build and keep the sanitizer build quick.
DEPTH = 10000
SMALL_STACK = 256 * 1024
POSIX_ONLY = "stack_limit is a POSIX resource limit; the Windows twin runs deeper instead"

CASES = [
    # The range numbering and the search plans walk every block when the run starts.
    dict(name="10,000 nested blocks around a range on a small stack",
         args=["-n", "-f", "t1"], files={"t1": nested(DEPTH, b"2,3p")}, stdin=b"a\nb\nc\nd\n",
         stdout=b"b\nc\n", stack_limit=SMALL_STACK, not_on_windows=POSIX_ONLY),
    # The Windows image runs on its own stack: ten times the depth of the row above.
    dict(name="100,000 nested blocks around a range on the program's own stack",
         args=["-n", "-f", "t1"], files={"t1": nested(100000, b"2,3p")},
         stdin=b"a\nb\nc\nd\n", stdout=b"b\r\nc\r\n",  # text mode
         windows_only="POSIX runs the twin above, on a small stack"),
    # A script whose every command has the address $ is tested for acting on the last line only.
    dict(name="10,000 nested blocks under $ on a small stack",
         args=["-n", "-f", "t1"], files={"t1": b"$" + nested(DEPTH, b"p")}, stdin=b"a\nb\n",
         stdout=b"b\n", stack_limit=SMALL_STACK, not_on_windows=POSIX_ONLY),
    # -j tests the script for being line-local, then each thread copies it (a thread's stack is
    # as small as the limit), the branch to the innermost label mapped into the copy.
    dict(name="10,000 nested blocks with a branch inside under -j 2 on a small stack",
         args=["-j", "2", "-f", "t1"],
         files={"t1": nested(DEPTH, b"\ns/x/y/\ntl\ns/^/no/\n:l\n")}, stdin=b"x\nz\n",
         stdout=b"y\nnoz\n", stack_limit=SMALL_STACK, not_on_windows=POSIX_ONLY),
    # The listing grows with the square of the depth (2 MB here); 1,000 levels crashed a run with
    # a 64 KiB stack.
    dict(name="--debug lists 1,000 nested blocks on a small stack",
         args=["--debug", "-n", "-f", "t1"], files={"t1": nested(1000, b"p")}, stdin=b"x\n",
         stdout=debug_listing(1000), stack_limit=64 * 1024, not_on_windows=POSIX_ONLY),
]
