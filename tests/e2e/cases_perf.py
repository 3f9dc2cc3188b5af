"""The executor's fast paths seen from outside: standard output's buffer on a character device,
and the lines a one-command script passes without running it (they must leave exactly as the
cycle would write them)."""

CASES = [
    # A character device that is not a terminal gets the 64 KiB buffer: a 10000-byte line to
    # /dev/full fails only when the output is closed, as it would on a full disk.
    dict(name="line shorter than the buffer to a full device fails at close",
         not_on_windows="/dev/full is a POSIX device that wine writes unbuffered",
         args=["-n", "p"],
         stdin=b"x" * 10000 + b"\n", stdout_path="/dev/full", status=4,
         stderr=b"varn: Couldn't close {standard output}\n"),
]

# Many lines over several 64 KiB read blocks: every 7th holds the key, and line i is "line i".
BIG_LINES = [b"line %d%s" % (i, b" ab" if i % 7 == 3 else b"") for i in range(30000)]
BIG = b"\n".join(BIG_LINES) + b"\n"


def lines_out(lines):
    return b"".join(line + b"\n" for line in lines)


CASES += [
    dict(name="delete over many blocks", args=["/ab/d"], stdin=BIG,
         stdout=lines_out(l for l in BIG_LINES if not l.endswith(b" ab"))),
    dict(name="select over many blocks", args=["-n", "/ab/p"], stdin=BIG,
         stdout=lines_out(l for l in BIG_LINES if l.endswith(b" ab"))),
    dict(name="substitute over many blocks", args=["s/ab/X/"], stdin=BIG,
         stdout=lines_out(l.replace(b" ab", b" X") for l in BIG_LINES)),
    # A one-byte key and a one-byte replacement.
    dict(name="one-byte substitute over many blocks", args=["s/9/Z/g"], stdin=BIG,
         stdout=lines_out(l.replace(b"9", b"Z") for l in BIG_LINES)),
    # Only the substituted lines reach the w file; the last line has no newline, and neither
    # stream gets one after it.
    dict(name="substitute with w file", args=["s/ab/X/w out"], stdin=b"1\n2\nab\n3\nab",
         stdout=b"1\n2\nX\n3\nX", expect_files={"out": b"X\nX"}),
    # The address sees a line up to its first NUL.
    dict(name="key after a NUL", args=["/ab/d"], stdin=b"1\nx\0ab\nab\n2\n", stdout=b"1\nx\0ab\n2\n"),
    # The first file ends without a newline, which the next file supplies.
    dict(name="delete over two files", args=["/ab/d", "f1", "f2"],
         files={"f1": b"a\nb", "f2": b"ab\nc\nab\nd"}, stdout=b"a\nb\nc\nd"),
    # Shift_JIS (the default): in 82 61 the 'a' is the second byte of a character, so "ab" there is
    # no match; in 82 61 61 62 the second 'a' begins one.
    dict(name="key inside a character is no match", args=["/ab/d"],
         stdin=b"1\n\x82ab\n2\n\x82aab\n3\n", stdout=b"1\n\x82ab\n2\n3\n"),
    # The workers of --jobs pass untouched lines the same way, from the first line of a block on.
    dict(name="key inside a character on 2 threads", args=["-j", "2", "/ab/d"],
         stdin=b"1\n\x82ab\n2\n\x82aab\n3\n", stdout=b"1\n\x82ab\n2\n3\n"),
    dict(name="select on 2 threads", args=["-j", "2", "-n", "/ab/p"], stdin=BIG,
         stdout=lines_out(l for l in BIG_LINES if l.endswith(b" ab"))),
    dict(name="key inside a character, select", args=["-n", "/ab/p"],
         stdin=b"1\n\x82ab\n2\n\x82aab\n3\n", stdout=b"\x82aab\n"),
    dict(name="one-byte substitute skips second bytes", args=["s/a/Z/g"],
         stdin=b"1\n\x82a" + b"a" * 40 + b"\x82a\n", stdout=b"1\n\x82a" + b"Z" * 40 + b"\x82a\n"),
    # A required literal that is not the prefix.
    dict(name="required literal", args=["-n", "/[0-9]*ab/p"], stdin=b"x\n1ab\ny\n12a\n",
         stdout=b"1ab\n"),
    # A folded key is searched in either case (see cases_folded_filter.py); a negated address
    # takes the ordinary cycle.
    dict(name="folded key", args=["/AB/Id"], stdin=b"x\nab\nAb\ny\n", stdout=b"x\ny\n"),
    dict(name="negated address", args=["/ab/!d"], stdin=b"x\nab\ny\n", stdout=b"ab\n"),
]

