"""What the tests that start varn themselves share (not a table): the environment of a run and
one run's outcome."""

import os
import subprocess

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
