"""A one-command script whose expression folds case (the I flag): the lines without the folded
literal pass without the cycle and must leave exactly as the cycle would write them. Letters
match in either case, every other byte only itself, and a multi-byte character only exactly."""

# Lines of 100 bytes up to 65500, then a line whose "ERROR" covers bytes 65533 to 65537: across
# the end of the first 64 KiB read block of a named file.
FILLER = b"x" * 99 + b"\n"
EDGE_IN = FILLER * 655 + b"y" * 33 + b"ERROR 1\n" + FILLER * 3 + b"eRRor 2\n"
EDGE_OUT = FILLER * 655 + b"y" * 33 + b"E 1\n" + FILLER * 3 + b"E 2\n"

# Many lines over several blocks, of lengths that put the keys at every alignment; line i holds
# "error" in one of four spellings when i % 7 == 3.
SPELLINGS = [b"error", b"ERROR", b"Error", b"eRrOr"]
BIG_LINES = [b"line %d%s%s" % (i, b"." * (i % 13),
                               b" " + SPELLINGS[i % 4] if i % 7 == 3 else b"")
             for i in range(30000)]


def lines_out(lines):
    return b"".join(line + b"\n" for line in lines)


BIG = lines_out(BIG_LINES)
BIG_KEYED = [l for l in BIG_LINES if l.lower().endswith(b" error")]
# The lines of BIG with the key replaced: each spelling is five bytes at the end of its line.
BIG_REPLACED = lines_out(l[:-5] + b"E" if l in BIG_KEYED else l for l in BIG_LINES)

CASES = [
    # Letters in both cases; "errr" and "erro" lack a letter.
    dict(name="letters in either case", args=["s/error/E/Ig"],
         stdin=b"1\nERROR and error\nerrr\nan eRrOr\nerro\nErRoR\n",
         stdout=b"1\nE and E\nerrr\nan E\nerro\nE\n"),
    dict(name="upper-case pattern", args=["s/ERROR/E/I"], stdin=b"x\nan error\ny\n",
         stdout=b"x\nan E\ny\n"),
    dict(name="key across a read block", args=["s/error/E/Ig", "in"], files={"in": EDGE_IN},
         stdout=EDGE_OUT),
    dict(name="substitute over many blocks", args=["s/error/E/Ig"], stdin=BIG,
         stdout=BIG_REPLACED),
    dict(name="delete over many blocks", args=["/ERROR/Id"], stdin=BIG,
         stdout=lines_out(l for l in BIG_LINES if l not in BIG_KEYED)),
    dict(name="select over many blocks", args=["-n", "/Error/Ip"], stdin=BIG,
         stdout=lines_out(BIG_KEYED)),
    dict(name="substitute over many blocks on 3 threads", args=["-j", "3", "s/error/E/Ig"],
         stdin=BIG, stdout=BIG_REPLACED),
    # The last line has no newline: the one with the key and the one without keep it so.
    dict(name="last line with the key, no newline", args=["s/error/E/Ig"], stdin=b"a\nb ERROR",
         stdout=b"a\nb E"),
    dict(name="last line without the key, no newline", args=["s/error/E/Ig"],
         stdin=b"ERROR\nb", stdout=b"E\nb"),
    dict(name="select, last line without newline", args=["-n", "/error/Ip"],
         stdin=b"x\nan Error", stdout=b"an Error"),
]

# Bytes that differ from another byte that is no letter only in bit 0x20 are not cases of it:
# '@' and '`', '[' and '{'. Each key is met exactly, in the other case of its letters, and in the
# byte that differs by 0x20.
CASES += [
    dict(name="'@' in the key", args=["s/@rror/X/Ig"], stdin=b"1\n`rror\n@RROR\n2\n`RROR\n",
         stdout=b"1\n`rror\nX\n2\n`RROR\n"),
    dict(name="'`' in the key", args=["s/`rror/X/Ig"], stdin=b"1\n@rror\n`RRoR\n2\n",
         stdout=b"1\n@rror\nX\n2\n"),
    dict(name="'[' in the key", args=["s/x\\[y/Z/Ig"], stdin=b"1\nX{Y\nX[Y\nx[y\n",
         stdout=b"1\nX{Y\nZ\nZ\n"),
    dict(name="'{' in the key", args=["-n", "/x{y/Ip"], stdin=b"1\nX[Y\nX{Y\n2\n",
         stdout=b"X{Y\n"),
]

# Shift_JIS (the default): 82 41 and 82 61 are characters whose second byte looks like 'A' and
# 'a'. A key that begins every match must be met at a character start; 82 61 'A' 'B' holds "AB"
# after the character.
CASES += [
    dict(name="key inside a character", args=["s/ab/X/Ig"],
         stdin=b"1\n\x82AB\n\x82ab\n2\n\x82aAB\n", stdout=b"1\n\x82AB\n\x82ab\n2\n\x82aX\n"),
    dict(name="key inside a character, delete", args=["/AB/Id"],
         stdin=b"1\n\x82Ab\n\x82aaB\n3\n", stdout=b"1\n\x82Ab\n3\n"),
    # A key holding a character: 83 45 is met only as itself, never as 83 65; the letters after
    # it in either case.
    dict(name="character in the key", args=[b"s/\x83\x45rr/X/Ig"],
         stdin=b"1\n\x83\x45RR\n\x83\x65rr\n\x83\x45rR\n", stdout=b"1\nX\n\x83\x65rr\nX\n"),
    # A required literal that is not the prefix, after a character.
    dict(name="required literal after a character", args=["-n", b"/\x82\xa0*ok/Ip"],
         stdin=b"1\n\x82\xa0OK\nnot\n\x82\xa0\x82\xa0oK\n", stdout=b"\x82\xa0OK\n\x82\xa0\x82\xa0oK\n"),
    # Two literals: the line must hold the second one too, also in either case.
    dict(name="two folded literals", args=["-n", "/ERROR.*timeout/Ip"],
         stdin=b"1\nError only\nerror then TIMEOUT\nTimeout then error\nERROR TimeOut\n",
         stdout=b"error then TIMEOUT\nERROR TimeOut\n"),
]

# UTF-8: C3 A9 is e with an acute accent and C3 89 its capital, apart only in bit 0x20 of the
# second byte; a multi-byte character is compared exactly, so they stay apart.
CASES += [
    dict(name="UTF-8 character apart from its capital", args=["--ctype=utf8", "s/\u00e9a/X/Ig"],
         stdin="1\n\u00c9A\n\u00e9A\n\u00e9a\n".encode(), stdout="1\n\u00c9A\nX\nX\n".encode()),
    dict(name="UTF-8 text around the key", args=["--ctype=utf8", "s/error/E/Ig"],
         stdin="\u8868\n\u8868ERROR\u8868\n\u00e9rror\n".encode(),
         stdout="\u8868\n\u8868E\u8868\n\u00e9rror\n".encode()),
]