# s/x/y/g with one byte for another rewrites the pattern space in place; these are the rules the
# search loop follows and that path must keep.
CASES += [
    dict(name="one-byte substitute stops at the first NUL", args=["s/a/Z/g"],
         stdin=b"1\naa\0aa\n", stdout=b"1\nZZ\0aa\n"),
    dict(name="one-byte substitute with p and w flags", args=["-n", "s/a/Z/gpw out"],
         stdin=b"1\nab\nc\n", stdout=b"Zb\n", expect_files={"out": b"Zb\n"}),
    # A lead byte at the end is a character cut off; an 'a' after a lead byte is its second byte.
    dict(name="one-byte substitute at a cut character", args=["s/a/Z/g"],
         stdin=b"1\naa\x82\na\x82a\n", stdout=b"1\nZZ\x82\nZ\x82a\n"),
    dict(name="one-byte substitute sets the flag of t", args=["s/a/Z/g;tx;s/$/!/;:x"],
         stdin=b"a\nb\n", stdout=b"Z\nb!\n"),
    dict(name="one-byte substitute from the second match", args=["s/a/Z/2g"],
         stdin=b"aaa\nbab\n", stdout=b"aZZ\nbab\n"),
]

# Scripts that write every line as it is (or none) pass whole blocks.
CASES += [
    dict(name="empty script over many blocks", args=[""], stdin=BIG + b"tail", stdout=BIG + b"tail"),
    dict(name="-n p over many blocks", args=["-n", "p"], stdin=BIG + b"tail",
         stdout=BIG + b"tail"),
    dict(name="#n and p", args=["#n\np"], stdin=BIG, stdout=BIG),
    dict(name="-n with an empty script writes nothing", args=["-n", ""], stdin=BIG),
    dict(name="p without -n writes each line twice", args=["p"], stdin=b"a\nb\n",
         stdout=b"a\na\nb\nb\n"),
    dict(name="-n p on 2 threads", args=["-j", "2", "-n", "p"], stdin=BIG, stdout=BIG),
]

# A lone y whose table maps one-byte characters to one byte maps whole blocks in one pass.
CASES += [
    dict(name="y over many blocks", args=["y/abn/ban/"], stdin=BIG + b"tail a",
         stdout=(BIG + b"tail a").translate(bytes.maketrans(b"ab", b"ba"))),
    # Shift_JIS: 'a' as the second byte of 82 61 stays; a lead byte that ends its line (82 then
    # the newline) is a character cut off, and the line after it is mapped from its start.
    dict(name="y leaves second bytes and cut characters", args=["y/a/Z/"],
         stdin=b"1\na\x82aa\naa\x82\naa\n", stdout=b"1\nZ\x82aZ\nZZ\x82\nZZ\n"),
    dict(name="y on 3 threads", args=["-j", "3", "y/abn/ban/"], stdin=BIG,
         stdout=BIG.translate(bytes.maketrans(b"ab", b"ba"))),
    # A target of two bytes keeps the line-by-line path.
    dict(name="y to a two-byte character", args=[b"y/a/\x82\xa0/"], stdin=b"1\nab\n",
         stdout=b"1\n\x82\xa0b\n"),
]

# A lone s/x/y/g rewrites whole blocks of lines in one pass, up to a line that holds a NUL.
NUL_TEXT = b"1\n" + b"xa\n" * 5 + b"aa\0aa\n" + b"ab\n" * 3
NUL_OUT = b"1\n" + b"xZ\n" * 5 + b"ZZ\0aa\n" + b"Zb\n" * 3
CASES += [
    dict(name="one-byte substitute over lines with a NUL", args=["s/a/Z/g"], stdin=NUL_TEXT,
         stdout=NUL_OUT),
    dict(name="one-byte substitute over lines with a NUL on 2 threads", args=["-j", "2", "s/a/Z/g"],
         stdin=NUL_TEXT, stdout=NUL_OUT),
    dict(name="s of a newline leaves the lines", args=["s/\\n/Z/g"], stdin=b"a\nb\nc\n",
         stdout=b"a\nb\nc\n"),
]
