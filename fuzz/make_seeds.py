#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/, one small file a seed.

Each seed follows its target's input layout (see the opening comment of fuzz/<target>.cpp): a mode
byte first, then the text. Run it again after changing the lists; it rewrites the seed files.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Mode byte of regex_fuzz: ctype | 4 extended | 8 icase | 16 newline | 32 nosub | 64 notbol |
# 128 noteol; then the register byte (count | start character << 4), pattern, NUL, subject.
ASCII, EUC, SJIS, UTF8 = 0, 1, 2, 3
EXT, ICASE, NEWLINE, NOSUB = 4, 8, 16, 32
REGEX = [
    (ASCII, 10, b"abc", b"xxabcxx"),
    (ASCII, 10, b"a*b", b"aaab"),
    (ASCII, 10, b"\\(a*\\)*b", b"aaaaaaaa"),
    (ASCII, 10, b"\\(ab\\|cd\\)\\{2,3\\}", b"abcdab"),
    (ASCII, 10, b"^\\(.*\\)\\1$", b"abcabc"),
    (ASCII, 10, b"[[:alpha:]][[:digit:]]*", b"--x123"),
    (ASCII, 10, b"[^a-z]\\+", b"abc DEF"),
    (ASCII, 10, b"\\<w\\w*\\>", b"a word here"),
    (ASCII, 10, b"\\`a\\|b\\'", b"ab"),
    (ASCII, 10, b"a\\{0,\\}b\\?c", b"aac"),
    (ASCII, 10 | 0x30, b"\\bx", b"ab x"),
    (ASCII | EXT, 10, b"(a|b)+c", b"ababc"),
    (ASCII | EXT, 10, b"x{2,4}?y", b"xxxy"),
    (ASCII | EXT, 10, b"((a)|b)*\\2", b"abaa"),
    (ASCII | EXT, 10, b"a)", b"a)"),
    (ASCII | EXT, 10, b"(^a|b$)", b"ba"),
    (ASCII | ICASE, 10, b"HeLLo", b"say hello"),
    (ASCII | NEWLINE, 10, b"^b.*$", b"a\nb\nc"),
    (ASCII | NOSUB, 10, b"b", b"abc"),
    (ASCII | 64 | 128, 10, b"^a\\|b$", b"ab"),
    (ASCII, 10, b"[z-a]", b"m"),
    (ASCII, 10, b"a\\{3", b"aaa"),
    (ASCII, 10, b"\\(", b""),
    (ASCII, 10, b"[[:nope:]]", b""),
    (ASCII, 10, b"a**", b"aaa"),
    (ASCII, 10, b"\\9", b""),
    (SJIS, 10, b"\x82\xa0*\x82\xa2", b"\x82\xa0\x82\xa0\x82\xa2"),
    (SJIS, 10, b"[\x82\xa0-\x82\xf1]\\+", b"x\x82\xa4\x82\xa6y"),
    (SJIS, 10, b".\\{2\\}", b"\x81\x40a"),
    (EUC, 10, b"[^\xa4\xa2]", b"\xa4\xa2\xa4\xa4"),
    (EUC, 10, b"\xa4\xa2\\|b", b"b\xa4\xa2"),
    (UTF8, 10, b"\xc3\xa9+", b"caf\xc3\xa9"),
    (UTF8 | EXT, 10, b"[\xc3\xa0-\xc3\xbf]{2}", b"\xc3\xa0\xc3\xa9"),
    (UTF8, 10, b".", b"\xe2\x82\xac"),
    (UTF8, 10, b"a.b", b"a\xe2\x82b"),
    (ASCII, 10 | 0x20, b"b*", b"a\x00bb"),
]

# Mode byte of cmdline_fuzz: 1 Shift_JIS lead bytes | 2 dot rules | 4 dot names hidden | 8 sort |
# 16 lower case | 32 response files; then the command line, NUL, a name, NUL, a pattern.
CMDLINE = [
    (0x3e, b"a b  c", b"file.txt", b"*.txt"),
    (0x3e, b"'quoted word' \"double\"", b"FILE.TXT", b"f*.t?t"),
    (0x3e, b"back\\\"slash \\'x", b"a.b.c", b"*.*"),
    (0x3e, b"@resp tail", b"readme", b"read[a-m]e"),
    (0x3e, b"@loop", b"x", b"{x,y}"),
    (0x3e, b"@missing word", b".hidden", b"*"),
    (0x3e, b"Sub/* *.c", b"b.c", b"{a,b}.[ch]"),
    (0x3e, b"{r1,r2,zz} r?", b"r1", b"r[!2]"),
    (0x3e, b"dir/ S*/", b"dir", b"d*"),
    (0x3f, b"\x82\xa0\x5c \"\x83\x5c\"", b"\x83\x5c.txt", b"\x83*"),
    (0x3f, b"\x81'", b"\x81", b"?"),
    (0x00, b"*.c [a-", b"[", b"[a-"),
    (0x02, b"\t\r\n a", b"a.", b"a"),
    (0x3e, b"'unclosed", b"abc", b"a{b,c"),
    (0x3e, b"{,}", b"", b""),
]

