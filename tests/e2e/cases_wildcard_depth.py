"""End-to-end rows for wildcard words that run deep: a directory part of many levels after a
wildcard, and a name pattern of many stars. The stack the expansion uses must not grow with the
number of levels or stars. Expected texts are worked out by hand."""

# A wildcard followed by many non-empty path parts. The expansion recursed once per part,
# keeping a copy of every shorter prefix (40,000 parts: 6-8 s and 1.6 GiB with the usual stack);
# with a 256 KiB stack it crashed after some 1,200 parts. Nothing matches (the row's directory
# holds no directory), so the word stands for itself: here as the script, an s command whose
# replacement is the word's directory part. Each level still lists its own prefix, so the time
# grows with the square of the parts: 10,000 keep the sanitizer build well within the time limit.
def parts(count):
    return b"*" + b"/a" * count

# A name pattern of 40,000 stars, each followed by a '.', which under the dot rules also matches
# at the end of a name: against "t1" every star is tried at the end of the name in turn, and the
# matcher recursed once per star (a crash on a 256 KiB stack; on the usual 8 MiB one from some
# 400,000 stars). The word matches t1 itself, which $= then counts.
STARS = b"*." * 40000

CASES = [
    dict(name="10,000 parts after a star on a small stack",
         args=["@t1"], files={"t1": b"s|x|" + parts(10000) + b"|\n"}, stdin=b"x\n",
         stdout=parts(10000) + b"\n", stack_limit=256 * 1024,
         not_on_windows="stack_limit is a POSIX resource limit; the next row is its twin"),
    dict(name="40,000 parts after a star on the program's own stack",
         args=["@t1"], files={"t1": b"s|x|" + parts(40000) + b"|\n"}, stdin=b"x\n",
         stdout=parts(40000) + b"\r\n",  # text mode
         windows_only="POSIX runs the twin above, on a small stack"),
    dict(name="40,000 stars of a name pattern on a small stack",
         args=["@t1"], files={"t1": b"-n $= " + STARS + b"\n"}, stdout=b"1\n",
         stack_limit=256 * 1024,
         not_on_windows="stack_limit is a POSIX resource limit; the next row is its twin"),
    # The Windows image's own 2 MiB stack: at the 50-odd bytes a star took in the POSIX build,
    # 150,000 stars would need some 7 MiB.
    dict(name="150,000 stars of a name pattern on the program's own stack",
         args=["@t1"], files={"t1": b"-n $= " + b"*." * 150000 + b"\n"}, stdout=b"1\r\n",
         windows_only="POSIX runs the twin above, on a small stack"),
]
