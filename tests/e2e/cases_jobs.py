"""--jobs: a line-local script on several threads writes what one thread writes, over many blocks
of input and at the joins between files; other scripts run on one thread without a word; the
option's argument errors."""

# About 3.4 MB of numbered lines: several of the 1 MiB blocks the threads edit apart.
LINES = [b"line %d: value %d and %d" % (i, i * 7, i % 13) for i in range(120000)]
TEXT = b"\n".join(LINES) + b"\n"

# Every 100th line holds "00: value", every 1000th "000: value" (runs of untouched lines of about
# 2.7 KB and 27 KB, copied), every 10000th "0000: value" (runs of about 290 KB, written from where
# they were read).
SPARSE_100 = b"".join(l.replace(b"00: value", b"00: V") + b"\n" for l in LINES)
SPARSE_1000 = b"".join(l.replace(b"000: value", b"000: V") + b"\n" for l in LINES)
SPARSE_10000 = b"".join(l.replace(b"0000: value", b"0000: V") + b"\n" for l in LINES)


def digits_to_n(line):
    out, in_digits = bytearray(), False
    for b in line:
        if 48 <= b <= 57:
            if not in_digits:
                out += b"N"
            in_digits = True
        else:
            out.append(b)
            in_digits = False
    return bytes(out)


