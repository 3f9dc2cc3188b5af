"""What the tests that start varn themselves share (not a table): the environment of a run and
one run's outcome, the bench corpus made small, and the tally and command line of a differential
run."""

import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# A C locale and the caller's PATH. The sanitizer settings of the caller pass through (ctest's
# check-sanitize turns leak checking off: the compiled program lives until the process ends).
ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
ENV.update({k: v for k, v in os.environ.items()
            if k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")})


def run(varn, args, stdin_bytes=None, stdin_path=None):
    """(status, stdout, stderr) of `varn` with the arguments `args`; standard input is the file
    `stdin_path` when given, else the bytes `stdin_bytes` (none: empty)."""
    if stdin_path is not None:
        with open(stdin_path, "rb") as f:
            r = subprocess.run([varn] + args, stdin=f, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=ENV)
    else:
        r = subprocess.run([varn] + args, input=stdin_bytes or b"", stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=ENV)
    return r.returncode, r.stdout, r.stderr


def bench_corpus(work, scale):
    """Writes the bench corpus at `scale` into the folder `work` (bench/make_corpus.py) and
    returns its description as bench/run_bench.py reads it."""
    sys.path.insert(0, os.path.join(ROOT, "bench"))
    import run_bench  # noqa: E402
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_corpus.py"), "--scale",
                    str(scale), work], check=True, stdout=subprocess.DEVNULL)
    corpus, _ = run_bench.load_corpus(work)
    return corpus


class Comparison:
    """Counts the outcomes compared and prints each pair that differs: status, output length and
    the start of standard error, since whole outputs can be megabytes."""

    def __init__(self):
        self.checked = 0
        self.failures = 0

    def check(self, label, got, want):
        self.checked += 1
        if got != want:
            self.failures += 1
            print("FAIL %s: status %d vs %d, %d vs %d output bytes, stderr %r vs %r"
                  % (label, got[0], want[0], len(got[1]), len(want[1]), got[2][:200],
                     want[2][:200]))

    def summary(self):
        """Prints the totals; the exit status of the script."""
        print("%d compared, %d differ" % (self.checked, self.failures))
        return 1 if self.failures else 0


def differential_main(compare, options=()):
    """The main function of a differential script: reads the path of varn and `options` (each a
    (flag, type, default) triple) from the command line, calls compare(varn, args, comparison)
    with varn made absolute and a fresh Comparison, and returns the exit status of the script."""
    parser = argparse.ArgumentParser()
    parser.add_argument("varn")
    for flag, kind, default in options:
        parser.add_argument(flag, type=kind, default=default)
    args = parser.parse_args()
    comparison = Comparison()
    compare(os.path.abspath(args.varn), args, comparison)
    return comparison.summary()
