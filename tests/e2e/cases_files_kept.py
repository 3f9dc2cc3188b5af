"""Files the run must not destroy, and failures it must not hide: w files that name the standard
streams, a w file that is also an input, r files that exist but cannot be read. Each row checks
the bytes of the files concerned after the run.

/dev/stdout and /dev/stderr in w commands and w flags are the program's own streams, never opened
again: an appending redirect keeps its old lines, and the lines come in the order the commands
wrote them. A w file that is one of the named inputs (by device and inode) ends the run while the
script is compiled, before anything is emptied. An r file that exists but cannot be read is
reported once per name, the run goes on and ends with status 2.
"""

ROOT = "permission bits do not stop root"
ALSO_INPUT = b": it is also an input file\n"

CASES = [
    # w /dev/stdout and /dev/stderr write through the standard streams.
    dict(name="w dev stdout keeps the old lines of an appending redirect",
         not_on_windows="the file mixes the row's LF lines with lines written in text mode",
         args=["w /dev/stdout", "in"], files={"app.log": b"old 1\nold 2\n", "in": b"a\nb\n"},
         stdout_append="app.log", expect_files={"app.log": b"old 1\nold 2\na\na\nb\nb\n"}),
    dict(name="s w flag to dev stdout keeps an appending redirect",
         not_on_windows="the file mixes the row's LF lines with lines written in text mode",
         args=["-n", "s/a/X/w /dev/stdout", "in"], files={"app.log": b"old\n", "in": b"a\nb\na\n"},
         stdout_append="app.log", expect_files={"app.log": b"old\nX\nX\n"}),
    dict(name="w dev stdout to a pipe in order with p", args=["-n", "p;w /dev/stdout\ns/^/>/p"],
         stdin=b"a\nb\n", stdout=b"a\na\n>a\nb\nb\n>b\n"),
    dict(name="s w flag to dev stdout in order with the automatic print",
         args=["s/a/X/w /dev/stdout"], stdin=b"a\nb\n", stdout=b"X\nX\nb\n"),
    # The two writes of a last line without its newline stay two lines on the shared stream.
    dict(name="w dev stdout of a last line without newline", args=["w /dev/stdout"], stdin=b"a",
         stdout=b"a\na"),
    # Under -i the edited text goes to the file; /dev/stdout is still the real standard output.
    dict(name="w dev stdout under in-place editing reaches standard output",
         args=["-i", "s/a/X/w /dev/stdout", "f"], files={"f": b"a\nb\n"}, stdout=b"X\n",
         expect_files={"f": b"X\nb\n"}),
    dict(name="w dev stderr writes to standard error", args=["-n", "w /dev/stderr\n$p"],
         stdin=b"a\nb\n", stdout=b"b\n", stderr=b"a\nb\n"),

    # A w file that is an input is refused before it is emptied.
    dict(name="w file that is the input", args=["w in.txt", "in.txt"],
         files={"in.txt": b"keep\nthis\n"}, status=4,
         stderr=b"varn: Couldn't open file in.txt" + ALSO_INPUT,
         expect_files={"in.txt": b"keep\nthis\n"}),
    dict(name="s w flag file that is the second input by another path",
         args=["-n", "-e", "s/k/K/w sub/../b", "a", "b"], dirs=["sub"],
         files={"a": b"k\n", "b": b"keep\n"}, status=4,
         stderr=b"varn: Couldn't open file sub/../b" + ALSO_INPUT,
         expect_files={"a": b"k\n", "b": b"keep\n"}),
    dict(name="w file that is the input under in-place editing", args=["-i", "w f", "f"],
         files={"f": b"keep\n"}, status=4, stderr=b"varn: Couldn't open file f" + ALSO_INPUT,
         expect_files={"f": b"keep\n"}),
    # An input that is not there yet and that a w file would create: the run would read back what
    # it writes, without end. The new, empty file goes again; the other input is kept.
    dict(name="w file that creates a later input", args=["w new", "in", "new"],
         files={"in": b"keep\n"}, status=4, stderr=b"varn: Couldn't open file new" + ALSO_INPUT,
         expect_files={"in": b"keep\n", "new": None}),
    dict(name="s w flag file that creates a later input by another path",
         args=["s/k/K/w sub/../made", "in", "made"], dirs=["sub"], files={"in": b"k\n"},
         status=4, stderr=b"varn: Couldn't open file sub/../made" + ALSO_INPUT,
         expect_files={"in": b"k\n", "made": None}),
    dict(name="w file beside a missing input of another name is written",
         args=["w out", "in", "missing"], files={"in": b"a\n"}, stdout=b"a\n", status=2,
         stderr=b"varn: can't read missing: No such file or directory\n",
         expect_files={"out": b"a\n"}),
    # The input is named after the option that compiles the w command.
    dict(name="w file named as an input after the script options",
         args=["--expression=w in", "-n", "in"], files={"in": b"keep\n"}, status=4,
         stderr=b"varn: Couldn't open file in" + ALSO_INPUT, expect_files={"in": b"keep\n"}),
    # Only inputs count: a w file that is no input is written as before, and a device is no
    # file that writing empties.
    dict(name="w file beside an input of the same content is written", args=["w out", "in"],
         files={"in": b"a\n", "out": b"a\n"}, stdout=b"a\n", expect_files={"out": b"a\n",
                                                                        "in": b"a\n"}),
    dict(name="w dev null while reading dev null", args=["w /dev/null", "/dev/null"]),

    # r files that exist but cannot be read: reported once per name, the run goes on, status 2.
    dict(name="r file that is a directory is reported once",
         args=["-e", "r d", "-e", "1r f"], dirs=["d"], files={"f": b"F\n"}, stdin=b"a\nb\nc\n",
         stdout=b"a\nF\nb\nc\n", status=2, stderr=b"varn: can't read d: Is a directory\n"),
    # Four descriptors: the standard three and the input, once the loader has closed its own.
    dict(name="r file without a free descriptor",
         not_on_windows="open_files_limit is a POSIX resource limit",
         args=["1r f", "in"],
         files={"f": b"F\n", "in": b"a\nb\n"}, open_files_limit=4, stdout=b"a\nb\n", status=2,
         stderr=b"varn: can't read f: Too many open files\n", expect_files={"f": b"F\n"}),
    dict(name="unreadable r file is reported", args=["1r secret"], files={"secret": b"s\n"},
         modes={"secret": 0o000}, skip_if_root=ROOT, stdin=b"a\nb\n", stdout=b"a\nb\n", status=2,
         stderr=b"varn: can't read secret: Permission denied\n"),
    # A name that does not exist, even through a file taken for a directory, stays silent.
    dict(name="r file under a plain file is passed over", args=["1r f/x"], files={"f": b"F\n"},
         stdin=b"a\n", stdout=b"a\n"),
]