CASES = [
    dict(name="s over many blocks on 8 threads", args=["-j", "8", "s/[0-9][0-9]*/N/g"],
         stdin=TEXT, stdout=b"".join(digits_to_n(l) + b"\n" for l in LINES)),
    dict(name="select over many blocks, --jobs=0 takes the cores",
         args=["--jobs=0", "-n", "/: value 7/p"], stdin=TEXT,
         stdout=b"".join(l + b"\n" for l in LINES if b": value 7" in l)),
    dict(name="-j3 attached; delete over many blocks", args=["-j3", "/and 1[0-2]$/d"], stdin=TEXT,
         stdout=b"".join(l + b"\n" for l in LINES
                         if not l.endswith((b"and 10", b"and 11", b"and 12")))),
    # Lines a script leaves as they are, in runs short and long, before and after edited ones.
    dict(name="empty script over many blocks, last line without a newline", args=["-j", "8", ""],
         stdin=TEXT[:-1], stdout=TEXT[:-1]),
    dict(name="-n p over many blocks", args=["-j", "8", "-n", "p"], stdin=TEXT, stdout=TEXT),
    dict(name="y over many blocks", args=["-j", "4", "y/abc/xyz/"], stdin=TEXT,
         stdout=TEXT.translate(bytes.maketrans(b"abc", b"xyz"))),
    dict(name="s of one byte over many blocks", args=["-j", "4", "s/a/@/g"], stdin=TEXT,
         stdout=TEXT.replace(b"a", b"@")),
    dict(name="s on every 100th line", args=["-j", "8", "s/00: value/00: V/"], stdin=TEXT,
         stdout=SPARSE_100),
    dict(name="s on every 1000th line", args=["-j", "8", "s/000: value/000: V/"], stdin=TEXT,
         stdout=SPARSE_1000),
    dict(name="s on every 10000th line", args=["-j", "8", "s/0000: value/0000: V/"], stdin=TEXT,
         stdout=SPARSE_10000),
    dict(name="select every 1000th line", args=["-j", "8", "-n", "/000: value/p"], stdin=TEXT,
         stdout=b"".join(l + b"\n" for l in LINES if b"000: value" in l)),
    dict(name="delete every 10000th line, last line without a newline",
         args=["-j", "3", "/0000: value/d"], stdin=TEXT + b"last 0000: value",
         stdout=b"".join(l + b"\n" for l in LINES if b"0000: value" not in l)),
    # a, i and c, the p flag and l, with a branch: the queue of a leaves after each line's print.
    dict(name="a i c l and t on threads", args=["-j", "4", "-e", "/^b/{s/b/B/p;t done", "-e", "}",
                                               "-e", "/^c/c\\", "-e", "C", "-e", "/^a/i\\",
                                               "-e", "I", "-e", "/^a/a\\", "-e", "A",
                                               "-e", "/^l/l", "-e", ":done"],
         stdin=b"a\nb\nc\nl\td\n",
         stdout=b"I\na\nA\nB\nB\nC\nl\\td$\nl\td\n"),
    # The last line has no newline; p writes it twice, and the second write supplies one.
    dict(name="last line without a newline", args=["-j", "2", "p"], stdin=b"x\ny",
         stdout=b"x\nx\ny\ny"),
    dict(name="last line without a newline under POSIXLY_CORRECT", args=["-j", "2", "s/y/z/"],
         stdin=b"x\ny", env={"POSIXLY_CORRECT": "1"}, stdout=b"x\nz\n"),
    # A file that ends inside a line gets its newline when another name follows, even an empty
    # one; a name that cannot be read is reported and counted.
    dict(name="files joined, one missing", args=["-j", "4", "s/^/>/", "f1", "missing", "f2", "f3"],
         files={"f1": b"a\nb", "f2": b"c", "f3": b""}, status=2,
         stderr=b"varn: can't read missing: No such file or directory\n",
         stdout=b">a\n>b\n>c\n"),
    dict(name="big file without a final newline joined to the next",
         args=["-j", "4", "s/value/v/", "f1", "f2"],
         files={"f1": TEXT[:-1], "f2": b"tail value\n"},
         stdout=b"".join(l.replace(b"value", b"v", 1) + b"\n" for l in LINES) + b"tail v\n"),
    # A line longer than several blocks stays whole, with the lines around it.
    dict(name="line of 5 MB on threads", args=["-j", "4", "-e", "s/^ab/X/", "-e", "y/c/C/"],
         stdin=b"abc\n" + b"abbc" * 1300000 + b"\nbc\n",
         stdout=b"XC\nXb" + b"C" + b"abbC" * 1299999 + b"\nbC\n"),
    # NUL-separated lines are cut at NULs.
    dict(name="-z on threads", args=["-j", "3", "-z", "s/^a/X/"], stdin=b"ab\0a\nb\0c",
         stdout=b"Xb\0X\nb\0c"),
    # Shift_JIS (the default): 0x95 0x5C is one character, so its second byte is no backslash,
    # and y and s keep characters whole on every thread.
    dict(name="multi-byte text on threads",
         args=["-j", "4", "-e", b"s/\x95\x5c/\x95\x5b/g", "-e", b"y/a/\x82\xa0/"],
         stdin=b"\x95\x5ca\\\n" * 50000,
         stdout=b"\x95\x5b\x82\xa0\\\n" * 50000),
    # The blocks are read on a thread of their own; a read that fails there ends the run as on one
    # thread.
    dict(name="read failure on threads", args=["-j", "4", "p", "f1"], files={"f1": TEXT},
         test_hooks={"VARN_FAIL_READ": "1"}, status=4,
         stderr=b"varn: read error on {Unknown file pointer}: Input/output error\n"),
    # Scripts that are not line-local run on one thread with the same result and no message.
    dict(name="hold space script runs on one thread", args=["-j", "8", "-n", "H;${x;s/\\n/,/g;p}"],
         stdin=b"1\n2\n3\n", stdout=b",1,2,3\n"),
    dict(name="line numbers run on one thread", args=["-j", "8", "-n", "2p;$="],
         stdin=b"a\nb\nc\n", stdout=b"b\n3\n"),
    dict(name="q runs on one thread with its status", args=["-j", "8", "/b/q5"],
         stdin=b"a\nb\nc\n", stdout=b"a\nb\n", status=5),
    # -s changes nothing a line-local script sees; -i edits each file on one thread.
    dict(name="-s on threads", args=["-j", "4", "-s", "s/^/-/", "f1", "f2"],
         files={"f1": b"a", "f2": b"b\n"}, stdout=b"-a\n-b\n"),
    dict(name="-i runs on one thread", args=["-j", "4", "-i", "s/a/b/", "f1", "f2"],
         files={"f1": b"a\n", "f2": b"xa"}, expect_files={"f1": b"b\n", "f2": b"xb"}),
    dict(name="-j 1 is the plain run", args=["-j", "1", "s/a/b/"], stdin=b"a\n", stdout=b"b\n"),
]

CASES += [
    dict(name="-j with a word", args=["-j", "x", "p"], status=4,
         stderr=b"varn: invalid number of jobs: x\n"),
    dict(name="-j empty", args=["--jobs=", "p"], status=4,
         stderr=b"varn: invalid number of jobs: \n"),
    dict(name="-j above the most threads", args=["-j", "257", "p"], status=4,
         stderr=b"varn: invalid number of jobs: 257\n"),
    dict(name="-j negative", args=["-j", "-2", "p"], status=4,
         stderr=b"varn: invalid number of jobs: -2\n"),
]
