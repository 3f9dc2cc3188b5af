#!/usr/bin/env python3
"""Times varn side by side with the tools users would pick instead, on the corpus of make_corpus.py.

Usage: bench/run_bench.py --varn PATH [--corpus DIR] [--runs N] [--only PATTERN] [--jobs N] [--list]

For each workload the runner first runs every tool once and compares the sha256 of its output with
varn's; a peer whose bytes differ (or whose exit status is wrong) is reported and not timed. Then it
runs the tools N times, alternating them (the order rotates each round), and prints the median and
minimum wall time with the ratios to cat, to the C line-copy floor (bench/floor_copy.c) and to varn,
plus varn's peak resident memory, and varn -j N (the -j columns: its time, its speed-up over one
thread and its peak memory per thread; a script that is not line-local runs on one thread there
too). Output goes to a regular file on tmpfs, truncated before each run, so no tool can tell that
its output is thrown away. Every tool runs under LC_ALL=C.
"""

import argparse
import hashlib
import json
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# One character of UTF-8 text for mawk, which counts bytes: an ASCII byte or a lead byte with its
# continuation bytes. This mawk has no interval expressions, so a run of 30 characters is written
# out as 30 copies.
UTF8_CHAR = r"([\001-\177]|[\300-\337][\200-\277]|[\340-\357][\200-\277][\200-\277]" \
            r"|[\360-\367][\200-\277][\200-\277][\200-\277])"
MAWK_FIRST_30 = "{ if (match($0, /^%s/)) $0 = substr($0, 1, RLENGTH) } 1" % (UTF8_CHAR * 30)
THIRTY_DOTS = "." * 30
PERL_SJIS = ["perl", "-Mutf8", "-Mopen=:std,:encoding(cp932)"]
ICONV_IN = "iconv -f CP932 -t UTF-8 {in} | "
ICONV_OUT = " | iconv -f UTF-8 -t CP932"


class Workload:
    """One job: varn's arguments and the peer commands that write the same bytes.

    A peer command is a list (an argument vector) or a string (run by sh -c); "{in}" stands for the
    input file's path, which is also every tool's standard input. `statuses` maps a peer name to
    the exit statuses it may return besides 0 (grep returns 1 when it selects nothing)."""

    def __init__(self, key, corpus, varn_args, peers, statuses=None, kind="line"):
        self.key = key
        self.corpus = corpus
        self.varn_args = varn_args
        self.peers = peers
        self.statuses = statuses or {}
        self.kind = kind  # "pass" (the output is the input), "line", or "multibyte"


