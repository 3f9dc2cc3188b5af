#!/usr/bin/env python3
"""Deterministic benchmark corpus for varn: an ASCII log, a Shift_JIS text and the same text in UTF-8.

Usage: bench/make_corpus.py [--scale S] [--seed N] [OUTDIR]   (OUTDIR defaults to build/bench-corpus)

Writes OUTDIR/log.txt (about 100 MB at scale 1), OUTDIR/sjis.txt (about 30 MB), OUTDIR/utf8.txt (the
same lines as sjis.txt, encoded in UTF-8) and OUTDIR/corpus.json (sizes, line counts, seed, scale).
The same seed and scale give the same bytes on the same Python version. Used by bench/run_bench.py.
"""

import argparse
import json
import os
import random
import sys
import time

LOG_BYTES = 100 * 1000 * 1000
SJIS_BYTES = 30 * 1000 * 1000
CHUNK_BYTES = 1 << 20  # text is collected and written in blocks of about 1 MiB

# --- The ASCII log --------------------------------------------------------------------------------

# Lower-case words. The list holds the words the workloads look for ("connection", "error", "in",
# "index", "timeout", words with x, a, b, c) beside ordinary filler.
LOG_WORDS = (
    "connection closed opened reset pool request response server client session user query cache "
    "index indexes reindex in inline login join main chain domain input internal "
    "error errors retry retries timeout failed failure ok done started stopped ready waiting "
    "proxy max min box next context syntax exit exec fixed flux mixed tax "
    "alpha beta gamma delta about above back basic cab cabinet abc table label object "
    "read write flush sync commit rollback lock unlock queue worker thread task job batch "
    "the a of to for from with on at by after before while because then and or not"
).split()
# Words in other cases, for the case-folding workload.
LOG_CASED_WORDS = "Error ERROR eRRor Errors Connection Index Timeout OK Done".split()
LOG_KEYS = "host port user id pid tid code status elapsed bytes rows shard region attempt".split()
LOG_HOSTS = ["db%d" % i for i in range(12)] + ["cache%d" % i for i in range(6)] + ["api", "edge"]
LOG_CLAUSES = [
    ", retry in 30 ms",
    ", connection reset by peer",
    ", index rebuilt",
    ", cache miss",
    ", falling back to replica",
    ", waiting for lock",
    ", queue depth %d",
    ", took %d ms",
]
# Level mix: mostly INFO, with DEBUG, WARN and ERROR lines; about 40% of the ERROR lines mention a
# timeout after the level.
LOG_LEVELS = ["INFO"] * 70 + ["DEBUG"] * 15 + ["WARN"] * 8 + ["ERROR"] * 7


def log_token(rng):
    """One token of a log message: a word, a number, a key=value pair or a comma clause."""
    r = rng.random()
    if r < 0.55:
        return rng.choice(LOG_WORDS)
    if r < 0.60:
        return rng.choice(LOG_CASED_WORDS)
    if r < 0.72:
        return str(rng.randrange(100000))
    if r < 0.92:
        key = rng.choice(LOG_KEYS)
        if key == "host":
            return "host=" + rng.choice(LOG_HOSTS)
        return "%s=%d" % (key, rng.randrange(65536))
    clause = rng.choice(LOG_CLAUSES)
    return clause % rng.randrange(1000) if "%d" in clause else clause


def log_line(rng, clock, target):
    """One log line of about `target` bytes (without its newline)."""
    seconds, millis = divmod(clock, 1000)
    minutes, sec = divmod(seconds, 60)
    hours, minute = divmod(minutes, 60)
    day, hour = divmod(hours, 24)
    level = rng.choice(LOG_LEVELS)
    parts = ["2026-%02d-%02d %02d:%02d:%02d.%03d %-5s [worker-%d]"
             % (1 + day // 28 % 12, 1 + day % 28, hour, minute, sec, millis, level,
                rng.randrange(32))]
    if level == "ERROR" and rng.random() < 0.4:
        parts.append("request timeout after %d ms" % rng.randrange(100, 30000))
    length = len(parts[0])
    while length < target:
        token = log_token(rng)
        if token[0] == "," and len(parts) > 1:
            parts[-1] += token  # a comma clause closes the word before it
        else:
            parts.append(token.lstrip(", "))
        length += len(token) + 1
    return " ".join(parts)


