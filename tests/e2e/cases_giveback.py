"""A loop over one character giving its run back to what follows it (the exits are found by the
byte that follows, never inside a multi-byte character), and addresses, which stop at the first
match: the results must be those of trying every position."""

# A long line with many commas: the first group ends at the last one.
COMMAS = b",".join(b"field%d" % i for i in range(700))
HEAD, TAIL = COMMAS.rsplit(b",", 1)

CASES = [
    dict(name="swap at the last comma of a long line", args=[r"s/^\(.*\),\(.*\)$/\2,\1/"],
         stdin=COMMAS + b"\n", stdout=TAIL + b"," + HEAD + b"\n"),
    dict(name="no comma leaves the line", args=[r"s/^\(.*\),\(.*\)$/\2,\1/"],
         stdin=b"x" * 3000 + b"\n", stdout=b"x" * 3000 + b"\n"),
    # In Shift_JIS the second byte of 表 (95 5C) is a backslash: no exit there.
    dict(name="sjis: a trailing backslash byte is no exit",
         args=["--ctype=sjis", r"s/^\(.*\)\\/[\1]/"],
         stdin=b"a\x95\x5cb\n", stdout=b"a\x95\x5cb\n"),
    dict(name="sjis: the backslash after the character is",
         args=["--ctype=sjis", r"s/^\(.*\)\\/[\1]/"],
         stdin=b"a\x95\x5c\\b\n", stdout=b"[a\x95\x5c]b\n"),
    dict(name="utf8: a literal after a three-byte character",
         args=["--ctype=utf8", r"s/^\(.*\),/[\1]/"],
         stdin=b"x\xe8\xa1\xa8,y,\xe8\xa1\xa8\n", stdout=b"[x\xe8\xa1\xa8,y]\xe8\xa1\xa8\n"),
    # Under I both cases of the letter are exits; the last one, of either case, wins.
    dict(name="icase: the last letter of either case", args=[r"s/\(.*\)A/[\1]/I"],
         stdin=b"b" * 300 + b"A" + b"b" * 20 + b"a" + b"b" * 10 + b"\n",
         stdout=b"[" + b"b" * 300 + b"A" + b"b" * 20 + b"]" + b"b" * 10 + b"\n"),
    # M: "$" also matches before each newline of the pattern space.
    dict(name="multiline: the last line end before a newline", args=["N;N;s/a.*$/X/M"],
         stdin=b"ab\ncd\nef\n", stdout=b"X\ncd\nef\n"),
    dict(name="uniq idiom", args=[r"$!N;/^\(.*\)\n\1$/!P;D"],
         stdin=b"a\na\nab\nab\nb\nab\n\n\n", stdout=b"a\nab\nb\nab\n\n"),
    dict(name="address: a match anywhere selects the line", args=["-n", "/ERROR.*timeout/p"],
         stdin=b"ERROR x timeout y timeout\nERROR nothing\ntimeout ERROR\nERRORtimeout\n",
         stdout=b"ERROR x timeout y timeout\nERRORtimeout\n"),
    dict(name="address: negated", args=[r"/^\(.*\),.*x$/!d"],
         stdin=b"a,b,x\nabx\n,x\n", stdout=b"a,b,x\n,x\n"),
]
