"""Scripts that act on the last line alone enter a regular file at its last line; scripts addressed
by line numbers pass the lines before their first line at once and, under -n, stop reading after
their last. Both must write exactly what a full read writes (last_line_differential.py compares
them over generated files)."""

# A line longer than the 64 KiB block read backward from the end.
LONG = b"L" * 70000 + b"x"
BIG = b"".join(b"%d\n" % i for i in range(1, 30001))
TEXT_MODE = "Windows text mode reads CR LF as LF; the Windows rows give its bytes"
WINDOWS_BYTES = "the exact bytes of the Windows build"

CASES = [
    # --- The last line of a regular file. ---------------------------------------------------
    dict(name="last line with its newline", args=["-n", "$p", "f"], files={"f": b"a\nb\nc\n"},
         stdout=b"c\n"),
    dict(name="last line without a newline keeps none", args=["-n", "$p", "f"],
         files={"f": b"a\nb\nc"}, stdout=b"c"),
    dict(name="last line without a newline under POSIXLY_CORRECT", args=["-n", "$p", "f"],
         env={"POSIXLY_CORRECT": "1"}, files={"f": b"a\nb\nc"}, stdout=b"c\n"),
    dict(name="one line", args=["-n", "$p", "f"], files={"f": b"only\n"}, stdout=b"only\n"),
    dict(name="one line without a newline", args=["-n", "$p", "f"], files={"f": b"only"},
         stdout=b"only"),
    dict(name="empty file", args=["-n", "$p", "f"], files={"f": b""}),
    dict(name="empty last line", args=["-n", "$p", "f"], files={"f": b"a\n\n"}, stdout=b"\n"),
    dict(name="newlines only", args=["-n", "$p", "f"], files={"f": b"\n\n\n"}, stdout=b"\n"),
    dict(name="CRLF lines", args=["-n", "$p", "f"], files={"f": b"a\r\nb\r\n"}, stdout=b"b\r\n",
         not_on_windows=TEXT_MODE),
    dict(name="CRLF lines in binary mode", args=["-b", "-n", "$p", "f"],
         files={"f": b"a\r\nb\r\n"}, stdout=b"b\r\n", not_on_windows=TEXT_MODE),
    # A text stream on Windows cannot be positioned by byte offsets (CR LF comes in as LF): it is
    # read from its start; -b streams are entered at their last line.
    dict(name="Windows: CRLF lines in text mode", args=["-n", "$p", "f"],
         files={"f": b"a\r\nb\r\n"}, stdout=b"b\r\n", windows_only=WINDOWS_BYTES),
    dict(name="Windows: CRLF lines in binary mode", args=["-b", "-n", "$p", "f"],
         files={"f": b"a\r\nb\r\n"}, stdout=b"b\r\n", windows_only=WINDOWS_BYTES),
    dict(name="Windows: LF lines in binary mode", args=["-b", "-n", "$p", "f"],
         files={"f": b"a\nb\n"}, stdout=b"b\n", windows_only=WINDOWS_BYTES),
    dict(name="last line longer than the read block", args=["-n", "$p", "f"],
         files={"f": b"a\nb\n" + LONG + b"\n"}, stdout=LONG + b"\n"),
    dict(name="a file of one long line", args=["-n", "$p", "f"], files={"f": LONG},
         stdout=LONG),
    dict(name="long line before a short last line", args=["-n", "$p", "f"],
         files={"f": LONG + b"\nz\n"}, stdout=b"z\n"),
    dict(name="$!d prints the last line", args=["$!d", "f"], files={"f": BIG},
         stdout=b"30000\n"),
    dict(name="last line edited", args=["-n", "$!d;$s/0/o/g;$p", "f"], files={"f": BIG},
         stdout=b"3oooo\n"),
    # N at the last line finds no next line: the pattern space is printed (once, with one
    # newline) and the run stops before the s.
    dict(name="N on the last line", args=["$!d;$N;s/^/>/", "f"], files={"f": b"a\nb\n"},
         stdout=b"b\n"),
    # The hold space starts empty on the last line: G adds an empty line.
    dict(name="hold space on the last line", args=["-n", "$G;$p", "f"], files={"f": b"a\nb\n"},
         stdout=b"b\n\n"),
    dict(name="appended text after the last line", args=["-n", "$a\\\nEND", "f"],
         files={"f": b"a\nb"}, stdout=b"END\n"),
    # -z: lines end at NUL bytes; a final newline is then part of the last line.
    dict(name="NUL-ended lines", args=["-z", "-n", "$p", "f"], files={"f": b"a\0b\0c\n"},
         stdout=b"c\n"),
    dict(name="NUL-ended lines with a final NUL", args=["-z", "-n", "$p", "f"],
         files={"f": b"a\0b\0"}, stdout=b"b\0"),

    # --- Several inputs. ----------------------------------------------------------------------
    dict(name="last line of the last file", args=["-n", "$p", "f1", "f2"],
         files={"f1": b"a\nb\n", "f2": b"c\nd\n"}, stdout=b"d\n"),
    # The last file is empty: the last line is in the one before, which is not the last name,
    # so its missing newline is supplied.
    dict(name="last file empty", args=["-n", "$p", "f1", "f2"],
         files={"f1": b"a\nb", "f2": b""}, stdout=b"b\n"),
    dict(name="last file cannot be read", args=["-n", "$p", "f1", "nofile"],
         files={"f1": b"a\nb\n"}, stdout=b"b\n", status=2,
         stderr=b"varn: can't read nofile: No such file or directory\n"),
    dict(name="earlier file cannot be read", args=["-n", "$p", "nofile", "f1"],
         files={"f1": b"a\nb\n"}, stdout=b"b\n", status=2,
         stderr=b"varn: can't read nofile: No such file or directory\n"),
    # Standard input (a pipe here) is read through before the file; the file ends the input.
    dict(name="pipe then a file", args=["-n", "$p", "-", "f"], stdin=b"p1\np2\n",
         files={"f": b"f1\nf2\n"}, stdout=b"f2\n"),
    dict(name="file then a pipe", args=["-n", "$p", "f", "-"], stdin=b"p1\np2",
         files={"f": b"f1\nf2\n"}, stdout=b"p2"),
    dict(name="pipe alone", args=["-n", "$p"], stdin=b"a\nb\nc\n", stdout=b"c\n"),
    # Line numbers are right where the script can see them (these take the full read).
    dict(name="line number of the last line", args=["-n", "$=", "f1", "f2"],
         files={"f1": b"a\nb\n", "f2": b"c\nd\ne\n"}, stdout=b"5\n"),
    dict(name="separate files each have a last line", args=["-s", "-n", "$p", "f1", "f2"],
         files={"f1": b"a\nb\n", "f2": b"c\nd"}, stdout=b"b\nd"),
    dict(name="in place keeps the last line", args=["-i", "$!d", "f1", "f2"],
         files={"f1": b"a\nb\n", "f2": b"c\nd"}, expect_files={"f1": b"b\n", "f2": b"d"}),

    # --- Line-number windows. -----------------------------------------------------------------
    dict(name="range over many blocks", args=["-n", "20000,20003p", "f"], files={"f": BIG},
         stdout=b"20000\n20001\n20002\n20003\n"),
    dict(name="lines before the window are printed", args=["3,29998d", "f"], files={"f": BIG},
         stdout=b"1\n2\n29999\n30000\n"),
    dict(name="window at the last line without a newline", args=["-n", "3p", "f"],
         files={"f": b"1\n2\n3"}, stdout=b"3"),
    dict(name="window past the end", args=["-n", "9p", "f"], files={"f": b"1\n2\n3\n"}),
    # The stop after the window still opens the later names.
    dict(name="names after the window are opened", args=["-n", "2p", "f", "nofile"],
         files={"f": b"1\n2\n3\n"}, stdout=b"2\n", status=2,
         stderr=b"varn: can't read nofile: No such file or directory\n"),
    dict(name="window over a pipe and a file", args=["-n", "2p;5p", "-", "f"], stdin=b"1\n2\n3\n",
         files={"f": b"4\n5\n6\n"}, stdout=b"2\n5\n"),
    # N reads past the range's end inside the range: it stays open, selects line 4 and closes.
    dict(name="range held open past its end", args=["-n", "2,3{N;p}", "f"],
         files={"f": b"1\n2\n3\n4\n5\n6\n"}, stdout=b"2\n3\n4\n5\n"),
    dict(name="range ended by an expression", args=["-n", "2,/x/p", "f"],
         files={"f": b"1\n2\n3\nx\n5\n"}, stdout=b"2\n3\nx\n"),
    dict(name="0,/re/ range", args=["-n", "0,/1/p", "f"], files={"f": b"1\n2\n1\n"},
         stdout=b"1\n"),
    # Text appended in the last cycle of the window is written.
    dict(name="appended text in the window's last cycle", args=["-n", "2a\\\nA", "f"],
         files={"f": b"1\n2\n3\n"}, stdout=b"A\n"),
    dict(name="window with separate files", args=["-s", "-n", "2p", "f1", "f2"],
         files={"f1": b"a\nb\nc\n", "f2": b"d\ne\n"}, stdout=b"b\ne\n"),
    # Line numbers start again in each file, and the lines passed go to the file's new copy.
    dict(name="window in place", args=["-i", "3,4d", "f1", "f2"],
         files={"f1": b"1\n2\n3\n4\n5\n", "f2": b"6\n7\n8\n9\n10\n"},
         expect_files={"f1": b"1\n2\n5\n", "f2": b"6\n7\n10\n"}),
    dict(name="window with NUL-ended lines", args=["-z", "-n", "2p", "f"],
         files={"f": b"a\0b\0c\0"}, stdout=b"b\0"),
]
