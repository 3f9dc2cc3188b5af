"""End-to-end rows for the diagnostics of the whole program: every script error with its
position, regular-expression errors, the fatal errors of files and streams, and unreadable
inputs. Positions are counted by hand: "char N" is the number of script bytes read when the error
is found, less any byte pushed back."""

NO_FILE = b"No such file or directory"


def expr_error(number, char, message):
    return b"varn: -e expression #%d, char %d: %s\n" % (number, char, message)


CASES = [
    # Command parser.
    dict(name="unknown command", args=["-e", "p;k"], status=1,
         stderr=expr_error(1, 3, b"Unknown command: ``k''")),
    dict(name="unknown command in the first operand", args=["k"], status=1,
         stderr=expr_error(1, 1, b"Unknown command: ``k''")),
    dict(name="second -e numbered 2, -f not counted",
         args=["-e", "p", "-f", "s.vn", "-e", "k"], files={"s.vn": b"p\n"}, status=1,
         stderr=expr_error(2, 1, b"Unknown command: ``k''")),
    dict(name="missing command after !", args=["-e", "1!"], status=1,
         stderr=expr_error(1, 2, b"Missing command")),
    dict(name="command only uses one address", args=["-e", "1,2q"], status=1,
         stderr=expr_error(1, 4, b"Command only uses one address")),
    dict(name="comment with an address", args=["-e", "1#x"], status=1,
         stderr=expr_error(1, 2, b"Command doesn't take any addresses")),
    dict(name="label with an address", args=["-e", "1:a"], status=1,
         stderr=expr_error(1, 2, b": doesn't want any addresses")),
    dict(name="closing brace with an address", args=["-e", "{", "-e", "1}"], status=1,
         stderr=expr_error(2, 2, b"} doesn't want any addresses")),
    dict(name="comma without a second address", args=["-e", "1,p"], status=1,
         stderr=expr_error(1, 3, b"Unexpected ','")),
    dict(name="two negations", args=["-e", "1!!p"], status=1,
         stderr=expr_error(1, 3, b"Multiple '!'s")),
    dict(name="extra characters after a command", args=["-e", "px"], status=1,
         stderr=expr_error(1, 2, b"Extra characters after command")),
    dict(name="a word after p before a closing brace", args=["-e", "{p x}"], status=1,
         stderr=expr_error(1, 4, b"Extra characters after command")),
    dict(name="closing brace outside a block", args=["-e", "}"], status=1,
         stderr=expr_error(1, 1, b"Unexpected `}'")),
    dict(name="unclosed block reports char 0", args=["-e", "{"], status=1,
         stderr=expr_error(1, 0, b"Unmatched `{'")),
    dict(name="unterminated address regex", args=["-e", "/abc"], status=1,
         stderr=expr_error(1, 4, b"Unterminated address regex")),

    # Arguments of s and y.
    dict(name="unterminated s", args=["-e", "s/a/b"], status=1,
         stderr=expr_error(1, 5, b"Unterminated `s' command")),
    dict(name="unterminated y", args=["-e", "y/abc"], status=1,
         stderr=expr_error(1, 5, b"Unterminated `y' command")),
    dict(name="y ends inside its second string", args=["-e", "y/ab/c"], status=1,
         stderr=expr_error(1, 6, b"Unexpected End-of-file")),
    dict(name="y strings of different lengths", args=["-e", "y/ab/c/"], status=1,
         stderr=expr_error(1, 7, b"strings for y command are different lengths")),
    dict(name="y second string too long", args=["-e", "y/a/bc/"], status=1,
         stderr=expr_error(1, 6, b"Extra characters after command")),
    dict(name="two number flags", args=["-e", "s/a/b/1g2"], status=1,
         stderr=expr_error(1, 9, b"multiple number options to 's' command")),
    dict(name="number flag zero", args=["-e", "s/a/b/0"], status=1,
         stderr=expr_error(1, 7, b"number option to 's' command may not be zero")),
    dict(name="unknown s flag", args=["-e", "s/a/b/x"], status=1,
         stderr=expr_error(1, 7, b"Unknown option to 's'")),
    dict(name="empty regex without a previous one", args=["-e", "s//x/"], status=1,
         stderr=expr_error(1, 5, b"No previous regular expression")),

    # Regular-expression errors through regerror, and under -r as "bad regexp".
    dict(name="unmatched group open", args=["-e", "s/a\\(/x/"], status=1,
         stderr=expr_error(1, 8, b"Unmatched ( or \\(")),
    dict(name="invalid back reference", args=["-e", "s/\\(a\\)\\2/x/"], status=1,
         stderr=expr_error(1, 12, b"Invalid back reference")),
    dict(name="invalid class name", args=["-e", "s/[[:foo:]]/x/"], status=1,
         stderr=expr_error(1, 14, b"Invalid character class name")),
    dict(name="-r bad regexp on stdout", args=["-r", "-e", "s/(a/x/"], status=1,
         stdout=b"bad regexp: (a\n"),

    # Multi-byte characters cut by the end of the script (SJIS, the default).
    dict(name="text chunk ends inside an SJIS character",
         not_on_windows="a lone lead byte does not survive the code page of the command line",
         args=["-e", b"p;\x82"], status=1,
         stderr=expr_error(1, 2, b"Multi-byte character incomplete")),
    dict(name="newline inside an SJIS character of a file", args=["-f", "s.vn"],
         files={"s.vn": b"p\n\x82\np\n"}, status=1,
         stderr=b"varn: file s.vn line 2: Multi-byte character incomplete\n"),

    # Script files.
    dict(name="error on the third line of a file", args=["-f", "s.vn"],
         files={"s.vn": b"p\np\ns/a/b\n"}, status=1,
         stderr=b"varn: file s.vn line 3: Unterminated `s' command\n"),
    dict(name="script file that does not open", args=["-f", "none.vn"], status=4,
         stderr=b"varn: Couldn't open file none.vn\n"),

    # Fatal errors of the finished program and of the streams.
    dict(name="branch to a missing label", args=["-e", ":a", "-e", "b b"], status=4,
         stderr=b"varn: Can't find label for jump to 'b'\n"),
    dict(name="w file in a missing directory", args=["-e", "w no/such/file"], status=4,
         stderr=b"varn: Couldn't open file no/such/file\n"),
    # The w command fails before the end of the first cycle, so nothing reaches standard output.
    dict(name="w file on a full device", args=["w /dev/full"], stdin=b"a\n", status=4,
         stderr=b"varn: Couldn't flush /dev/full\n"),
    dict(name="standard output on a full device",
         not_on_windows="/dev/full is a POSIX device that wine writes unbuffered",
         args=["p"], stdin=b"a\n", status=4,
         stdout_path="/dev/full", stderr=b"varn: Couldn't close {standard output}\n"),
    # 10000 bytes do not fit the stream's buffer, so the write itself fails and names its count.
    dict(name="long line on a full device", args=["-n", "p"], stdin=b"x" * 70000 + b"\n",
         status=4, stdout_path="/dev/full",
         stderr=b"varn: couldn't write 70001 items to {standard output}: No space left on device\n"),
    dict(name="directory as input", args=["p", "sub"], files={"sub/f": b""}, status=2,
         stderr=b"varn: can't read sub: Is a directory\n"),
    dict(name="help text on a full device",
         not_on_windows="/dev/full is a POSIX device that wine writes unbuffered",
         args=["--help"], status=4, stdout_path="/dev/full",
         stderr=b"varn: Couldn't flush {standard output}\n"),

    # Inputs.
    dict(name="unreadable input among readable ones", args=["-n", "$p", "a", "none", "b"],
         files={"a": b"1\n", "b": b"2\n"}, status=2, stdout=b"2\n",
         stderr=b"varn: can't read none: " + NO_FILE + b"\n"),
    dict(name="every input unreadable", args=["p", "x", "y"], status=2,
         stderr=b"varn: can't read x: " + NO_FILE + b"\nvarn: can't read y: " + NO_FILE + b"\n"),
    dict(name="w file written line by line", args=["-n", "/b/w out"], stdin=b"a\nb\nab\n",
         expect_files={"out": b"b\nab\n"}),
]
