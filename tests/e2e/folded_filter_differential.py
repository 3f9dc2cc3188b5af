#!/usr/bin/env python3
"""One-command scripts whose expression folds case (the I flag), over the benchmark corpus
(bench/make_corpus.py, small scale): the script alone, whose lines without the folded literal
pass straight from the read buffer, against the same script followed by a `b` that changes
nothing but makes every line take the cycle. Output, standard error and exit status must be the
same bytes, on one thread and on three.

Usage: folded_filter_differential.py VARN [--scale S]"""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import run_bench  # noqa: E402  (the corpus files)
sys.path.insert(0, HERE)
from binary_runs import bench_corpus, differential_main, run  # noqa: E402

# (corpus, script); the Shift_JIS and UTF-8 texts hold ASCII words among characters whose
# trailing bytes (in Shift_JIS) look like letters.
SCRIPTS = [
    ("log", ["s/error/E/Ig"]), ("log", ["s/ERROR/e/I"]), ("log", ["/warn/Id"]),
    ("log", ["-n", "/Error.*TIMEOUT/Ip"]), ("log", ["s/[0-9]*Connection/c/Ig"]),
    ("log", ["-n", "/w[aeiou]rker-1[0-9]*. c/Ip"]), ("log", ["/DEPTH 5/Id"]),
    ("sjis", ["s/FILE/F/Ig"]), ("sjis", ["-n", "/Path/Ip"]), ("sjis", ["/oK/Id"]),
    ("sjis", ["s/.CSV/_/Ig"]), ("sjis", ["s/\\\\DATA/_/Ig"]),
    ("utf8", ["--ctype=utf8", "s/FILE/F/Ig"]), ("utf8", ["--ctype=utf8", "-n", "/Path/Ip"]),
    ("utf8", ["--ctype=utf8", "/oK/Id"]),
]


def compare(varn, args, comparison):
    with tempfile.TemporaryDirectory() as work:
        corpus = bench_corpus(work, args.scale)
        for name, script in SCRIPTS:
            encoding = run_bench.ENCODINGS[name]
            options = [a.encode(encoding) for a in script[:-1]]
            expression = script[-1].encode(encoding)
            path = corpus[name]["path"].encode()
            cycle = run(varn, options + [b"-e", expression, b"-e", b"b", path])
            for jobs in (b"1", b"3"):
                alone = run(varn, [b"-j", jobs] + options + [expression, path])
                comparison.check("%s with -j %s: %r" % (name, jobs.decode(), script), alone, cycle)


if __name__ == "__main__":
    # --scale 0.05: a 5 MB log and 1.5 to 2 MB of Shift_JIS and UTF-8 text, many 64 KiB read
    # blocks each.
    sys.exit(differential_main(compare, [("--scale", float, 0.05)]))
