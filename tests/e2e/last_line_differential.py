#!/usr/bin/env python3
"""Scripts that act on the last line alone, and scripts addressed by line numbers, over generated
files: the run over a named regular file (entered at its last line, or left unread after the
last line a script can act on) against the same bytes on standard input through a pipe, which is
read line by line. Standard input redirected from the file takes the seeking path too and must
agree. Output, standard error and exit status must be the same bytes.

Usage: last_line_differential.py VARN [--files N] [--seed S]"""

import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from binary_runs import differential_main, run  # noqa: E402

SCRIPTS = [
    # The last line alone.
    ["-n", "$p"], ["$!d"], ["-n", "$!d;$s/a/X/g;$p"], ["-n", "${G;l;p}"], ["$!d;$N"],
    ["-n", "$="], ["-z", "-n", "$p"], ["-n", "$p;$a\\\nA"], ["-n", "${/a/!p}"],
    ["$!d;$y/abc/xyz/"], ["-n", "${s/\\n//;x;G;p}"], ["--posix", "-n", "$p"],
    # Line-number windows.
    ["-n", "3p"], ["-n", "2,5p"], ["10,20d"], ["-n", "1,3{N;p}"], ["-n", "5p;2p"],
    ["-n", "0,/a/p"], ["-n", "4q"], ["-n", "7,+3p"], ["-n", "3,/b/p"], ["-z", "-n", "2,3p"],
    ["-n", "200,$p"], ["5,8{s/^/>/;a\\\nA\n}"],
]


def random_file(rng):
    """Lines of random length (now and then longer than a 64 KiB block, or empty), of bytes that
    hold line ends, NULs, CRs and the letters the scripts look for; the end is a newline, a NUL,
    or neither."""
    lines = []
    for _ in range(rng.choice([0, 1, 2, 5, 40, 300])):
        kind = rng.random()
        if kind < 0.1:
            length = 0
        elif kind < 0.13:
            length = rng.randint(65000, 140000)
        else:
            length = rng.randint(1, 120)
        lines.append(bytes(rng.choice(b"abcxyz \r\0") for _ in range(length)))
    body = b"\n".join(lines)
    return body + rng.choice([b"\n", b"", b"\0", b"\n\n"])


def compare(varn, args, comparison):
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as work:
        first = os.path.join(work, "first")
        last = os.path.join(work, "last")
        for index in range(args.files):
            with open(first, "wb") as f:
                f.write(random_file(rng))
            with open(last, "wb") as f:
                content = random_file(rng)
                f.write(content)
            with open(first, "rb") as f:
                first_content = f.read()
            for script in SCRIPTS:
                # One file: named, redirected, piped.
                want = run(varn, script, stdin_bytes=content)
                got = [run(varn, script + [last]),
                       run(varn, script, stdin_path=last)]
                # Two files: both named against the first named and the last piped.
                want2 = run(varn, script + [first, "-"], stdin_bytes=content)
                got2 = [run(varn, script + [first, last]),
                        run(varn, script + ["-", last], stdin_bytes=first_content)]
                for label, w, g in (("named", want, got[0]), ("redirected", want, got[1]),
                                    ("two named", want2, got2[0]),
                                    ("pipe then named", want2, got2[1])):
                    comparison.check("file %d, script %r, %s" % (index, script, label), g, w)


if __name__ == "__main__":
    sys.exit(differential_main(compare, [("--files", int, 30), ("--seed", int, 16)]))
