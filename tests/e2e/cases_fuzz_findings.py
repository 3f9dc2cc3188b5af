"""End-to-end rows for what the fuzz campaigns found: each row is the smallest form of a finding,
time-bounded by the runner where the fault was slowness. Expected texts are worked out by hand."""

# A response file that names itself first nests 1000 times; its last word runs on into the same
# word of the file around it, so the command line ends with one word of 47,000 bytes holding a
# '[' and some 46,000 backslashes. Its wildcard expansion recursed once per backslash (a crash
# when the stack ran out, and a copy of every shorter prefix kept meanwhile).
RUN_ON_UNIT = b"[" + b"\\" * 40 + b"\xe6" + b"\\" * 6

SIX = b"\xfc\x84\x80\x80\x80\x80"  # the code 0x4000000 in the longest UTF-8 form

CASES = [
    # Interval counts whose product passed 4096 states at one instruction: those instructions went
    # unchecked and the search backtracked over every way to split the passes (minutes).
    dict(name="nested intervals of a star, the match short of the end",
         args=["-E", "s/((a*){290}){9}/X/"], stdin=b"aaaab\n", stdout=b"Xb\n"),
    dict(name="interval of 11111 passes of a star after an empty branch",
         args=["-E", "s/|(a*){11111}/X/"], stdin=b"aaab\n", stdout=b"Xb\n"),
    dict(name="at least 5550 passes of a star", args=["-E", "s/(a*){5550,}/X/"],
         stdin=b"aab\n", stdout=b"Xb\n"),
    dict(name="at least 5550 passes of a star, basic syntax",
         args=["s/\\(a*\\)\\{5550,\\}c/X/"], stdin=b"aacaab\n", stdout=b"Xaab\n"),
    dict(name="self-naming response file ending in a word of backslashes",
         args=["p", "@t1"], files={"t1": b"@t1\t" + RUN_ON_UNIT},
         stderr=b"varn: can't read @t1: No such file or directory\n"
                b"varn: can't read " + RUN_ON_UNIT * 1000 + b": File name too long\n",
         status=2,
         not_on_windows="Windows reports the long name as not found, and the word it cannot "
                        "read has another length there"),
    # --debug prints the program: a character of six bytes (the longest UTF-8 form) as a y
    # character or an s delimiter overran a four-byte buffer (found by files_fuzz at 4d890ae; the
    # sanitizer build shows it). The script is a file: the Windows command line cannot hold
    # such bytes.
    dict(name="--debug prints a y of a six-byte UTF-8 character",
         args=["--ctype=utf8", "--debug", "-n", "-f", "p", "f"],
         files={"p": b"y/" + SIX + b"/b/\n", "f": b"x\n"},
         stdout=b"PROGRAM:\n  y/" + SIX + b"/b/\nINPUT:   'f' line 1\nPATTERN: x\nCOMMAND: y/"
                + SIX + b"/b/\nPATTERN: x\nEND-OF-CYCLE:\n"),
    dict(name="--debug prints an s whose delimiter has six bytes",
         args=["--ctype=utf8", "--debug", "-n", "-f", "p", "f"],
         files={"p": b"s" + SIX + b"x" + SIX + b"y" + SIX + b"\n", "f": b"x\n"},
         stdout=b"PROGRAM:\n  s" + SIX + b"x" + SIX + b"y" + SIX + b"\nINPUT:   'f' line 1\n"
                b"PATTERN: x\nCOMMAND: s" + SIX + b"x" + SIX + b"y" + SIX + b"\nPATTERN: y\n"
                b"END-OF-CYCLE:\n"),
    # A ".*" that a newline follows keeps what it took, since "." matches no newline under M; the
    # newline was taken as required even when an operator made it optional, so the loop never gave
    # back the character the rest needed (found by regex_fuzz against the plain search).
    *[dict(name="M: dot star before an optional newline, " + name, args=args, stdin=b"xabc\n",
           stdout=b"<xabc>\n")
      for name, args in [("\\n?", ["-E", "s/.*\\n?./<&>/M"]), ("\\n*", ["s/x.*\\n*./<&>/M"]),
                         ("\\n\\?", ["s/.*\\n\\?./<&>/M"]),
                         ("\\n{0,1}", ["-E", "s/.*\\n{0,1}./<&>/M"])]],
    dict(name="M: dot star before a required newline still matches across it",
         args=["-E", "N;s/.*\\n./<&>/M"], stdin=b"ab\ncd\n", stdout=b"<ab\nc>d\n"),
]
