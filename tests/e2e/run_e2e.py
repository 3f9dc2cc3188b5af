#!/usr/bin/env python3
"""End-to-end runner: runs the real varn binary over the rows of tests/e2e/cases_*.py.

Each row runs in a fresh temporary directory with its own files, arguments, standard input and
environment; standard output, standard error, the exit status and the named output files are
compared byte for byte. The row format is described in tests/e2e/README.md.

Usage: run_e2e.py [--windows-launcher LAUNCHER] VARN [CASES_FILE...] [-k SUBSTRING] [--test-hooks]

--test-hooks says that VARN was built with the fault-injection hooks; rows that need them are
skipped without it.

With --windows-launcher, VARN is varn.exe and every row runs under wine through LAUNCHER, which
hands the program an exact command line (see tests/e2e/README.md, "The Windows build").
"""

import difflib
import glob
import os
import resource
import runpy
import subprocess
import sys
import tempfile

ROW_KEYS = {"name", "args", "stdin", "env", "files", "stdout", "stderr", "status", "expect_files",
            "argv0", "stdout_path", "stdout_closed", "dirs", "modes", "skip_if_root",
            "stdout_append", "open_files_limit", "test_hooks", "expect_listing",
            "expect_modes", "not_on_windows", "windows_only", "command_tail", "dos_attributes",
            "stack_limit"}
