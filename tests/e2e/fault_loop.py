#!/usr/bin/env python3
"""Fault loops over the real binary (built with the fault hooks): for each script below, fail the
1st, 2nd, 3rd, ... allocation, then the 1st, 2nd, ... checked write and read, until the run gets
past them all. Every run must either finish with the script's right output, or end with a memory (or
write) message and its status with standard output a prefix of the right output: never a crash,
never a wrong output passed off as success.

A first run with VARN_FAULT_COUNTS counts the allocations and writes of the whole run, which
bounds each loop. Expected outputs are worked out by hand.

Usage: fault_loop.py VARN
"""

import os
import subprocess
import sys
import tempfile

SCRIPTS = [
    # Groups and registers, g, p under -n: "aab" -> "[aa]", "xb" -> "x[]" (a* empty before b).
    dict(name="s with a group, g and p", args=["-n", "s/\\(a*\\)b/[\\1]/gp"],
         stdin=b"aab\nxb\nc\n", stdout=b"[aa]\nx[]\n"),
    # Multi-byte y in UTF8.
    dict(name="y over UTF8", args=["--ctype=UTF8", "y/あい/アイ/"],
         stdin="あいう\n".encode(), stdout="アイう\n".encode()),
    # The fold table of I, a block, the hold space: line 1 is held and deleted, G adds it to 2.
    dict(name="I address, hold and G", args=["/x/I{h;d};G"], stdin=b"aX\nb\n",
         stdout=b"b\naX\n"),
    # Extended syntax through the search plan; the longest alternative wins at each start.
    dict(name="-r alternation with g", args=["-r", "-n", "s/(in|index)+/<&>/gp"],
         stdin=b"index in x\nnone\n", stdout=b"<index> <in> x\n"),
    # A response file: the command line is rebuilt from its words.
    dict(name="response file", args=["@args"], files={"args": b"-n -e p in\n", "in": b"a\n"},
         stdout=b"a\n"),
    # An r file, read through the checked reads after the cycle.
    dict(name="r file", args=["r inc"], files={"inc": b"INC\n"}, stdin=b"x\n",
         stdout=b"x\nINC\n"),
    # The append queue and a w file.
    dict(name="append text and w file", args=["-e", "1a\\", "-e", "added", "-e", "$w out"],
         stdin=b"l1\nl2\n", stdout=b"l1\nadded\nl2\n", files_after={"out": b"l2\n"}),
]

MEMORY_MESSAGES = (b"varn: Couldn't allocate memory\n", b"varn: Couldn't re-allocate memory\n",
                   b"varn: Memory exhausted\n")
# Memory that runs out while the DOS command line is rebuilt has its own message and status.
COMMAND_LINE_MEMORY = b"xargs: not enought memory.\r\n"
WRITE_MESSAGES = (b"varn: couldn't write ", b"varn: Couldn't flush ", b"varn: Couldn't close ")
READ_MESSAGE = b"varn: read error on "
TIMEOUT_SECONDS = 20


def run(varn, script, env_extra):
    with tempfile.TemporaryDirectory(prefix="varn-faults-") as work:
        for rel, content in script.get("files", {}).items():
            with open(os.path.join(work, rel), "wb") as f:
                f.write(content)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
        env.update({k: v for k, v in os.environ.items()
                    if k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")})
        env.update(env_extra)
        counts_path = os.path.join(work, ".counts")
        if env_extra.get("VARN_FAULT_COUNTS") == "":
            env["VARN_FAULT_COUNTS"] = counts_path
        proc = subprocess.run([b"varn"] + [a.encode() for a in script["args"]], executable=varn,
                              cwd=work, env=env, input=script.get("stdin", b""),
                              capture_output=True, timeout=TIMEOUT_SECONDS)
        files = {}
        for rel in script.get("files_after", {}):
            path = os.path.join(work, rel)
            files[rel] = open(path, "rb").read() if os.path.exists(path) else None
        counts = {}
        if os.path.exists(counts_path):
            for line in open(counts_path):
                key, value = line.split()
                counts[key] = int(value)
        return proc, files, counts


def judge(script, kind, n, proc, files):
    """A failure description, or None when the run is one of the allowed outcomes."""
    want = script["stdout"]
    where = f"{script['name']}: {kind} {n}"
    if proc.returncode < 0:
        return f"{where}: killed by signal {-proc.returncode}\n{proc.stderr!r}"
    if proc.returncode == 0:
        if proc.stdout != want or proc.stderr != b"":
            return f"{where}: status 0 with stdout {proc.stdout!r}, stderr {proc.stderr!r}"
        for rel, content in script.get("files_after", {}).items():
            if files[rel] != content:
                return f"{where}: status 0 with file {rel} holding {files[rel]!r}"
        return None
    if not want.startswith(proc.stdout):
        return f"{where}: stdout {proc.stdout!r} is no prefix of the right output"
    if kind == "allocation":
        if proc.returncode == 4 and proc.stderr in MEMORY_MESSAGES:
            return None
        if proc.returncode == 1 and proc.stderr == COMMAND_LINE_MEMORY:
            return None
    elif kind == "write" and proc.returncode == 4 and proc.stderr.startswith(WRITE_MESSAGES):
        return None
    elif kind == "read" and proc.returncode == 4 and proc.stderr.startswith(READ_MESSAGE):
        return None
    return f"{where}: status {proc.returncode}, stderr {proc.stderr!r}"


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    varn = os.path.abspath(argv[1])
    passed = failed = 0
    seen = set()  # the messages the failed runs ended with
    for script in SCRIPTS:
        proc, files, counts = run(varn, script, {"VARN_FAULT_COUNTS": ""})
        problem = judge(script, "no fault", 0, proc, files)
        if problem is None and proc.returncode != 0:
            problem = f"{script['name']}: the run without a fault failed: {proc.stderr!r}"
        if problem is None and not counts:
            problem = f"{script['name']}: no counts written (built without the fault hooks?)"
        if problem:
            failed += 1
            print("FAIL " + problem)
            continue
        for kind, env_name, total in (("allocation", "VARN_FAIL_ALLOCATION", counts["allocations"]),
                                      ("write", "VARN_FAIL_WRITE", counts["writes"]),
                                      ("read", "VARN_FAIL_READ", counts["reads"])):
            if total == 0:
                continue
            problems = []
            failed_runs = 0
            for n in range(1, total + 1):
                proc, files, _ = run(varn, script, {env_name: str(n)})
                if proc.returncode != 0:
                    failed_runs += 1
                    seen.add(proc.stderr)
                problem = judge(script, kind, n, proc, files)
                if problem:
                    problems.append(problem)
            # Each allocation or write counted is a place the run can fail at; a loop in which
            # no run failed did not inject anything.
            if total > 0 and failed_runs == 0:
                problems.append(f"{script['name']}: no {kind} fault took effect in {total} runs")
            if problems:
                failed += 1
                print("FAIL " + "\n     ".join(problems[:5]))
            else:
                passed += 1
                print(f"ok   {script['name']}: {total} {kind}s, {failed_runs} runs ended early")
    # Every memory message is shown by some run, so the diagnostics check can count them reached.
    for message in MEMORY_MESSAGES + (COMMAND_LINE_MEMORY,):
        if message in seen:
            passed += 1
        else:
            failed += 1
            print(f"FAIL no run ended with {message!r}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