def workloads(range_from, range_to):
    """The workloads; the line range of the range workload is passed in (it shrinks with the
    corpus)."""
    range_script = "%d,%dp" % (range_from, range_to)
    grep_ok = {"grep": {1}, "rg": {1}}
    return [
        # --- Pass-through: the output is the input. ----------------------------------------------
        Workload("empty", "log", [""], [
            ("perl", ["perl", "-pe", "", "{in}"]),
            ("mawk", ["mawk", "1", "{in}"]),
            ("grep", ["grep", "", "{in}"]),
        ], grep_ok, kind="pass"),
        Workload("print", "log", ["-n", "p"], [
            ("perl", ["perl", "-ne", "print", "{in}"]),
            ("mawk", ["mawk", "{ print }", "{in}"]),
            ("grep", ["grep", "", "{in}"]),
        ], grep_ok, kind="pass"),
        # --- Substitutions. -----------------------------------------------------------------------
        Workload("s-x-y", "log", ["s/x/y/g"], [
            ("perl", ["perl", "-pe", "s/x/y/g", "{in}"]),
            ("mawk", ["mawk", '{ gsub(/x/, "y") } 1', "{in}"]),
            ("tr", ["tr", "x", "y"]),
            ("rg", ["rg", "--no-config", "-N", "--passthru", "x", "-r", "y", "{in}"]),
        ]),
        Workload("s-connection", "log", ["s/connection/conn/g"], [
            ("perl", ["perl", "-pe", "s/connection/conn/g", "{in}"]),
            ("mawk", ["mawk", '{ gsub(/connection/, "conn") } 1', "{in}"]),
            ("rg", ["rg", "--no-config", "-N", "--passthru", "connection", "-r", "conn", "{in}"]),
        ]),
        Workload("s-digits", "log", ["s/[0-9][0-9]*/N/g"], [
            ("perl", ["perl", "-pe", "s/[0-9]+/N/g", "{in}"]),
            ("mawk", ["mawk", '{ gsub(/[0-9]+/, "N") } 1', "{in}"]),
            # tr -s cannot stand in: it would also squeeze runs of N already in the text.
        ]),
        Workload("s-error-I", "log", ["s/error/E/Ig"], [
            ("perl", ["perl", "-pe", "s/error/E/gi", "{in}"]),
            # mawk has no case-insensitive flag; in the C locale the brackets fold the same letters.
            ("mawk", ["mawk", '{ gsub(/[Ee][Rr][Rr][Oo][Rr]/, "E") } 1', "{in}"]),
            ("rg", ["rg", "--no-config", "-N", "-i", "--passthru", "error", "-r", "E", "{in}"]),
        ]),
        Workload("s-swap-words", "log", [r"s/\([a-z]*\) \([a-z]*\)/\2 \1/"], [
            # At the leftmost start the first group can only take the letters up to the space and
            # the second is greedy, so Perl's first match is the longest one too.
            ("perl", ["perl", "-pe", "s/([a-z]*) ([a-z]*)/$2 $1/", "{in}"]),
            # mawk has no back-references: the match holds exactly one space, split there.
            ("mawk", ["mawk", "{ if (match($0, /[a-z]* [a-z]*/)) { m = substr($0, RSTART, RLENGTH);"
                      " i = index(m, \" \"); $0 = substr($0, 1, RSTART - 1) substr(m, i + 1) \" \""
                      " substr(m, 1, i - 1) substr($0, RSTART + RLENGTH) } } 1", "{in}"]),
        ]),
        Workload("s-swap-comma", "log", [r"s/^\(.*\),\(.*\)$/\2,\1/"], [
            # The longest first group ends at the last comma; Perl's greedy .* backtracks to it.
            ("perl", ["perl", "-pe", "s/^(.*),(.*)$/$2,$1/", "{in}"]),
            # The leftmost match of ,[^,]*$ is the last comma.
            ("mawk", ["mawk", 'match($0, /,[^,]*$/) { $0 = substr($0, RSTART + 1) ","'
                      ' substr($0, 1, RSTART - 1) } 1', "{in}"]),
        ]),
        Workload("s-alternation", "log", ["-r", "s/in|index/X/g"], [
            # The longest alternative wins where both match; Perl takes the first that matches,
            # so the longer one is written first.
            ("perl", ["perl", "-pe", "s/index|in/X/g", "{in}"]),
            ("mawk", ["mawk", '{ gsub(/in|index/, "X") } 1', "{in}"]),
        ]),
        # --- Selecting lines. ---------------------------------------------------------------------
        Workload("grep-error-timeout", "log", ["-n", "/ERROR.*timeout/p"], [
            ("grep", ["grep", "ERROR.*timeout", "{in}"]),
            ("rg", ["rg", "--no-config", "-N", "ERROR.*timeout", "{in}"]),
            ("perl", ["perl", "-ne", "print if /ERROR.*timeout/", "{in}"]),
            ("mawk", ["mawk", "/ERROR.*timeout/", "{in}"]),
        ], grep_ok),
        Workload("delete-warn", "log", ["/WARN/d"], [
            ("grep", ["grep", "-v", "WARN", "{in}"]),
            ("rg", ["rg", "--no-config", "-N", "-v", "WARN", "{in}"]),
            ("perl", ["perl", "-ne", "print unless /WARN/", "{in}"]),
            ("mawk", ["mawk", "!/WARN/", "{in}"]),
        ], grep_ok),
        Workload("y-abc", "log", ["y/abc/xyz/"], [
            ("tr", ["tr", "abc", "xyz"]),
            ("perl", ["perl", "-pe", "tr/abc/xyz/", "{in}"]),
            # One pass per letter is exact: no replacement letter is a later source letter.
            ("mawk", ["mawk", '{ gsub(/a/, "x"); gsub(/b/, "y"); gsub(/c/, "z") } 1', "{in}"]),
        ]),
        Workload("range", "log", ["-n", range_script], [
            ("perl", ["perl", "-ne", "print if $. >= %d && $. <= %d" % (range_from, range_to),
                      "{in}"]),
            ("mawk", ["mawk", "NR >= %d && NR <= %d" % (range_from, range_to), "{in}"]),
            # head stops reading at the end of the range; varn reads on to the end.
            ("head+tail", "head -n %d {in} | tail -n +%d" % (range_to, range_from)),
        ]),
        Workload("last-line", "log", ["-n", "$p"], [
            ("tail", ["tail", "-n", "1", "{in}"]),
            ("perl", ["perl", "-ne", "print if eof", "{in}"]),
            ("mawk", ["mawk", "{ line = $0 } END { if (NR) print line }", "{in}"]),
        ]),
        # --- Several lines in the pattern space. --------------------------------------------------
        Workload("join-pairs", "log", [r"N;s/\n/ /"], [
            # An odd last line is written alone: N finds no next line and the cycle's print follows.
            ("perl", ["perl", "-pe", 'if (!eof) { chomp; $_ .= " " . <> }', "{in}"]),
            ("mawk", ["mawk", 'NR % 2 { held = $0; next } { print held " " $0 }'
                      " END { if (NR % 2) print held }", "{in}"]),
        ]),
        Workload("window", "log", ["$!N;P;D"], [
            # The two-line window writes every line once; the peers keep the previous line the same
            # way (cat, the plain copy, is the baseline of every workload).
            ("perl", ["perl", "-ne", "print $held if defined $held; $held = $_;"
                      " END { print $held if defined $held }", "{in}"]),
            ("mawk", ["mawk", "NR > 1 { print held } { held = $0 } END { if (NR) print held }",
                      "{in}"]),
        ], kind="pass"),
        # The same window as a filter of repeated lines: a line is printed unless the next one
        # equals it, so of each run of equal lines the last is kept; uniq keeps the first, which
        # has the same bytes.
        Workload("uniq-idiom", "log", [r"$!N;/^\(.*\)\n\1$/!P;D"], [
            ("uniq", ["uniq", "{in}"]),
            ("perl", ["perl", "-ne", "print unless defined $p && $_ eq $p; $p = $_", "{in}"]),
            ("mawk", ["mawk", "NR == 1 || $0 != prev { print } { prev = $0 }", "{in}"]),
        ]),
        # --- Multi-byte text. Only peers that keep characters whole are listed: a byte-wise search
        # for 表 (95 5C) in Shift_JIS also matches a character ending in 95 before a backslash, which
        # the corpus holds on purpose, so plain perl, mawk and grep cannot do these jobs. ---------
        Workload("sjis-s-literal", "sjis", ["s/表/票/g"], [
            ("perl-Encode", PERL_SJIS + ["-pe", "s/表/票/g", "{in}"]),
            ("iconv+mawk", ICONV_IN + "mawk '{ gsub(/表/, \"票\") } 1'" + ICONV_OUT),
        ], kind="multibyte"),
        Workload("sjis-first-30", "sjis", [r"s/^\(%s\).*/\1/" % THIRTY_DOTS], [
            ("perl-Encode", PERL_SJIS + ["-pe", "s/^(.{30}).*/$1/", "{in}"]),
            ("iconv+mawk", ICONV_IN + "mawk " + shlex.quote(MAWK_FIRST_30) + ICONV_OUT),
        ], kind="multibyte"),
        # In UTF-8 a byte-wise search for a whole character cannot start inside another one, so the
        # byte-wise peers are exact for the literal; counting characters needs the decoder (perl
        # -CSD) or a regular expression that spells out one character (mawk).
        Workload("utf8-s-literal", "utf8", ["--ctype=utf8", "s/表/票/g"], [
            ("perl-CSD", ["perl", "-CSD", "-Mutf8", "-pe", "s/表/票/g", "{in}"]),
            ("perl-bytes", ["perl", "-pe", "s/表/票/g", "{in}"]),
            ("mawk-bytes", ["mawk", '{ gsub(/表/, "票") } 1', "{in}"]),
            # ripgrep searches UTF-8 (its default) and is correct on a UTF-8 literal.
            ("rg", ["rg", "--no-config", "-N", "--passthru", "表", "-r", "票", "{in}"]),
        ], kind="multibyte"),
        Workload("utf8-first-30", "utf8", ["--ctype=utf8", r"s/^\(%s\).*/\1/" % THIRTY_DOTS], [
            ("perl-CSD", ["perl", "-CSD", "-pe", "s/^(.{30}).*/$1/", "{in}"]),
            ("mawk-utf8", ["mawk", MAWK_FIRST_30, "{in}"]),
        ], kind="multibyte"),
    ]