TIMEOUT_SECONDS = 20
# The base environment of every row: a search path and no locale variable (LC_ALL, LC_CTYPE and
# LANG choose the default character set, so without them every row starts in SJIS whatever the
# caller's locale; varn never switches the C library's locale, so strerror texts stay the C
# locale's). Rows add or remove variables through "env".
# The sanitizers' settings pass through, so a sanitized build runs as the caller configured it.
BASE_ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
BASE_ENV.update({k: v for k, v in os.environ.items()
                 if k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")})


def as_bytes(value):
    return value.encode("utf-8") if isinstance(value, str) else value


# The Windows build, when the runner drives it: the launcher and the program, both run by wine.
WINDOWS = None
# What wine needs from the caller's environment; everything else stays as BASE_ENV says.
WINE_ENV_KEYS = ("WINEPREFIX", "WINEDEBUG", "WINESERVER", "WINELOADER", "HOME", "USER")
# Lead bytes of code page 932, the system code page under a Japanese locale.
CP932_LEAD = set(range(0x81, 0xA0)) | set(range(0xE0, 0xFD))


def dos_word(word, lead_bytes=()):
    """The text that the program's DOS command-line splitting reads back as exactly `word`: quoted
    with double quotes when it holds blanks, quotes, backslashes or wildcard characters, a leading
    '@' left outside the quotes so the response-file rule still applies. Double-byte characters
    of the code page (`lead_bytes`) are copied as they are: the splitting gives them no meaning."""
    special = b" \t\r\n'\"\\*?[{"
    prefix = b""
    if word.startswith(b"@"):
        prefix, word = b"@", word[1:]
    units = []  # (bytes, is_double_byte)
    i = 0
    while i < len(word):
        if word[i] in lead_bytes and i + 1 < len(word):
            units.append((word[i:i + 2], True))
            i += 2
        else:
            units.append((word[i:i + 1], False))
            i += 1
    if word and not any(not dbcs and u[0] in special for u, dbcs in units):
        return prefix + word
    # A run of backslashes at the end goes after the closing quote: inside the quotes, a
    # backslash right before the closing quote would turn it into a quote character.
    trailing = 0
    while trailing < len(units) and units[-1 - trailing] == (b"\\", False):
        trailing += 1
    body, tail = units[:len(units) - trailing], units[len(units) - trailing:]
    out = bytearray(prefix + b'"')
    for k, (unit, dbcs) in enumerate(body):
        following = body[k + 1][0] if k + 1 < len(body) and not body[k + 1][1] else b""
        if dbcs:
            out += unit
        elif unit == b'"':
            out += b'\\"'            # a backslash before a quote stores the quote
        elif unit == b"\\" and following == b"'":
            out += b"\\\\"         # then the second backslash stores the apostrophe
        else:
            out += unit               # a backslash before anything else is stored as it is
    out += b'"'
    for unit, _ in tail:
        out += unit
    return bytes(out)


def map_wine_drive():
    """A fresh directory mapped to a free drive letter of the wine prefix, for the rows' working
    directories: on the Z: drive (the root of the file system) every volume query makes wine warn
    on standard error that it cannot read the device. Returns the directory and the link."""
    prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
    devices = os.path.join(prefix, "dosdevices")
    base = tempfile.mkdtemp(prefix="varn-e2e-drive-")
    for letter in "defghijklmnopqrstuvwxy":
        link = os.path.join(devices, letter + ":")
        if os.path.islink(link) and not os.path.exists(link):
            try:
                os.unlink(link)  # left behind by a run that was killed
            except OSError:
                pass
        try:
            os.symlink(base, link)  # atomic: parallel runners each get their own letter
            return base, link
        except FileExistsError:
            continue
    raise SystemExit(f"no free drive letter in {devices}")


def windows_text(value):
    """What text mode makes of output on Windows: each LF written as CR LF."""
    return as_bytes(value).replace(b"\n", b"\r\n")


def load_rows(path):
    data = runpy.run_path(path)
    if "CASES" not in data:
        raise SystemExit(f"{path}: no CASES list")
    rows = data["CASES"]
    names = set()
    for row in rows:
        unknown = set(row) - ROW_KEYS
        if "name" not in row or "args" not in row or unknown:
            raise SystemExit(f"{path}: bad row {row.get('name', '?')}: unknown keys {sorted(unknown)}")
        if row["name"] in names:
            raise SystemExit(f"{path}: duplicate row name {row['name']}")
        names.add(row["name"])
    return rows


def show_diff(label, want, got):
    """A readable diff of two byte strings: line by line, with escapes for unprintable bytes."""
    def lines(b):
        return [repr(line)[2:-1] for line in b.splitlines(keepends=True)] or ["(empty)"]
    out = [f"  {label} differs:"]
    for line in difflib.unified_diff(lines(want), lines(got), "expected", "actual", lineterm=""):
        out.append("    " + line)
    return "\n".join(out)


def run_row(varn, row):
    """Runs one row; returns a list of failure descriptions (empty when it passed)."""
    failures = []
    row_root = WINDOWS[2] if WINDOWS else None
    with tempfile.TemporaryDirectory(prefix="varn-e2e-", dir=row_root) as work:
        for rel, content in row.get("files", {}).items():
            path = os.path.join(work, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(as_bytes(content))
        for rel in row.get("dirs", []):
            os.makedirs(os.path.join(work, rel), exist_ok=True)
        for rel, mode in row.get("modes", {}).items():
            os.chmod(os.path.join(work, rel), mode)
        # Wine keeps the DOS attributes of a file in this extended attribute.
        for rel, attributes in row.get("dos_attributes", {}).items():
            os.setxattr(os.path.join(work, rel), "user.DOSATTRIB", b"0x%x" % attributes)
        env = dict(BASE_ENV)
        env.update(row.get("test_hooks", {}))
        for key, value in row.get("env", {}).items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        argv = [as_bytes(row.get("argv0", "varn"))] + [as_bytes(a) for a in row["args"]]
        executable = varn
        expect = as_bytes
        if WINDOWS:
            # Rows of the shared tables give what the POSIX build writes; text mode on Windows
            # writes each LF as CR LF. Windows rows give the exact bytes.
            if not row.get("windows_only"):
                expect = windows_text
            for key in WINE_ENV_KEYS:
                if key in os.environ:
                    env.setdefault(key, os.environ[key])
            # The default character set comes from the code page, which wine takes from the
            # locale: a Japanese one gives code page 932 and so SJIS, the default of the POSIX
            # rows (which set no locale).
            if not any(key in row.get("env", {}) for key in ("LC_ALL", "LC_CTYPE", "LANG")):
                env["LC_ALL"] = "ja_JP.SJIS"
            lead = CP932_LEAD if env.get("LC_ALL", "").startswith("ja_JP") else ()
            tail = row.get("command_tail")
            if tail is None:
                tail = b" ".join(dos_word(as_bytes(a), lead) for a in row["args"])
            launcher, program, _ = WINDOWS
            argv = [b"wine", launcher.encode(), program.encode(), as_bytes(tail).hex().encode()]
            executable = None
        # Standard output goes to a pipe, or to the named file (such as /dev/full) when given.
        out_target = subprocess.PIPE
        if "stdout_path" in row:
            out_target = open(row["stdout_path"], "wb")
        # stdout_append: a file of the row's directory opened for appending, as `>>` does.
        if "stdout_append" in row:
            out_target = open(os.path.join(work, row["stdout_append"]), "ab")
        # With stdout_closed the program starts with descriptor 1 closed; with open_files_limit
        # it may hold that many descriptors at most, and with stack_limit that many stack bytes.
        limit = row.get("open_files_limit")
        stack_limit = row.get("stack_limit")
        if row.get("stdout_closed"):
            out_target = subprocess.DEVNULL

        def before_exec():
            if row.get("stdout_closed"):
                os.close(1)
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))
            if stack_limit is not None:
                resource.setrlimit(resource.RLIMIT_STACK, (stack_limit, stack_limit))
        try:
            proc = subprocess.run(argv, executable=executable, cwd=work, env=env,
                                  input=as_bytes(row.get("stdin", b"")), stdout=out_target,
                                  stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS,
                                  preexec_fn=before_exec)
        except subprocess.TimeoutExpired:
            return [f"  timed out after {TIMEOUT_SECONDS} s"]
        finally:
            if out_target not in (subprocess.PIPE, subprocess.DEVNULL):
                out_target.close()
        status = proc.returncode if proc.returncode >= 0 else 128 - proc.returncode
        want_status = row.get("status", 0)
        if status != want_status:
            failures.append(f"  exit status: expected {want_status}, actual {status}")
        for label, want, got in (("stdout", row.get("stdout", b""), proc.stdout),
                                 ("stderr", row.get("stderr", b""), proc.stderr)):
            got = got if got is not None else b""
            if expect(want) != got:
                failures.append(show_diff(label, expect(want), got))
        for rel, want in row.get("expect_files", {}).items():
            path = os.path.join(work, rel)
            if want is None:
                if os.path.exists(path):
                    failures.append(f"  file {rel}: expected not to exist")
                continue
            if not os.path.exists(path):
                failures.append(f"  file {rel}: missing")
                continue
            with open(path, "rb") as f:
                got = f.read()
            # On Windows a file the program wrote has CR LF line ends, while one it kept, renamed
            # or copied (such as an input or its backup) has the row's own bytes: a file expected
            # to hold the content of one of the row's files may have either.
            row_files = [as_bytes(c) for c in row.get("files", {}).values()]
            kept = WINDOWS and as_bytes(want) in row_files
            if got != expect(want) and not (kept and got == as_bytes(want)):
                failures.append(show_diff(f"file {rel}", expect(want), got))
        for rel, want in row.get("expect_modes", {}).items():
            path = os.path.join(work, rel)
            got = os.stat(path).st_mode & 0o7777 if os.path.exists(path) else None
            if got != want:
                failures.append(f"  mode of {rel}: expected {want:o}, actual "
                                + ("none" if got is None else f"{got:o}"))
        if "expect_listing" in row:
            # Every path left in the row's directory, so that a stray file fails the row.
            got = sorted(os.path.relpath(os.path.join(top, name), work)
                         for top, dirs, names in os.walk(work) for name in dirs + names)
            want = sorted(row["expect_listing"])
            if got != want:
                failures.append(f"  directory holds {got}, expected {want}")
    return failures


def main(argv):
    # Tables may import shared helpers (such as usage_texts.py) from this folder.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    global WINDOWS
    args = argv[1:]
    pattern = None
    if "--windows-launcher" in args:
        i = args.index("--windows-launcher")
        launcher = os.path.abspath(args[i + 1])
        del args[i:i + 2]
        # The program path as Windows sees it: wine maps the root of the file system to Z:.
        drive_root, drive_link = map_wine_drive()
        WINDOWS = (launcher, "Z:" + os.path.abspath(args[0]).replace("/", "\\"), drive_root)
    if "-k" in args:
        i = args.index("-k")
        pattern = args[i + 1]
        del args[i:i + 2]
    test_hooks = "--test-hooks" in args
    if test_hooks:
        args.remove("--test-hooks")
    if not args:
        raise SystemExit(__doc__)
    varn = os.path.abspath(args[0])
    files = args[1:] or sorted(glob.glob(os.path.join(os.path.dirname(__file__), "cases_*.py")))
    passed = failed = skipped = 0
    for path in files:
        area = os.path.basename(path)
        for row in load_rows(path):
            if pattern and pattern not in row["name"]:
                continue
            # A row that needs an unprivileged user (file modes do not stop root) is skipped, and
            # said so, when the suite runs as root.
            if row.get("skip_if_root") and os.geteuid() == 0:
                skipped += 1
                print(f"SKIP {area}: {row['name']}: {row['skip_if_root']}")
                continue
            if row.get("test_hooks") and not test_hooks:
                skipped += 1
                print(f"SKIP {area}: {row['name']}: needs the fault-injection hooks")
                continue
            # Each build runs only the rows that can hold for it; the row says why.
            reason = row.get("not_on_windows") if WINDOWS else row.get("windows_only")
            if reason:
                skipped += 1
                print(f"SKIP {area}: {row['name']}: {reason}")
                continue
            failures = run_row(varn, row)
            # Wine itself now and then breaks down under load (its loader's assertion at exit,
            # a process it cannot start, output of a process that ended lost on its way to the
            # pipe): under wine a failing row runs again, at most twice, and says so with what
            # failed first. A row that fails every time fails.
            for _ in range(2):
                if not (WINDOWS and failures):
                    break
                print(f"RETRY {area}: {row['name']}: {failures[0].strip()}")
                failures = run_row(varn, row)
            if failures:
                failed += 1
                print(f"FAIL {area}: {row['name']}")
                print("\n".join(failures))
            else:
                passed += 1
    if WINDOWS:
        os.unlink(drive_link)
        os.rmdir(drive_root)
    print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