# Mode byte of script_fuzz and editor_fuzz: ctype | 4 -r | 8 -n | 16 chunks split at 01 |
# 32 script from a file (script_fuzz) | 64 POSIXLY_CORRECT, 128 two inputs (editor_fuzz).
SCRIPTS = [
    b"p",
    b"#n\np",
    b"s/a/b/g",
    b"s/\\(x\\)\\(y\\)/\\2\\1&/2p",
    b"1,3d;$p",
    b"2~3p;0~4d",
    b"/a/,/b/{s/x/y/;p}",
    b"/re/!b end\ns/^/> /\n:end",
    b":a\nN\n$!ba\ns/\\n/,/g",
    b"y/abc/xyz/",
    b"h;G;x;g;H",
    b"a\\\nappended\ni\\\ninserted\nc\\\nchanged",
    b"1a text\n$i before",
    b"r r1\nw out",
    b"s/a/b/w out2",
    b"l;=;l 5",
    b"n;N;D;P",
    b"t;T x\n:x",
    b"q",
    b"2q 3",
    b"\\,x,p",
    b"s/[[:upper:]]*/\\L&/",
    b"{p\n}\n}",
    b"{p",
    b"b nowhere",
    b"s/a",
    b"y/ab/c/",
    b"k",
    b"/\\(/p",
    b"s/x/\\\ny/",
    b"1~0p",
    b"0,/x/d",
    b"$!N;P;D",
]
INPUTS = [b"a\nb\nc\n", b"xy\nax\nb", b"", b"line one\nline two\nlast without newline",
          b"\x82\xa0\x82\xa2\n\x82\xa0x\n", b"caf\xc3\xa9\n\xc3\xa9\xe2\x82\xac\n"]


# files_fuzz: mode byte (1: POSIXLY_CORRECT), the argument words joined by 01, then NUL and the
# contents of t1, t2, Sub/t3, rsp, rsp2, "-ew victim" and victim (fewer sections: fewer files).
FILES = [
    (0, [b"-n", b"p", b"t1"], [b"a\nb\n"]),
    (0, [b"-i", b"s/a/X/", b"t1", b"t2"], [b"a\nb\n", b"ba\n"]),
    (0, [b"-i.bak", b"-e", b"$d", b"t1", b"Sub/t3"], [b"1\n2\n", b"", b"x\ny"]),
    (0, [b"-ibak/*", b"p", b"t1"], [b"a\n"]),
    (0, [b"-s", b"-n", b"$p", b"t1", b"t2"], [b"a\nb\n", b"c\n"]),
    (0, [b"-n", b"@rsp"], [b"a\n", b"", b"", b"p t1"]),
    (0, [b"-n", b"p", b"@rsp"], [b"a\n", b"b\n", b"", b"t* \"t 2\" @rsp2", b"Sub/*"]),
    (0, [b"-n", b"p", b"@rsp"], [b"v\n", b"", b"", b"*", b"", b"-", b"kept\n"]),
    (0, [b"-i", b"w t1", b"t1"], [b"keep\n"]),
    (0, [b"-e", b"1r rsp\nw /dev/stdout", b"t1"], [b"a\n", b"", b"", b"r\n"]),
    (0, [b"-z", b"-n", b"l", b"t1"], [b"a\0b"]),
    (1, [b"--posix", b"-n", b"$=", b"t1", b"t2"], [b"a\nb", b"c"]),
    (0, [b"--in-place=.orig", b"--separate", b"1i\\\nnew", b"t1", b"t2"], [b"a\n", b"b\n"]),
    (0, [b"-u", b"-E", b"s/(a|b)+/<&>/g", b"t1"], [b"abcab\n"]),
    (0, [b"--jobs=4", b"s/a/b/", b"t1", b"t2"], [b"a\n" * 50, b"ca\n"]),
    (0, [b"-n", b"p", b"@rsp"], [b"a\n", b"", b"", b"x @rsp"]),
]


def write(target, index, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"seed-{index:03d}"), "wb") as f:
        f.write(data)


def main():
    for i, (mode, registers, pattern, subject) in enumerate(REGEX):
        write("regex_fuzz", i, bytes([mode, registers]) + pattern + b"\0" + subject)
    for i, (mode, line, name, pattern) in enumerate(CMDLINE):
        write("cmdline_fuzz", i, bytes([mode]) + line + b"\0" + name + b"\0" + pattern)
    modes = [ASCII, SJIS, UTF8 | 4, EUC | 8, ASCII | 16, ASCII | 32]
    for i, script in enumerate(SCRIPTS):
        write("script_fuzz", i, bytes([modes[i % len(modes)]]) + script)
    chunked = [b"p\x01p", b"s/a/\\\x01b/", b"{\x01p\x01}"]
    for j, script in enumerate(chunked):
        write("script_fuzz", len(SCRIPTS) + j, bytes([16]) + script)
    emodes = [ASCII, SJIS, UTF8 | 4, ASCII | 8, ASCII | 64, ASCII | 128]
    for i, script in enumerate(SCRIPTS + chunked):
        mode = 16 if script in chunked else emodes[i % len(emodes)]
        data = INPUTS[i % len(INPUTS)]
        if mode & 128:
            data = data + b"\0second\nfile"
        write("editor_fuzz", i, bytes([mode]) + script + b"\0" + data)
    for i, (mode, words, sections) in enumerate(FILES):
        tree = b"".join(b"\0" + content for content in sections)
        write("files_fuzz", i, bytes([mode]) + b"\x01".join(words) + tree)


if __name__ == "__main__":
    main()