ENCODINGS = {"log": "ascii", "sjis": "shift_jis", "utf8": "utf-8"}
TIME_PATH = "/usr/bin/time"


def load_corpus(directory):
    """Paths and line counts of the three corpus files, from corpus.json or by counting."""
    meta_path = os.path.join(directory, "corpus.json")
    meta = None
    if os.path.exists(meta_path):
        with open(meta_path) as f:
            meta = json.load(f)
    corpus = {}
    for key in ENCODINGS:
        name = meta["files"][key]["name"] if meta else key + ".txt"
        path = os.path.join(directory, name)
        if not os.path.exists(path):
            sys.exit("run_bench: %s is missing; run bench/make_corpus.py first" % path)
        if meta:
            lines = meta["files"][key]["lines"]
        else:
            with open(path, "rb") as f:
                lines = sum(block.count(b"\n") for block in iter(lambda: f.read(1 << 20), b""))
        corpus[key] = {"path": path, "lines": lines, "bytes": os.path.getsize(path)}
    return corpus, meta


def build_floor(work_dir):
    """Compiles bench/floor_copy.c with cc -O2 and returns the binary's path."""
    out = os.path.join(work_dir, "floor_copy")
    subprocess.run(["cc", "-O2", "-o", out, os.path.join(HERE, "floor_copy.c")], check=True)
    return out