def write_log(path, size, rng):
    """Writes about `size` bytes of log lines; returns (bytes, lines, long lines)."""
    written = lines = long_lines = 0
    clock = 0
    with open(path, "wb") as out:
        while written < size:
            chunk = []
            chunk_len = 0
            while chunk_len < CHUNK_BYTES and written + chunk_len < size:
                clock += rng.randrange(1, 40)
                if rng.random() < 1 / 4000:
                    # A line of 10-100 KB: a long run of the usual tokens.
                    line = log_line(rng, clock, rng.randrange(10000, 100000))
                    long_lines += 1
                else:
                    line = log_line(rng, clock, rng.randrange(40, 170))
                chunk.append(line)
                chunk_len += len(line) + 1
                lines += 1
            data = ("\n".join(chunk) + "\n").encode("ascii")
            out.write(data)
            written += len(data)
    return written, lines, long_lines


# --- The Japanese texts ---------------------------------------------------------------------------


def sjis_trail_chars(trail):
    """The two-byte Shift_JIS characters (JIS X 0208, kanji and kana rows) whose second byte is
    `trail`. Row 0x81 (symbols) is left out because its code points differ between decoders."""
    found = []
    for lead in list(range(0x82, 0xA0)) + list(range(0xE0, 0xEB)):
        try:
            found.append(bytes([lead, trail]).decode("shift_jis"))
        except UnicodeDecodeError:
            pass
    return found


HIRAGANA = [chr(c) for c in range(0x3041, 0x3094)]
KATAKANA = [chr(c) for c in range(0x30A1, 0x30F7)]
HALF_KANA = [chr(c) for c in range(0xFF61, 0xFFA0)]  # one byte each in Shift_JIS (0xA1-0xDF)
COMMON_KANJI = list("日本語文字列表示処理検索置換行番号時間接続失敗成功設定変更保存読込書出力入力"
                    "東京大阪名古屋会社員電話住所氏名年月週曜午前後今回次")
TRAIL_5C = sjis_trail_chars(0x5C)  # ソ 十 表 能 予 ...: second byte is ASCII backslash
TRAIL_5B = sjis_trail_chars(0x5B)  # 票 ...: second byte is '['
TRAIL_7C = sjis_trail_chars(0x7C)  # ポ ...: second byte is '|'
TRAIL_95 = sjis_trail_chars(0x95)  # second byte is 0x95, the first byte of 表
PUNCT = list("、。「」（）・") + ["ー"]  # ー is 0x81 0x5B


def jp_vocabulary(rng):
    """A fixed vocabulary of short Japanese words mixing the character pools."""
    pools = [
        (COMMON_KANJI, 30), (TRAIL_5C, 14), (TRAIL_5B, 8), (TRAIL_7C, 8), (TRAIL_95, 6),
        (HIRAGANA, 18), (KATAKANA, 10), (HALF_KANA, 6),
    ]
    weighted = [pool for pool, weight in pools for _ in range(weight)]
    words = []
    for _ in range(3000):
        pool = rng.choice(weighted)
        words.append("".join(rng.choice(pool) for _ in range(rng.randrange(1, 5))))
    words += ["表", "表示", "表計算", "一覧表", "予定表", "表", "票"] * 40
    return words


ASCII_WORDS = "file data index path dir test ok ng id no name value 2026 10 255 C: x y".split()


