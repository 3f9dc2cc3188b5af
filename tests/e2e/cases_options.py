"""The options that shape a run: -s/--separate, -z/--null-data, -u/--unbuffered,
-E/--regexp-extended, -l N/--line-length and `l N`, --posix, and -i/--in-place with its backups,
its refusals and its faults. A row about -i checks the edited files, the backups and, with
expect_listing, that no new copy was left behind.

Timing under -u (a line answered before the next one is written) and signals during -i are tested
in tests/driver/ through pipes the test drives itself.
"""

F = b"a1\na2\na3\n"
G = b"b1\nb2"  # no final newline
EIO = b"Input/output error"
ROOT = "permission bits do not stop root"

CASES = [
    # -s: line numbers and $ per file.
    dict(name="last line number of each file with -s", args=["-s", "-n", "$=", "f", "g"],
         files={"f": F, "g": G}, stdout=b"3\n2\n"),
    dict(name="last line number of the whole input without -s", args=["-n", "$=", "f", "g"],
         files={"f": F, "g": G}, stdout=b"5\n"),
    # With --separate, $!N joins inside each file only: a3 is the last line of f.
    dict(name="separate files keep N inside each file", args=["--separate", "$!N;s/\\n/+/", "f", "g"],
         files={"f": F, "g": G}, stdout=b"a1+a2\na3\nb1+b2"),
    # N on the last line of f ends f's cycle (printing it); the run goes on with g.
    dict(name="N at the end of a file with -s goes on with the next file",
         args=["-s", "N;s/\\n/+/", "f", "g"], files={"f": F, "g": b"b1\n"},
         stdout=b"a1+a2\na3\nb1\n"),
    dict(name="N at the end of a file without -s joins across files",
         args=["N;s/\\n/+/", "f", "g"], files={"f": F, "g": b"b1\n"}, stdout=b"a1+a2\na3+b1\n"),
    # first~step counts in each file: line 4 of each, where a start reduced to 1 in the first file
    # would pick line 1 of the second.
    dict(name="first~step in each file with -s", args=["-s", "-n", "4~3p", "f", "g"],
         files={"f": b"1\n2\n3\n4\n5\n", "g": b"6\n7\n8\n9\n10\n"}, stdout=b"4\n9\n"),
    dict(name="line 1 of every file with -s", args=["-s", "1d", "f", "g"],
         files={"f": F, "g": G}, stdout=b"a2\na3\nb2"),

    # -z: NUL ends each line; a newline is an ordinary byte that l shows.
    dict(name="NUL-separated lines", args=["-z", "s/^/>/"], stdin=b"a\nb\0c\0",
         stdout=b">a\nb\0>c\0"),
    dict(name="l shows the newline inside a NUL-separated line", args=["--null-data", "-n", "l"],
         stdin=b"a\nb\0c\0", stdout=b"a\\nb$\nc$\n"),
    # The text of i keeps its newline and, not ending with a NUL, gets one before the next line.
    dict(name="i text among NUL-separated lines", args=["-z", "1i\\\nfoo"], stdin=b"x\0y\0",
         stdout=b"foo\n\0x\0y\0"),
    dict(name="NUL-separated last line without its NUL", args=["-z", "p"], stdin=b"a\0b",
         stdout=b"a\0a\0b\0b"),
    # A one-command script passes the lines it leaves alone straight through; they are still
    # cut at the NUL: "a\nb" holds the b.
    dict(name="NUL-separated lines through a one-command script", args=["-z", "-n", "/b/p"],
         stdin=b"a\nb\0c\0", stdout=b"a\nb\0"),
    dict(name="-z and -s: $ of each file", args=["-z", "-s", "-n", "$p", "f", "g"],
         files={"f": b"x\0y\0", "g": b"z\0"}, stdout=b"y\0z\0"),

    # -u: every line is still processed and written once per p; -u changes only when.
    dict(name="unbuffered p", args=["-u", "p"], stdin=b"a\nb\n", stdout=b"a\na\nb\nb\n"),
    dict(name="unbuffered last line", args=["--unbuffered", "-n", "$p"], stdin=b"a\nb\nc",
         stdout=b"c"),

    # -E: extended syntax, ordinary script errors (-r writes "bad regexp" instead).
    dict(name="extended syntax with -E", args=["-E", "s/(a|b)+/X/"], stdin=b"aab c\n",
         stdout=b"X c\n"),
    dict(name="extended syntax with --regexp-extended", args=["--regexp-extended", "s/a{2}/X/"],
         stdin=b"aaa\n", stdout=b"Xa\n"),
    dict(name="abbreviated --reg is --regexp-extended", args=["--reg", "s/(a)/[\\1]/"],
         stdin=b"a\n", stdout=b"[a]\n"),
    # A group of SJIS characters repeated: each is one character to the +.
    dict(name="extended syntax over SJIS characters", args=[b"-E", b"s/(\x82\xa0|\x82\xa2)+/X/"],
         stdin=b"\x82\xa0\x82\xa0\x82\xa2\x82\xa4\n", stdout=b"X\x82\xa4\n"),
    # -E holds for the whole script, also for the chunks given before it.
    dict(name="-E after the chunk it governs", args=["-e", "s/(a)/[\\1]/", "-E"], stdin=b"a\n",
         stdout=b"[a]\n"),
    dict(name="bad extended regex under -E is a script error", args=["-E", "s/(a/X/"],
         stdin=b"a\n", status=1,
         stderr=b"varn: -e expression #1, char 7: Unmatched ( or \\(\n"),
    # The abbreviations of the first options keep their meaning beside the added ones.
    dict(name="--r still means --rxtest", args=["--r", "-n", "s/(a)/[\\1]/p"], stdin=b"a\n",
         stdout=b"[a]\n"),
    dict(name="--s still means --silent", args=["--s", "p"], stdin=b"a\n", stdout=b"a\n"),

    # -l N and l N: lines of at most N - 1 characters before the backslash; 0 never wraps.
    dict(name="-l 5 wraps after 4 characters", args=["-l", "5", "-n", "l"], stdin=b"abcdefgh\n",
         stdout=b"abcd\\\nefgh$\n"),
    dict(name="--line-length=0 never wraps", args=["--line-length=0", "-n", "l"],
         stdin=b"x" * 100 + b"\n", stdout=b"x" * 100 + b"$\n"),
    dict(name="l 3 overrides -l", args=["-l", "0", "-n", "l 3"], stdin=b"abcde\n",
         stdout=b"ab\\\ncd\\\ne$\n"),
    dict(name="l 0 never wraps", args=["-n", "l 0"], stdin=b"x" * 80 + b"\n",
         stdout=b"x" * 80 + b"$\n"),
    dict(name="l 1 never wraps", args=["-n", "l1"], stdin=b"abc\n", stdout=b"abc$\n"),
    # A piece wider than the line still stands alone on it.
    dict(name="octal piece wider than the line", args=["-n", "l 2"], stdin=b"\x01a\n",
         stdout=b"\\001\\\na$\n"),
    # A multi-byte character counts as one: three per line before the backslash.
    dict(name="l 4 counts UTF-8 characters", args=["--ctype=UTF8", "-n", "l 4"],
         stdin="ééééé\n".encode(), stdout="ééé\\\néé$\n".encode()),
    dict(name="l 3 counts SJIS characters", args=["-n", "l 3"],
         stdin=b"\x82\xa0\x82\xa2\x82\xa4\n", stdout=b"\x82\xa0\x82\xa2\\\n\x82\xa4$\n"),
    dict(name="-l with a word", args=["-l", "x", "p"], stdin=b"a\n", status=4,
         stderr=b"varn: invalid line length: x\n"),
    dict(name="--line-length with nothing", args=["--line-length=", "p"], stdin=b"a\n", status=4,
         stderr=b"varn: invalid line length: \n"),
    dict(name="-l with a number too large", args=["-l", "99999999999999999999999", "p"],
         stdin=b"a\n", status=4, stderr=b"varn: invalid line length: 99999999999999999999999\n"),

    # --posix: the added syntax is an error again.
    dict(name="l N is refused under --posix", args=["--posix", "-n", "l 3"], stdin=b"a\n",
         status=1, stderr=b"varn: -e expression #1, char 3: Extra characters after command\n"),
    dict(name="--posix after the chunk it governs", args=["-n", "-e", "l 3", "--posix"],
         stdin=b"a\n", status=1,
         stderr=b"varn: -e expression #1, char 3: Extra characters after command\n"),
    dict(name="plain l under --posix", args=["--posix", "-n", "l"], stdin=b"a\tb\n",
         stdout=b"a\\tb$\n"),

    # -i: each file replaced by its own output; nothing on standard output.
    dict(name="in place", args=["-i", "s/a/b/", "f"], files={"f": F},
         expect_files={"f": b"b1\nb2\nb3\n"}, expect_listing=["f"]),
    dict(name="in place with a backup suffix", args=["-i.bak", "s/a/b/", "f"], files={"f": F},
         expect_files={"f": b"b1\nb2\nb3\n", "f.bak": F}, expect_listing=["f", "f.bak"]),
    dict(name="in place with --in-place=SUFFIX", args=["--in-place=.orig", "1d", "f"],
         files={"f": F}, expect_files={"f": b"a2\na3\n", "f.orig": F},
         expect_listing=["f", "f.orig"]),
    dict(name="in place with an empty suffix keeps no backup", args=["--in-place=", "1d", "f"],
         files={"f": F}, expect_files={"f": b"a2\na3\n"}, expect_listing=["f"]),
    dict(name="backup name with a star", args=["-iold_*", "1d", "f"], files={"f": F},
         expect_files={"f": b"a2\na3\n", "old_f": F}, expect_listing=["f", "old_f"]),
    dict(name="backup in a directory beside a file in a sub-directory",
         args=["-ibak/*.orig", "1d", "sub/f"], files={"sub/f": F}, dirs=["sub/bak"],
         expect_files={"sub/f": b"a2\na3\n", "sub/bak/f.orig": F},
         expect_listing=["sub", "sub/f", "sub/bak", "sub/bak/f.orig"]),
    dict(name="backup suffix ending in a slash names a directory", args=["-ibak/", "1d", "f"],
         files={"f": F}, dirs=["bak"], expect_files={"f": b"a2\na3\n", "bak/f": F},
         expect_listing=["f", "bak", "bak/f"]),
    dict(name="in place keeps the permission bits",
         not_on_windows="Windows files have no POSIX permission bits",
         args=["-i", "s/a/b/", "f"], files={"f": F},
         modes={"f": 0o640}, expect_modes={"f": 0o640}, expect_files={"f": b"b1\nb2\nb3\n"}),
    # Each file is separate: $ and line numbers per file, and g keeps its missing final newline.
    dict(name="in place over two files", args=["-i", "1s/^/>/;$s/$/!/", "f", "g"],
         files={"f": F, "g": G}, expect_files={"f": b">a1\na2\na3!\n", "g": b">b1\nb2!"},
         expect_listing=["f", "g"]),
    # Lines that a one-command script leaves alone go to the new copy too, not to standard output.
    dict(name="in place with lines left alone", args=["-i", "s/zz/y/", "f"], files={"f": F},
         expect_files={"f": F}, expect_listing=["f"]),
    dict(name="in place with -n keeps only what is printed", args=["-n", "-i", "2p", "f"],
         files={"f": F}, expect_files={"f": b"a2\n"}),
    dict(name="in place with = a i and r", args=["-i", "1{=;i\\\ntop\nr g\n}", "f"],
         files={"f": b"x\n", "g": b"from g\n"}, expect_files={"f": b"1\ntop\nx\nfrom g\n"}),
    # q ends the run: the file it stops in keeps what was written, the later ones stay as they were.
    dict(name="q under -i", args=["-i", "2q", "f", "g"], files={"f": F, "g": G},
         expect_files={"f": b"a1\na2\n", "g": G}, expect_listing=["f", "g"]),
    # w /dev/stdout is the real standard output, not the file being edited.
    dict(name="w /dev/stdout under -i", args=["-i", "s/a/b/w /dev/stdout", "f"], files={"f": F},
         stdout=b"b1\nb2\nb3\n", expect_files={"f": b"b1\nb2\nb3\n"}),
    dict(name="in place over SJIS text", args=["-i", "s/./X/2", "f"],
         files={"f": b"\x82\xa0\x82\\\x82\xa4\n"}, expect_files={"f": b"\x82\xa0X\x82\xa4\n"}),

    # Names that cannot be edited are reported and passed over; the run ends with status 2.
    dict(name="in place refuses a directory", args=["-i", "p", "d", "f"], dirs=["d"],
         files={"f": b"x\n"}, status=2, stderr=b"varn: couldn't edit d: not a regular file\n",
         expect_files={"f": b"x\nx\n"}, expect_listing=["d", "f"]),
    dict(name="in place refuses a device",
         not_on_windows="Windows has no /dev/null",
         args=["-i", "p", "/dev/null"], status=2,
         stderr=b"varn: couldn't edit /dev/null: not a regular file\n"),
    dict(name="in place refuses standard input", args=["-i", "p"], stdin=b"x\n", status=2,
         stderr=b"varn: couldn't edit -: not a regular file\n"),
    dict(name="in place over a missing file", args=["-i", "p", "nofile", "f"],
         files={"f": b"x\n"}, status=2,
         stderr=b"varn: can't read nofile: No such file or directory\n",
         expect_files={"f": b"x\nx\n"}, expect_listing=["f"]),

    # Failures end the run with the original untouched and no new copy left.
    dict(name="backup name that is the file itself", args=["-i*", "p", "f"], files={"f": F},
         status=4, stderr=b"varn: couldn't edit f: the backup name is the file itself\n",
         expect_files={"f": F}, expect_listing=["f"]),
    dict(name="backup into a missing directory", args=["-inodir/*", "s/a/b/", "f"],
         files={"f": F}, status=4,
         stderr=b"varn: couldn't rename f to nodir/f: No such file or directory\n",
         expect_files={"f": F}, expect_listing=["f"]),
    dict(name="in place in a read-only directory", args=["-i", "p", "ro/f"], files={"ro/f": F},
         modes={"ro": 0o555}, skip_if_root=ROOT, status=4,
         stderr=b"varn: couldn't create a new copy of ro/f: Permission denied\n",
         expect_files={"ro/f": F}, expect_listing=["ro", "ro/f"]),
    # A fatal error in the middle of the file: the w file cannot be flushed.
    dict(name="fatal error while editing in place", args=["-i", "2w /dev/full", "f"],
         files={"f": F}, status=4, stderr=b"varn: Couldn't flush /dev/full\n",
         expect_files={"f": F}, expect_listing=["f"]),
    # The first write of the new copy fails (a line and its newline leave in one write).
    dict(name="write failure in the new copy", args=["-i", "s/a/b/", "f"], files={"f": F},
         test_hooks={"VARN_FAIL_WRITE": "1"}, status=4,
         stderr=b"varn: couldn't write 3 items to {new copy of f}: " + EIO + b"\n",
         expect_files={"f": F}, expect_listing=["f"]),
    dict(name="write failure on the last line of the new copy", args=["-i.bak", "s/a/b/", "f"],
         files={"f": F}, test_hooks={"VARN_FAIL_WRITE": "3"}, status=4,
         stderr=b"varn: couldn't write 3 items to {new copy of f}: " + EIO + b"\n",
         expect_files={"f": F}, expect_listing=["f"]),
    # The fourth write is the first of g: f is finished and replaced, g stays as it was.
    dict(name="write failure in the second file", args=["-i", "s/^/>/", "f", "g"],
         files={"f": F, "g": G}, test_hooks={"VARN_FAIL_WRITE": "4"}, status=4,
         stderr=b"varn: couldn't write 4 items to {new copy of g}: " + EIO + b"\n",
         expect_files={"f": b">a1\n>a2\n>a3\n", "g": G}, expect_listing=["f", "g"]),
    dict(name="read failure while editing in place", args=["-i", "s/a/b/", "f"], files={"f": F},
         test_hooks={"VARN_FAIL_READ": "1"}, status=4,
         stderr=b"varn: read error on {Unknown file pointer}: " + EIO + b"\n",
         expect_files={"f": F}, expect_listing=["f"]),
]
