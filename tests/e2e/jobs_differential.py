#!/usr/bin/env python3
"""The output of --jobs against one thread: every workload of bench/run_bench.py and a generated
set of line-local scripts, run over the benchmark corpus (bench/make_corpus.py, small scale) with
-j 1 and with several threads; output, standard error and exit status must be the same bytes.

Usage: jobs_differential.py VARN [--scale S] [--scripts N]"""

import os
import random
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import run_bench  # noqa: E402  (the workload list)
sys.path.insert(0, HERE)
from binary_runs import bench_corpus, differential_main, run  # noqa: E402

# Commands that each see only their own line; a script is a few of them, one -e each.
PIECES = [
    "s/a/X/", "s/[0-9][0-9]*/N/g", r"s/\(o\)\(n\)/\2\1/2", "s/error/E/Ig", "s/^/>/", "s/$/</",
    "s/x*//g", "y/abc/xyz/", "p", "/WARN/d", "/timeout/!d", "l", "/ERROR/i\\\nI", "/ok/a\\\nA",
    "/retry/c\\\nC", "/e/{s/e/E/;s/E/e/2;}", "s/in/IN/;t", "s/q/Q/;tz;s/^/-/;:z", "/x/z",
    r"s/\(..*\)\1/<\1>/", r"s/[a-z]\{3,5\}/w/3", "s/e/\\n/g", "s/o/&&/gp", "/^$/d",
    r"s/\<\(.\)/\u\1/g", "/db[0-9]/!s/ /_/g", "s/.*/\\U&/;s/ERROR/err/",
]



def compare(varn, args, comparison):
    with tempfile.TemporaryDirectory() as work:
        corpus = bench_corpus(work, args.scale)
        lines = corpus["log"]["lines"]
        jobs = []
        for w in run_bench.workloads(lines // 3, lines // 2):
            encoding = run_bench.ENCODINGS[w.corpus]
            jobs.append((w.key, [a.encode(encoding) for a in w.varn_args], corpus[w.corpus]["path"]))
        rng = random.Random(16)
        for i in range(args.scripts):
            script = []
            for piece in rng.sample(PIECES, rng.randint(1, 4)):
                script += ["-e", piece]
            if rng.random() < 0.25:
                script = ["-n"] + script
            jobs.append(("generated %d" % i, script, corpus["log"]["path"]))
        for name, varn_args, path in jobs:
            one = run(varn, ["-j", "1"] + varn_args + [path])
            for n in ("3", "8"):
                many = run(varn, ["-j", n] + varn_args + [path])
                comparison.check("%s with -j %s: %r" % (name, n, varn_args), many, one)


if __name__ == "__main__":
    # --scale 0.05: a 5 MB log and 1.5 to 2 MB of Shift_JIS and UTF-8 text, several 1 MiB blocks
    # each.
    sys.exit(differential_main(compare, [("--scale", float, 0.05), ("--scripts", int, 60)]))
