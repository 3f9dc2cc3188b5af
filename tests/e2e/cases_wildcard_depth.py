"""End-to-end rows for words whose directory part runs deep after a wildcard: the expansion goes
through one level per path part, and the stack it uses must not grow with the number of parts.
Expected texts are worked out by hand."""

# A wildcard followed by 40,000 non-empty path parts. The expansion recursed once per part,
# keeping a copy of every shorter prefix (6.1 s and 1.6 GiB with the usual stack); with a
# 256 KiB stack it crashed after a few thousand parts. Nothing matches (the row's directory
# holds no directory), so the word stands for itself: here as the script, an s command whose
# replacement is the word's directory part.
PARTS = b"*" + b"/a" * 40000

CASES = [
    dict(name="40,000 parts after a star on a small stack",
         args=["@t1"], files={"t1": b"s|x|" + PARTS + b"|\n"}, stdin=b"x\n",
         stdout=PARTS + b"\n", stack_limit=256 * 1024,
         not_on_windows="stack_limit is a POSIX resource limit; the next row is its twin"),
    dict(name="40,000 parts after a star on the program's own stack",
         args=["@t1"], files={"t1": b"s|x|" + PARTS + b"|\n"}, stdin=b"x\n",
         stdout=PARTS + b"\n",
         windows_only="POSIX runs the twin above, on a small stack"),
]
