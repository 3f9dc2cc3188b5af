"""Fault injection through the real binary: standard output on a full device or closed, w files
that cannot be created, inputs, scripts and r files that cannot be read (the r files that exist
but cannot be read are in cases_files_kept.py). Every row ends with the documented message and
status; none may end with status 0 after output was lost.

Messages: "Couldn't open file %s" (open_checked), "couldn't write %d item%s to %s: %s" (a short
write), "Couldn't close %s", "read error on %s: %s" (read_checked; an input or r file is opened
without registering its name, so it is "{Unknown file pointer}"), "can't read %s: %s" (an input
that does not open, status 2). A write that does not fit the stream's buffer fails at once; a
short output fails only when standard output is closed at the end.
"""

# Longer than any stream buffer (64 KiB), so its write reaches the descriptor at once; the line and
# its newline leave in one write of 70001 bytes (the storage has room after the text).
LONG = b"x" * 70000
NO_SPACE = b"No space left on device"
BAD_FD = b"Bad file descriptor"
ROOT = "permission bits do not stop root"

CASES = [
    # Standard output on /dev/full.
    dict(name="line numbers to a full device",
         not_on_windows="/dev/full is a POSIX device that wine writes unbuffered",
         args=["-n", "=", "in"], files={"in": b"a\nb\n"},
         stdout_path="/dev/full", status=4, stderr=b"varn: Couldn't close {standard output}\n"),
    dict(name="long line to a full device with w file kept", args=["w out", "in"],
         files={"in": LONG + b"\n"}, stdout_path="/dev/full", status=4,
         stderr=b"varn: couldn't write 70001 items to {standard output}: " + NO_SPACE + b"\n",
         expect_files={"out": LONG + b"\n"}),
    dict(name="nothing written to a full device succeeds", args=["-n", "/z/p", "in"],
         files={"in": b"a\nb\n"}, stdout_path="/dev/full"),

    # Standard output closed before the program starts.
    dict(name="closed output, short text",
         not_on_windows="wine gives a program started without descriptor 1 an output",
         args=["p"], stdin=b"a\n", stdout_closed=True,
         status=4, stderr=b"varn: Couldn't close {standard output}\n"),
    dict(name="closed output, long line",
         not_on_windows="wine gives a program started without descriptor 1 an output",
         args=["-n", "p"], stdin=LONG + b"\n",
         stdout_closed=True, status=4,
         stderr=b"varn: couldn't write 70001 items to {standard output}: " + BAD_FD + b"\n"),
    # The w file must not receive the text meant for standard output, which is what happens when
    # the file is given the free descriptor 1.
    dict(name="closed output does not leak into a w file",
         not_on_windows="wine gives a program started without descriptor 1 an output",
         args=["w out"],
         stdin=LONG + b"\nb\n", stdout_closed=True, status=4,
         stderr=b"varn: couldn't write 70001 items to {standard output}: " + BAD_FD + b"\n",
         expect_files={"out": LONG + b"\n"}),

    # w files that cannot be created: the run ends while the script is compiled, before any input.
    dict(name="w file in a missing directory", args=["w nodir/out"], stdin=b"a\n", status=4,
         stderr=b"varn: Couldn't open file nodir/out\n"),
    dict(name="s w flag file in a missing directory", args=["s/a/b/w nodir/x"], stdin=b"a\n",
         status=4, stderr=b"varn: Couldn't open file nodir/x\n"),
    dict(name="w file that is a directory", args=["p;w d"], dirs=["d"], stdin=b"a\n", status=4,
         stderr=b"varn: Couldn't open file d\n"),
    dict(name="w file in a read-only directory", args=["w ro/out"], dirs=["ro"],
         modes={"ro": 0o555}, stdin=b"a\n", status=4, skip_if_root=ROOT,
         stderr=b"varn: Couldn't open file ro/out\n"),

    # Inputs that cannot be read.
    # A directory is refused when it is opened, like a name that cannot be opened: it is reported
    # when its turn comes and the run goes on, ending with status 2.
    dict(name="input that is a directory", args=["p", "d"], dirs=["d"], status=2,
         stderr=b"varn: can't read d: Is a directory\n"),
    dict(name="directory between readable inputs is reported and passed over",
         args=["p", "in", "d", "in"], files={"in": b"a\n"}, dirs=["d"], stdout=b"a\na\na\na\n",
         status=2, stderr=b"varn: can't read d: Is a directory\n"),
    dict(name="unreadable input is reported and passed over", args=["p", "secret", "in"],
         files={"secret": b"s\n", "in": b"a\n"}, modes={"secret": 0o000}, skip_if_root=ROOT,
         stdout=b"a\na\n", status=2, stderr=b"varn: can't read secret: Permission denied\n"),

    # Script files.
    dict(name="script file that does not exist", args=["-f", "nofile"], stdin=b"a\n", status=4,
         stderr=b"varn: Couldn't open file nofile\n"),
    dict(name="script file that is a directory",
         not_on_windows="Windows cannot open a directory: the open fails, not the read",
         args=["-f", "d"], dirs=["d"], stdin=b"a\n",
         status=4, stderr=b"varn: read error on d: Is a directory\n"),
    dict(name="unreadable script file", args=["-f", "s"], files={"s": b"p\n"},
         modes={"s": 0o000}, skip_if_root=ROOT, stdin=b"a\n", status=4,
         stderr=b"varn: Couldn't open file s\n"),

    # r files. A name is opened only when the queue is written, so a file that is gone by then is
    # passed over without a message, like one that never existed. Files that exist but cannot be
    # read are reported: tests/e2e/cases_files_kept.py.
    dict(name="r file that is absent", args=["1r gone"], stdin=b"a\nb\n", stdout=b"a\nb\n"),
    dict(name="r file emptied by the script's own w", args=["1r f\n2w f"],
         files={"f": b"old\n"}, stdin=b"a\nb\n", stdout=b"a\nb\n", expect_files={"f": b"b\n"}),
]
