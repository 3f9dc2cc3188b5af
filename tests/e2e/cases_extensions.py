"""End-to-end rows for the commands, addresses, flags and syntax added beyond the original script
language: e, F, z, W, R, T, v, Q and q with a status, s///e and s///M, the addresses 0,/re/,
addr,+N and addr,~N, `}` and `#` right after a command, one-line a/i/c texts and two addresses for
=, a, i and r, and the --sandbox and --debug options. Expected texts are worked out by hand."""

NUMBERS = b"".join(b"%d\n" % i for i in range(1, 9))
LINES3 = b"a\nb\nc\n"
# SJIS: 0x95 0x5C is one character whose second byte equals a backslash; 0x82 0xA0 is another.
SJIS_BS = b"\x95\x5c"
SJIS_A = b"\x82\xa0"
SANDBOX = b"e, r, w, R, W and the s flags e and w are disabled by --sandbox"


def expr_error(number, char, message):
    return b"varn: -e expression #%d, char %d: %s\n" % (number, char, message)


CASES = [
    # 0,/re/: the range is open before line 1, so the expression can end it on line 1; from line 1
    # the same expression is first tried on line 2.
    dict(name="0,/re/ ends on line 1", args=["-n", "0,/1/p"], stdin=b"1\n2\n", stdout=b"1\n"),
    dict(name="1,/re/ is first tried on line 2", args=["-n", "1,/1/p"], stdin=b"1\n2\n1\n3\n",
         stdout=b"1\n2\n1\n"),
    dict(name="0,/re/ runs to the first match", args=["0,/x/d"], stdin=b"a\nx\nb\nx\n",
         stdout=b"b\nx\n"),
    dict(name="0,/re/ with an SJIS expression", args=[b"0,/" + SJIS_BS + b"/d"],
         stdin=SJIS_BS + b"\nb\n" + SJIS_BS + b"\n", stdout=b"b\n" + SJIS_BS + b"\n"),
    dict(name="0 before a line number still opens no range", args=["-n", "0,3p"], stdin=NUMBERS,
         stdout=b""),

    # addr,+N and addr,~N.
    dict(name="addr,+N", args=["-n", "2,+2p"], stdin=NUMBERS, stdout=b"2\n3\n4\n"),
    dict(name="addr,+0 is the one line", args=["-n", "/3/,+0p"], stdin=NUMBERS, stdout=b"3\n"),
    dict(name="regex,+N opens again after it ends", args=["-n", "/[15]/,+1p"], stdin=NUMBERS,
         stdout=b"1\n2\n5\n6\n"),
    dict(name="addr,~N to the next multiple", args=["-n", "5,~4p"], stdin=NUMBERS,
         stdout=b"5\n6\n7\n8\n"),
    dict(name="addr,~N on a multiple is the one line", args=["-n", "4,~4p"], stdin=NUMBERS,
         stdout=b"4\n"),
    dict(name="addr,~N with blanks and !", args=["-n", "2 , ~ 3 !p"], stdin=NUMBERS,
         stdout=b"1\n4\n5\n6\n7\n8\n"),
    dict(name="+ without a number", args=["-n", "1,+p"], status=1,
         stderr=expr_error(1, 4, b"Expected a number after `+' or `~'")),

    # } and # right after a command.
    dict(name="{p} without a semicolon", args=["-n", "{p}"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="}} closes two blocks", args=["-n", "1{/a/{p}}"], stdin=b"a\na\n", stdout=b"a\n"),
    dict(name="s flags then }", args=["2{s/b/B/g}"], stdin=LINES3, stdout=b"a\nB\nc\n"),
    # SJIS 0x83 0x7D is one character whose second byte is the code of '}'.
    dict(name="} after an s whose replacement ends in an SJIS character with a } byte",
         args=[b"1{s/a/\x83\x7d/}"], stdin=b"a\na\n", stdout=b"\x83\x7d\na\n"),
    dict(name="y then }", args=["1{y/a/x/}"], stdin=b"a\na\n", stdout=b"x\na\n"),
    dict(name="comment after a command", args=["-n", "p # print it"], stdin=b"a\n",
         stdout=b"a\n"),
    dict(name="comment right after s flags", args=["s/a/b/g#all"], stdin=b"aa\n",
         stdout=b"bb\n"),
    dict(name="q status then }", args=["2{q3}"], stdin=LINES3, stdout=b"a\nb\n", status=3),

    # One-line a, i, c and two addresses for =, a, i, r.
    dict(name="a text on one line", args=["1a  foo"], stdin=b"x\ny\n", stdout=b"x\nfoo\ny\n"),
    dict(name="a\\text keeps its blanks", args=["1a\\  foo"], stdin=b"x\n",
         stdout=b"x\n  foo\n"),
    dict(name="i and c on one line", args=["1i top\n$c end"], stdin=b"x\ny\n",
         stdout=b"top\nx\nend\n"),
    dict(name="one-line text ends with its -e", args=["-e", "1a hello", "-e", "1p"],
         stdin=b"x\n", stdout=b"x\nx\nhello\n"),
    dict(name="one-line text goes on after backslash-newline", args=["1a one\\\ntwo"],
         stdin=b"x\n", stdout=b"x\none\ntwo\n"),
    dict(name="one-line text keeps an SJIS character whose trail byte is a backslash",
         args=["-n", "-e", b"1a " + SJIS_BS + b"x"],
         stdin=b"l\n", stdout=SJIS_BS + b"x\n"),
    dict(name="a\\ then an SJIS character", args=[b"1a\\" + SJIS_A + SJIS_BS], stdin=b"l\n",
         stdout=b"l\n" + SJIS_A + SJIS_BS + b"\n"),
    dict(name="a alone is still an error", args=["-e", "a"], status=1,
         stderr=expr_error(1, 1, b"Extra characters after command")),
    dict(name="= with two addresses", args=["-n", "2,3="], stdin=NUMBERS, stdout=b"2\n3\n"),
    dict(name="a and i with two addresses", args=["2,3a +\n2,3i -"], stdin=LINES3,
         stdout=b"a\n-\nb\n+\n-\nc\n+\n"),
    dict(name="r with two addresses", args=["1,2r f"], files={"f": b"F\n"}, stdin=LINES3,
         stdout=b"a\nF\nb\nF\nc\n"),
    dict(name="q still takes one address", args=["1,2q"], status=1,
         stderr=expr_error(1, 4, b"Command only uses one address")),

    # q and Q with an exit status.
    dict(name="q with a status", args=["2q5"], stdin=LINES3, stdout=b"a\nb\n", status=5),
    dict(name="q with a blank before the status", args=["2q 7"], stdin=LINES3,
         stdout=b"a\nb\n", status=7),
    dict(name="Q stops without printing", args=["2Q"], stdin=LINES3, stdout=b"a\n"),
    dict(name="Q with a status drops the append queue", args=["-e", "2a x", "-e", "2Q4"],
         stdin=LINES3, stdout=b"a\n", status=4),
    dict(name="q status holds over a missing input", args=["$q6", "nofile", "-"], stdin=b"a\n",
         stdout=b"a\n", status=6,
         stderr=b"varn: can't read nofile: No such file or directory\n"),

    # F, z, v.
    dict(name="F names the file of the line", args=["F", "f1", "-"], files={"f1": b"x\n"},
         stdin=b"y\n", stdout=b"f1\nx\n-\ny\n"),
    dict(name="F after $ looked ahead still names the line's file", args=["-n", "$!F", "f1", "f2"],
         files={"f1": b"x\n", "f2": b"y\n"}, stdout=b"f1\n"),
    dict(name="F writes a multi-byte file name as it is",
         not_on_windows="wine converts file names through the locale's codeset",
         args=["F", "\u3042.txt"],
         files={"\u3042.txt": b"x\n"}, stdout="\u3042.txt\nx\n".encode()),
    dict(name="z empties the pattern space", args=["z;s/^$/empty/"], stdin=b"abc\n",
         stdout=b"empty\n"),
    dict(name="v does nothing", args=["v;v 4.2;p"], stdin=b"a\n", stdout=b"a\na\n"),

    # T branches when no substitution was made.
    dict(name="T branches without a substitution", args=["s/x/y/;T;s/$/!/"], stdin=b"x\na\n",
         stdout=b"y!\na\n"),
    dict(name="T to a label", args=["s/a/A/;Tno;s/$/+/;b;:no;s/$/-/"], stdin=b"a\nb\n",
         stdout=b"A+\nb-\n"),
    dict(name="T to a missing label", args=["Tnowhere"], stdin=b"a\n", status=4,
         stderr=b"varn: Can't find label for jump to 'nowhere'\n"),
    dict(name="T clears the flag", args=["s/a/A/;T;T;s/$/!/"], stdin=b"a\n", stdout=b"A\n"),

    # W and R.
    dict(name="W writes the first line of the pattern space", args=["-n", "N;W out"],
         stdin=b"a\nb\nc\nd\n", expect_files={"out": b"a\nc\n"}),
    dict(name="W stops at the newline after SJIS characters", args=["-n", "$!N;W out"],
         stdin=SJIS_A + SJIS_BS + b"\n" + SJIS_A + b"\n",
         expect_files={"out": SJIS_A + SJIS_BS + b"\n"}),
    dict(name="R queues one line per run", args=["R other"], files={"other": b"1\n2"},
         stdin=LINES3, stdout=b"a\n1\nb\n2\nc\n"),
    dict(name="two R of one file share its reader", args=["R f\nR f"], files={"f": b"1\n2\n3\n"},
         stdin=b"a\nb\n", stdout=b"a\n1\n2\nb\n3\n"),
    dict(name="R under -z reads NUL-separated lines", args=["-z", "R f"],
         files={"f": b"1\x002"}, stdin=b"a\x00b\x00", stdout=b"a\x001\x00b\x002\x00"),
    dict(name="R of a directory is reported once, status 2", args=["R d\nR d"], dirs=["d"],
         stdin=b"a\nb\n", stdout=b"a\nb\n", status=2,
         stderr=b"varn: can't read d: Is a directory\n"),
    dict(name="R of a missing file adds nothing", args=["R none"], stdin=b"a\n", stdout=b"a\n"),
    dict(name="R keeps SJIS lines whole", args=["R f"], files={"f": SJIS_A + SJIS_BS + b"\n"},
         stdin=b"a\n", stdout=b"a\n" + SJIS_A + SJIS_BS + b"\n"),

    # e and s///e, run through /bin/sh -c.
    dict(name="e command writes before the pattern space", args=["1e echo hi"], stdin=b"a\nb\n",
         stdout=b"hi\na\nb\n"),
    dict(name="i text and e output keep script order", args=["1i top\n1e echo hi"],
         stdin=b"a\n", stdout=b"top\nhi\na\n"),
    dict(name="e runs the pattern space", args=["e"], stdin=b"echo one\necho two\n",
         stdout=b"one\ntwo\n"),
    dict(name="e keeps inner newlines of the output",
         not_on_windows="the command interpreter is cmd.exe, which has no printf",
         args=["e"], stdin=b"printf 'x\\ny\\n'\n",
         stdout=b"x\ny\n"),
    dict(name="s///e runs the new pattern space", args=["s/.*/echo &-/e"], stdin=b"x\n",
         stdout=b"x-\n"),
    dict(name="s///e without a match runs nothing", args=["s/z/echo no/e"], stdin=b"x\n",
         stdout=b"x\n"),
    dict(name="s///e with p prints the output", args=["-n", "s/^/echo /ep"], stdin=b"ok\n",
         stdout=b"ok\n"),
    # Three standard descriptors and one more leave no room for the pipe of the command.
    dict(name="e that cannot start its command ends the run",
         not_on_windows="open_files_limit is a POSIX resource limit",
         args=["1e echo x"],
         stdin=b"a\n", open_files_limit=4, status=4,
         stderr=b"varn: Couldn't run command echo x: Too many open files\n"),
    dict(name="e passes SJIS bytes through",
         not_on_windows="the command interpreter is cmd.exe, which has no printf",
         args=[b"1e printf '%s\\n' " + SJIS_BS],
         stdin=b"a\n",
         stdout=SJIS_BS + b"\na\n"),

    # M: ^ and $ at newlines, \` and \' only at the ends of the pattern space.
    dict(name="s M anchors at each line", args=["N;s/^/>/Mg;s/$/</Mg"], stdin=b"ab\ncd\n",
         stdout=b">ab<\n>cd<\n"),
    dict(name="s without M anchors at the ends only", args=["N;s/^/>/g;s/$/</g"],
         stdin=b"ab\ncd\n", stdout=b">ab\ncd<\n"),
    dict(name="buffer anchors under M", args=["N;s/\\`/[/Mg;s/\\'/]/Mg"], stdin=b"ab\ncd\n",
         stdout=b"[ab\ncd]\n"),
    dict(name="s m is M", args=["N;s/b$/B/m"], stdin=b"ab\ncd\n", stdout=b"aB\ncd\n"),
    dict(name="address M", args=["-n", "$!N;/^b/Mp"], stdin=b"a\nb\n", stdout=b"a\nb\n"),
    dict(name="address without M", args=["-n", "$!N;/^b/p"], stdin=b"a\nb\n", stdout=b""),
    dict(name="address IM and MI", args=["-n", "$!N;/^B/IMp;/^B/MIp"], stdin=b"a\nb\n",
         stdout=b"a\nb\na\nb\n"),
    dict(name="M around SJIS characters", args=[b"N;s/^/>/Mg;s/$/</Mg"],
         stdin=SJIS_BS + b"\n" + SJIS_A + b"\n",
         stdout=b">" + SJIS_BS + b"<\n>" + SJIS_A + b"<\n"),

    # --sandbox: refused at compile time, before any file is opened, also for chunks before it.
    dict(name="--sandbox after the -e that names a w file", args=["-e", "w out", "--sandbox"],
         stdin=b"a\n", status=1, expect_files={"out": None},
         stderr=expr_error(1, 1, SANDBOX)),
    dict(name="--sandbox leaves the other commands alone", args=["--sandbox", "s/a/b/g;1p"],
         stdin=b"aa\n", stdout=b"bb\nbb\n"),
    dict(name="--sandbox as the argument of -f is a file name", args=["-f", "--sandbox"],
         files={"--sandbox": b"w out\n"}, stdin=b"a\n", stdout=b"a\n",
         expect_files={"out": b"a\n"}),
] + [
    dict(name="--sandbox refuses " + script, args=["--sandbox", script], stdin=b"a\n", status=1,
         stderr=expr_error(1, char, SANDBOX))
    for script, char in [("r f", 1), ("R f", 1), ("w f", 1), ("W f", 1), ("e", 1),
                         ("1e echo x", 2), ("s/a/b/e", 7), ("s/a/b/gw f", 8)]
] + [
    # --debug: the program in canonical form, then each cycle.
    dict(name="--debug traces each cycle", args=["--debug", "-n", "/a/{s/a/X/p}", "in"],
         files={"in": b"a\nb\n"},
         stdout=b"PROGRAM:\n  /a/{\n    s/a/X/p\n  }\n"
                b"INPUT:   'in' line 1\nPATTERN: a\nCOMMAND: /a/{\nPATTERN: a\n"
                b"COMMAND: s/a/X/p\nX\nPATTERN: X\nCOMMAND: }\nPATTERN: X\nEND-OF-CYCLE:\n"
                b"INPUT:   'in' line 2\nPATTERN: b\nEND-OF-CYCLE:\n"),
    dict(name="--debug writes the program in canonical form", args=[
        "--debug", "1~3,+2!y/a\\/b/x|y/\n\\%x%IM,~4c\\\nfoo\\\nbar\n$q5\nT lbl\n:lbl\nR f\n"
        "s|a\\|b|x\\\ny|2gw out"],
         stdout=b"PROGRAM:\n  1~3,+2!y/\\/ab/|xy/\n  \\%x%IM,~4c\\\nfoo\\\nbar\n  $q5\n  T lbl\n"
                b"  :lbl\n  R f\n  s|a\\|b|x\\\ny|g2w out\n",
         expect_files={"out": b""}),
    # The first test at line 4 reduces the start to 4 mod 3 = 1 inside the program.
    dict(name="--debug shows first~step as written after the first line is reached",
         args=["--debug", "-n", "4~3p"], stdin=b"1\n2\n3\n4\n",
         stdout=b"PROGRAM:\n  4~3p\n"
                + b"".join(b"INPUT:   '-' line %d\nPATTERN: %d\nEND-OF-CYCLE:\n" % (n, n)
                           for n in (1, 2, 3))
                + b"INPUT:   '-' line 4\nPATTERN: 4\nCOMMAND: 4~3p\n4\nPATTERN: 4\n"
                  b"END-OF-CYCLE:\n"),
    dict(name="--debug shows SJIS text as it is", args=["--debug", "-n", b"s/" + SJIS_BS + b"/X/"],
         stdin=SJIS_A + SJIS_BS + b"\n",
         stdout=b"PROGRAM:\n  s/" + SJIS_BS + b"/X/\nINPUT:   '-' line 1\nPATTERN: " + SJIS_A +
                SJIS_BS + b"\nCOMMAND: s/" + SJIS_BS + b"/X/\nPATTERN: " + SJIS_A +
                b"X\nEND-OF-CYCLE:\n"),
    dict(name="--debug shows a newline in the pattern space as \\n", args=["--debug", "$!N"],
         stdin=b"a\nb\n",
         stdout=b"PROGRAM:\n  $!N\nINPUT:   '-' line 1\nPATTERN: a\nCOMMAND: $!N\n"
                b"PATTERN: a\\nb\nEND-OF-CYCLE:\na\nb\n"),
]+[
    # --posix: every form above is what the DOS program made of it again.
    dict(name="--posix: 0,/re/ never opens", args=["--posix", "-n", "0,/1/p"], stdin=b"1\n2\n",
         stdout=b""),
] + [
    dict(name="--posix refuses " + script, args=["--posix", script], stdin=b"a\n", status=1,
         stderr=expr_error(1, char, message))
    for script, char, message in [
        ("{p}", 3, b"Extra characters after command"),
        ("p#x", 2, b"Extra characters after command"),
        ("1,2=", 4, b"Command only uses one address"),
        ("1,2r f", 4, b"Command only uses one address"),
        ("1a foo", 4, b"Extra characters after command"),
        ("1a\\foo", 4, b"Extra characters after command"),
        ("2q5", 3, b"Extra characters after command"),
        ("F", 1, b"Unknown command: ``F''"),
        ("e", 1, b"Unknown command: ``e''"),
        ("s/a/b/M", 7, b"Unknown option to 's'"),
        ("s/a/b/e", 7, b"Unknown option to 's'"),
        ("/a/Mp", 4, b"Unknown command: ``M''"),
        ("1,+2p", 3, b"Unexpected ','"),
    ]
]