def jp_path(rng):
    """A DOS path whose components end in a two-byte character just before the backslash."""
    components = []
    for _ in range(rng.randrange(2, 6)):
        head = "".join(rng.choice(COMMON_KANJI + KATAKANA) for _ in range(rng.randrange(0, 3)))
        tail = rng.choice(TRAIL_5C + TRAIL_95 + TRAIL_7C + TRAIL_5B)
        components.append(head + tail)
    return "C:\\" + "\\".join(components) + "\\" + rng.choice(["file.txt", "表.csv", "data"])


def jp_line(rng, words, target):
    """One line of about `target` characters of Japanese text, ASCII and paths."""
    parts = []
    length = 0
    while length < target:
        r = rng.random()
        if r < 0.70:
            token = rng.choice(words)
        elif r < 0.80:
            token = rng.choice(PUNCT)
        elif r < 0.92:
            token = rng.choice(ASCII_WORDS) + " "
        else:
            token = jp_path(rng) + " "
        parts.append(token)
        length += len(token)
    return "".join(parts)


def write_japanese(sjis_path, utf8_path, size, rng):
    """Writes about `size` bytes of Shift_JIS lines and the same lines in UTF-8; returns
    (Shift_JIS bytes, UTF-8 bytes, lines)."""
    words = jp_vocabulary(rng)
    sjis_written = utf8_written = lines = 0
    with open(sjis_path, "wb") as sjis_out, open(utf8_path, "wb") as utf8_out:
        while sjis_written < size:
            chunk = []
            chunk_len = 0
            while chunk_len < CHUNK_BYTES // 2 and sjis_written + 2 * chunk_len < size:
                target = rng.randrange(5000, 20000) if rng.random() < 1 / 3000 \
                    else rng.randrange(10, 80)
                line = jp_line(rng, words, target)
                chunk.append(line)
                chunk_len += len(line) + 1
                lines += 1
            text = "\n".join(chunk) + "\n"
            data = text.encode("shift_jis")
            sjis_out.write(data)
            sjis_written += len(data)
            data = text.encode("utf-8")
            utf8_out.write(data)
            utf8_written += len(data)
    return sjis_written, utf8_written, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir", nargs="?", default="build/bench-corpus")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="size factor (1.0: 100 MB log, 30 MB Shift_JIS)")
    parser.add_argument("--seed", type=int, default=20261222)
    args = parser.parse_args()
    if args.scale <= 0:
        parser.error("--scale must be positive")
    os.makedirs(args.outdir, exist_ok=True)
    started = time.monotonic()

    log_path = os.path.join(args.outdir, "log.txt")
    log_bytes, log_lines, long_lines = write_log(
        log_path, int(LOG_BYTES * args.scale), random.Random(args.seed))
    sjis_path = os.path.join(args.outdir, "sjis.txt")
    utf8_path = os.path.join(args.outdir, "utf8.txt")
    sjis_bytes, utf8_bytes, jp_lines = write_japanese(
        sjis_path, utf8_path, int(SJIS_BYTES * args.scale), random.Random(args.seed + 1))

    meta = {
        "seed": args.seed,
        "scale": args.scale,
        "python": sys.version.split()[0],
        "files": {
            "log": {"name": "log.txt", "bytes": log_bytes, "lines": log_lines,
                    "long_lines": long_lines, "encoding": "ascii"},
            "sjis": {"name": "sjis.txt", "bytes": sjis_bytes, "lines": jp_lines,
                     "encoding": "shift_jis"},
            "utf8": {"name": "utf8.txt", "bytes": utf8_bytes, "lines": jp_lines,
                     "encoding": "utf-8"},
        },
    }
    with open(os.path.join(args.outdir, "corpus.json"), "w") as out:
        json.dump(meta, out, indent=2)
        out.write("\n")
    for key, info in meta["files"].items():
        print("%-5s %-9s %11d bytes %9d lines" % (key, info["name"], info["bytes"], info["lines"]))
    print("written to %s in %.1f s" % (args.outdir, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
