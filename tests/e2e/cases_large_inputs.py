"""End-to-end rows for scripts and inputs of sizes far beyond everyday use: each row finishes in
a time in proportion with its size, which the 20 s limit of a row checks. Scripts and inputs are
made here. Expected texts are worked out by hand."""


def numbered(template, count):
    """`count` script lines, `template` with {0} replaced by 0, 1, ..."""
    return "".join(template.format(i) for i in range(count)).encode()


# Every r and w name of a script is looked up among the names seen before it, so that one file
# is opened once; the lookup was a walk of all of them, and the registry of open streams walked
# every stream at each open and close. 150,000 names took 27 s in a release build.
MANY_NAMES = 150000

CASES = [
    # No input: the time is the compiler's alone (under wine, opening 150,000 missing files for
    # one line takes seconds of its own).
    dict(name="150,000 r names compile in time", args=["-f", "t1"],
         files={"t1": numbered("r none{0}\n", MANY_NAMES)}),
    # Two names written 2,000 times each, among 2,000 others: one stream per name, every line
    # written once per command that names it.
    dict(name="w names repeated among thousands share their stream", args=["-n", "-f", "t1"],
         files={"t1": numbered("w a\nw b\nw c{0}\n", 2000)}, stdin=b"1\n2\n",
         expect_files={"a": b"1\n" * 2000 + b"2\n" * 2000, "b": b"1\n" * 2000 + b"2\n" * 2000,
                       "c0": b"1\n2\n", "c1999": b"1\n2\n"}),
    # Past the descriptor limit a w file cannot be created: the run ends with the name of the
    # first that failed. Descriptors 0 to 2 are the standard streams, so with a limit of 20 the
    # files w0 to w16 get 3 to 19 and w17 is the first refused; nothing is read or written.
    dict(name="more w files than descriptors", args=["-e", "".join("w w%d\n" % i for i in range(30))],
         stdin=b"x\n", open_files_limit=20, status=4,
         stderr=b"varn: Couldn't open file w17\n",
         expect_files={"w0": b"", "w16": b"", "w17": None},
         not_on_windows="open_files_limit is a POSIX resource limit"),
]