def command_argv(command, path):
    """The argument vector of a peer command with {in} replaced by `path`."""
    if isinstance(command, str):
        return ["/bin/sh", "-c", command.replace("{in}", shlex.quote(path))]
    return [path if word == "{in}" else word for word in command]


def run_once(argv, input_path, sink_path, err_path, env):
    """Runs `argv` with standard input from `input_path` and standard output into `sink_path`
    (truncated first). Returns (wall seconds, exit status, peak RSS in KiB)."""
    args = [a if isinstance(a, bytes) else os.fsencode(a) for a in argv]
    in_fd = os.open(input_path, os.O_RDONLY)
    out_fd = os.open(sink_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    err_fd = os.open(err_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, in_fd, 0), (os.POSIX_SPAWN_DUP2, out_fd, 1),
                   (os.POSIX_SPAWN_DUP2, err_fd, 2)]
        started = time.perf_counter()
        pid = os.posix_spawnp(args[0], args, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - started
    finally:
        os.close(in_fd)
        os.close(out_fd)
        os.close(err_fd)
    return elapsed, os.waitstatus_to_exitcode(status), usage.ru_maxrss


def file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def first_difference(path_a, path_b):
    """The offset of the first byte where the two files differ (or where the shorter one ends)."""
    offset = 0
    with open(path_a, "rb") as a, open(path_b, "rb") as b:
        while True:
            block_a, block_b = a.read(1 << 20), b.read(1 << 20)
            if block_a != block_b:
                n = min(len(block_a), len(block_b))
                i = next((i for i in range(n) if block_a[i] != block_b[i]), n)
                return offset + i
            if not block_a:
                return None
            offset += len(block_a)


def tool_missing(argv):
    return shutil.which(argv[0]) is None


def describe(argv):
    return " ".join(shlex.quote(a if isinstance(a, str) else a.decode("utf-8", "replace"))
                    for a in argv)


def bench_workload(work, corpus, args, env, work_dir, floor_path):
    """Checks and times one workload; returns its result record."""
    info = corpus[work.corpus]
    path = info["path"]
    encoding = ENCODINGS[work.corpus]
    varn_argv = [args.varn] + [a.encode(encoding) for a in work.varn_args] + [path]
    sink = os.path.join(work_dir, "sink.out")
    reference = os.path.join(work_dir, "varn.out")
    err = os.path.join(work_dir, "stderr.txt")
    result = {"workload": work.key, "corpus": work.corpus, "kind": work.kind,
              "varn": describe([os.path.basename(args.varn)] + work.varn_args), "tools": []}

    # The reference run also measures varn's peak memory. GNU time forks from a small process, so
    # its figure is varn's own (wait4 on a child of this Python process would report at least the
    # interpreter's size, since the peak survives exec).
    rss_file = os.path.join(work_dir, "rss.txt")
    if os.access(TIME_PATH, os.X_OK):
        _, status, _ = run_once([TIME_PATH, "-f", "%M", "-o", rss_file] + varn_argv, path,
                                reference, err, env)
        with open(rss_file) as f:
            rss = int(f.read().split()[-1])
        rss_note = "peak RSS %.1f MiB"
    else:
        _, status, rss = run_once(varn_argv, path, reference, err, env)
        rss_note = "peak RSS at most %.1f MiB"
    result["varn_peak_rss_kib"] = rss
    result["rss_note"] = rss_note
    if status != 0:
        with open(err, "rb") as f:
            message = f.read(500).decode("utf-8", "replace").strip()
        result["error"] = "varn exited with status %d: %s" % (status, message)
        return result
    varn_digest = file_digest(reference)
    result["varn_sha256"] = varn_digest
    result["output_bytes"] = os.path.getsize(reference)

    # The tools to time: varn, varn on several threads, the peers whose output matches, and the
    # two baselines. A script that is not line-local runs on one thread under -j too.
    tools = [{"name": "varn", "argv": varn_argv, "role": "varn"}]
    if args.jobs > 1:
        jobs_argv = varn_argv[:1] + ["-j", str(args.jobs)] + varn_argv[1:]
        jobs_tool = {"name": "varn -j%d" % args.jobs, "argv": jobs_argv, "role": "jobs"}
        if os.access(TIME_PATH, os.X_OK):
            _, status, _ = run_once([TIME_PATH, "-f", "%M", "-o", rss_file] + jobs_argv, path,
                                    sink, err, env)
            with open(rss_file) as f:
                result["jobs_peak_rss_kib"] = int(f.read().split()[-1])
        else:
            _, status, result["jobs_peak_rss_kib"] = run_once(jobs_argv, path, sink, err, env)
        if status != 0 or file_digest(sink) != varn_digest:
            jobs_tool["note"] = "output differs from varn (status %d)" % status
            result["tools"].append(jobs_tool)
        else:
            jobs_tool["note"] = "same output"
            tools.append(jobs_tool)
    for name, command in [("cat", ["cat", "{in}"]), ("floor", [floor_path])]:
        tools.append({"name": name, "argv": command_argv(command, path), "role": "baseline"})
    for name, command in work.peers:
        argv = command_argv(command, path)
        tool = {"name": name, "argv": argv, "role": "peer"}
        result["tools"].append(tool)
        if tool_missing(argv):
            tool["note"] = "not installed"
            continue
        _, status, _ = run_once(argv, path, sink, err, env)
        if status != 0 and status not in work.statuses.get(name, ()):
            tool["note"] = "exit status %d" % status
            continue
        if file_digest(sink) != varn_digest:
            tool["note"] = "output differs from varn at byte %s" % first_difference(sink, reference)
            continue
        tool["note"] = "same output"
        tools.append(tool)
    for tool in tools:
        if tool["role"] == "baseline":
            run_once(tool["argv"], path, sink, err, env)  # warm-up, like the peers' check run
            if work.kind == "pass":
                tool["note"] = "same output" if file_digest(sink) == varn_digest \
                    else "output differs from varn"
            else:
                tool["note"] = "baseline"
    result["tools"] = [t for t in tools if t["role"] not in ("peer", "jobs")] + \
        [t for t in tools if t["role"] == "jobs"] + result["tools"]

    # Alternating runs: every round runs each tool once, starting one tool later than the last.
    for tool in tools:
        tool["times"] = []
    for round_index in range(args.runs):
        shift = round_index % len(tools)
        for tool in tools[shift:] + tools[:shift]:
            elapsed, _, _ = run_once(tool["argv"], path, sink, err, env)
            tool["times"].append(elapsed)
    for tool in tools:
        tool["median"] = statistics.median(tool["times"])
        tool["min"] = min(tool["times"])
    return result


def ratio(a, b):
    return "%.2f" % (a / b) if b > 0 else "-"


def cell(text):
    """A markdown table cell: a bar inside it would end the cell."""
    return text.replace("|", "\\|")


def print_tables(results, out, args_jobs=1):
    """The side-by-side table, then one summary line per workload against the targets."""
    out.write("| workload | tool | median s | min s | x cat | x floor | x varn | note |\n")
    out.write("|---|---|---:|---:|---:|---:|---:|---|\n")
    for r in results:
        if "error" in r:
            out.write("| %s | varn | - | - | - | - | - | %s |\n" % (r["workload"], r["error"]))
            continue
        timed = {t["name"]: t for t in r["tools"] if "median" in t}
        base_cat, floor, varn = timed["cat"]["median"], timed["floor"]["median"], \
            timed["varn"]["median"]
        for t in r["tools"]:
            label = cell("`%s`" % r["varn"] if t["name"] == "varn" else t["name"])
            if "median" not in t:
                out.write("| %s | %s | - | - | - | - | - | not timed: %s |\n"
                          % (r["workload"], label, t.get("note", "")))
                continue
            note = t.get("note", "")
            if t["name"] == "varn":
                note = r["rss_note"] % (r["varn_peak_rss_kib"] / 1024)
            out.write("| %s | %s | %.4f | %.4f | %s | %s | %s | %s |\n"
                      % (r["workload"], label, t["median"], t["min"], ratio(t["median"], base_cat),
                         ratio(t["median"], floor), ratio(t["median"], varn), note))
    out.write("\nTargets: varn / fastest matching peer <= 1.0 (multi-byte <= 0.1); pass-through"
              " varn / floor <= 1.5; peak RSS < 16 MiB.\n\n")
    out.write("| workload | varn s | fastest peer | peer s | varn / peer | varn / floor |"
              " peak RSS MiB | -j s | -j speed-up | -j peak RSS MiB per thread |\n"
              "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|\n")
    for r in results:
        if "error" in r:
            continue
        timed = [t for t in r["tools"] if "median" in t]
        varn = next(t for t in timed if t["name"] == "varn")
        floor = next(t for t in timed if t["name"] == "floor")
        peers = [t for t in timed if t["role"] == "peer"]
        best = min(peers, key=lambda t: t["median"]) if peers else None
        jobs = next((t for t in timed if t["role"] == "jobs"), None)
        out.write("| %s | %.4f | %s | %s | %s | %s | %.1f | %s | %s | %s |\n" % (
            r["workload"], varn["median"], cell(best["name"]) if best else "none matched",
            "%.4f" % best["median"] if best else "-",
            ratio(varn["median"], best["median"]) if best else "-",
            ratio(varn["median"], floor["median"]),
            r["varn_peak_rss_kib"] / 1024,
            "%.4f" % jobs["median"] if jobs else "-",
            ratio(varn["median"], jobs["median"]) if jobs else "-",
            "%.1f" % (r["jobs_peak_rss_kib"] / 1024 / args_jobs) if jobs else "-"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--varn", help="the varn binary to measure")
    parser.add_argument("--corpus", default=os.path.join(ROOT, "build", "bench-corpus"))
    parser.add_argument("--runs", type=int, default=5, help="timed runs per tool (default 5)")
    parser.add_argument("--only", help="run only the workloads whose name matches this regex")
    parser.add_argument("--floor", help="a built floor_copy (default: compile bench/floor_copy.c)")
    parser.add_argument("--json", help="also write the results to this file")
    parser.add_argument("--list", action="store_true", help="print the workloads and exit")
    parser.add_argument("--jobs", type=int, default=8,
                        help="also time varn -j N (default 8; 1: not at all)")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    if args.list:
        corpus, meta = None, None
        lines = 0
    else:
        corpus, meta = load_corpus(args.corpus)
        lines = corpus["log"]["lines"]
    # The range workload prints lines 200000 to 400000; a smaller corpus gets the same share of
    # its lines (from about a quarter to a half) so that the range still selects something.
    range_from, range_to = (200000, 400000) if lines >= 400000 or args.list else \
        (max(1, lines // 4), max(1, lines // 2))
    selected = [w for w in workloads(range_from, range_to)
                if not args.only or re.search(args.only, w.key)]
    if not selected:
        sys.exit("run_bench: no workload matches %r" % args.only)
    if args.list:
        for w in selected:
            print("%s (%s): varn %s" % (w.key, w.corpus, describe(w.varn_args)))
            for name, command in w.peers:
                text = describe(command) if isinstance(command, list) else command
                print("    %-12s %s" % (name, text if len(text) < 200 else text[:200] + " ..."))
        return 0
    if not args.varn:
        parser.error("--varn is required")
    args.varn = os.path.abspath(args.varn)

    env = dict(os.environ, LC_ALL="C")
    env.pop("POSIXLY_CORRECT", None)
    shm = "/dev/shm" if os.path.isdir("/dev/shm") else None
    work_dir = tempfile.mkdtemp(prefix="varn-bench-", dir=shm)
    try:
        floor_path = os.path.abspath(args.floor) if args.floor else build_floor(work_dir)
        results = []
        for work in selected:
            print("%s ..." % work.key, file=sys.stderr, flush=True)
            results.append(bench_workload(work, corpus, args, env, work_dir, floor_path))
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)

    print("corpus: %s (scale %s); log %d bytes, %d lines; sjis %d bytes; utf8 %d bytes; %d runs"
          % (args.corpus, meta["scale"] if meta else "?", corpus["log"]["bytes"], lines,
             corpus["sjis"]["bytes"], corpus["utf8"]["bytes"], args.runs))
    print("range workload: lines %d to %d\n" % (range_from, range_to))
    print_tables(results, sys.stdout, args.jobs)
    if args.json:
        for r in results:
            for t in r["tools"]:
                t["argv"] = describe(t["argv"])
        with open(args.json, "w") as f:
            json.dump({"corpus": args.corpus, "runs": args.runs, "results": results}, f, indent=2)
    # Peers that agree with each other but not with varn point at varn, and -j must write what
    # one thread writes: the run fails otherwise.
    differing = [(r["workload"], t["name"]) for r in results for t in r["tools"]
                 if t.get("note", "").startswith("output differs")]
    if differing:
        print("\n%d tools wrote other bytes than varn: %s"
              % (len(differing), ", ".join("%s/%s" % d for d in differing)))
    return 1 if differing or any("error" in r for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
