"""End-to-end rows for the regular-expression error texts that the other tables do not reach, so
that every text of the message tables is shown by some row (check_diagnostic_tables.py). Positions
are counted by hand: an s command's pattern is compiled once its flags are read, so "char N" is
the length of the whole expression."""


def expr_error(number, char, message):
    return b"varn: -e expression #%d, char %d: %s\n" % (number, char, message)


# 66000 bytes of text need more than the 65500 bytes a compiled program may hold.
HUGE = "x" * 66000

CASES = [
    dict(name="interval without its closing brace", args=["-e", "s/a\\{1/x/"], status=1,
         stderr=expr_error(1, 9, b"Unmatched \\{")),
    dict(name="interval bounds in the wrong order", args=["-e", "s/a\\{2,1\\}/x/"], status=1,
         stderr=expr_error(1, 13, b"Invalid content of \\{\\}")),
    dict(name="range whose end is before its start", args=["-e", "s/[b-a]/x/"], status=1,
         stderr=expr_error(1, 10, b"Invalid range end")),
    dict(name="pattern too big for a compiled program",
         not_on_windows="a Windows command line holds at most 32767 characters",
         args=["-e", "s/" + HUGE + "/x/"],
         status=1, stderr=expr_error(1, 66005, b"Regular expression too big")),
]
