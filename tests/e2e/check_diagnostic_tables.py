#!/usr/bin/env python3
"""Every diagnostic text and exit status is reached by some end-to-end row.

Reads the message tables from the sources (the script error table, the regular-expression error
table, the fatal-error and warning tables) and the exit statuses from support/exit_status.h, then looks for each text in the expected standard error and standard
output of the rows of every tests/e2e/cases_*.py table, and for each status among their expected
statuses. A text's printf conversions (%c, %s, %lu, ...) match any
value there. A new row in a table is checked as soon as it is added. A fatal_error or warning
call that gives its text as a literal, not a kind of the tables, fails the check.

Usage: check_diagnostic_tables.py SOURCE_DIR
"""

import glob
import os
import re
import runpy
import sys

# Regular-expression codes that no script can produce, each with the reason. A row that shows one
# of these texts fails the check, so the list never claims more than is true.
NOT_FROM_SCRIPTS = {
    "REG_SUCCESS": "no error",
    "REG_NOMATCH": "ends a search, never the run",
    "REG_BADPAT": "the compiler never returns it",
    "REG_ECOLLATE": "the compiler never returns it",
    "REG_EESCAPE": "the script reader takes backslashes in pairs, so no pattern ends in one",
    "REG_EBRACK": "the script reader copies a bracket expression whole or reports the command "
                  "unterminated",
    "REG_EPREMATURE": "the reader has checked that every multi-byte character is whole",
    "REG_BADRPT": "the editor's syntaxes take a repetition without an operand as a literal",
    "REG_ECLOSEPAREN": "a lone \\) is REG_EPAREN in basic syntax and a literal in extended",
}

# Texts that no script can reach yet, each with the reason; the same reverse check applies.
NOT_YET_REACHABLE = {
}

# Fatal and warning kinds that no row shows, each with the reason; a row that shows one fails the
# check. Internal errors (FK_BAD_*) report a broken invariant and are never listed here.
FATAL_NOT_REACHED = {
    "FK_INPUT_READ_FAILED": "a read error on an input that opened; tests/exec/internal_errors_test",
    "UE_W_AMBIGUOUS": "-W takes an argument in varn's options, never a long name after it; "
                      "tests/driver/option_parser_test",
    "UE_W_TAKES_NO_ARGUMENT": "as UE_W_AMBIGUOUS",
}
INTERNAL_ERRORS = re.compile(r"^FK_BAD_")
# The folders of the program; tests, fuzz targets and benchmarks print nothing a user sees.
PROGRAM_FOLDERS = ("charset", "dos", "driver", "exec", "platform", "regex", "script", "support")

# The memory messages come only from runs that fault_loop.py makes fail; it fails unless each of
# them ends some run, so they count as reached.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fault_loop import MEMORY_MESSAGES  # noqa: E402

C_STRING = r'"((?:[^"\\]|\\.)*)"'


C_ESCAPES = {"n": "\n", "r": "\r", "t": "\t"}


def c_unescape(text):
    """The bytes of a C string literal body (the tables use plain ASCII and simple escapes)."""
    return re.sub(r"\\(.)", lambda m: C_ESCAPES.get(m.group(1), m.group(1)), text).encode("ascii")


def table_body(source, start_marker):
    """The text between `start_marker` and the end of the braced list that follows it."""
    at = source.index(start_marker)
    end = source.index("};", at)
    return source[at:end]


def script_error_texts(root):
    source = open(os.path.join(root, "script", "script_errors.cpp")).read()
    body = table_body(source, "script_error_rows[] = {")
    rows = re.findall(r"\{\s*(SE_\w+)\s*,\s*" + C_STRING + r"\s*\}", body)
    return [(code, c_unescape(text)) for code, text in rows]


def regex_error_texts(root):
    source = open(os.path.join(root, "regex", "error_codes.cpp")).read()
    body = table_body(source, "error_texts[] = {")
    rows = re.findall(C_STRING + r",?\s*//\s*(REG_\w+)", body)
    return [(code, c_unescape(text)) for text, code in rows]


def exit_statuses(root):
    source = open(os.path.join(root, "support", "exit_status.h")).read()
    return [(name, int(value)) for name, value in
            re.findall(r"constexpr int (EXIT_\w+) = (\d+);", source)]


def fatal_texts(root):
    """The rows of the fatal-error, warning and usage-error tables, internal errors left out."""
    source = open(os.path.join(root, "support", "diagnostic_texts.cpp")).read()
    rows = []
    for marker in ("fatal_rows[] = {", "warning_rows[] = {", "usage_error_rows[] = {"):
        body = table_body(source, marker)
        rows += re.findall(r"\{\s*((?:FK|WK|UE)_\w+)\s*,\s*" + C_STRING + r"\s*\}", body)
    return [(kind, c_unescape(text)) for kind, text in rows if not INTERNAL_ERRORS.match(kind)]


def literal_diagnostics(root):
    """The places in the program's sources that give fatal_error, warning or the option parser's
    report a literal text."""
    found = []
    for folder in PROGRAM_FOLDERS:
        for path in sorted(glob.glob(os.path.join(root, folder, "*.cpp"))):
            source = open(path).read()
            for text in re.findall(r"\b(?:fatal_error\(|warning\(|report\(\s*\w+\s*,)\s*" + C_STRING,
                                   source):
                found.append(f"{os.path.relpath(path, root)}: {text}")
    return found


def text_pattern(text):
    """A regular expression for a table text: its printf conversions match any value. A leading
    "%s" (the program name of a usage error) is left out: it would make every search scan the
    rest of each output from every position."""
    parts = re.split(rb"(%(?:l|ll|z)?[cdsux])", text)
    if len(parts) > 1 and parts[0] == b"" and parts[1] == b"%s":
        parts = parts[2:]
    out = b""
    for part in parts:
        if part in (b"%c",):
            out += rb"[\s\S]"
        elif part == b"%s":
            out += rb"[\s\S]*?"
        elif re.fullmatch(rb"%(?:l|ll|z)?[dux]", part):
            out += rb"[0-9a-f]+"
        else:
            out += re.escape(part)
    return re.compile(out)


def as_bytes(value):
    return value.encode("utf-8") if isinstance(value, str) else value


def load_outputs(root):
    outputs, statuses = list(MEMORY_MESSAGES), set()
    for path in sorted(glob.glob(os.path.join(root, "tests", "e2e", "cases_*.py"))):
        for row in runpy.run_path(path)["CASES"]:
            outputs.append(as_bytes(row.get("stderr", b"")) + b"\n" + as_bytes(row.get("stdout", b"")))
            statuses.add(row.get("status", 0))
    return outputs, statuses


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    root = sys.argv[1]
    outputs, statuses = load_outputs(root)
    script_rows = script_error_texts(root)
    checks = [("script error", code, text) for code, text in script_rows
              if code not in NOT_YET_REACHABLE]
    regex_rows = regex_error_texts(root)
    checks += [("regex error", code, text) for code, text in regex_rows
               if code not in NOT_FROM_SCRIPTS]
    fatal_rows = fatal_texts(root)
    checks += [("fatal error", kind, text) for kind, text in fatal_rows
               if kind not in FATAL_NOT_REACHED]
    if len(checks) < 20:
        raise SystemExit(f"only {len(checks)} table texts found: has a table changed its form?")
    # (ok, what is wrong when not ok), one per check.
    results = []
    for family, code, text in checks:
        pattern = text_pattern(text)
        results.append((any(pattern.search(out) for out in outputs),
                        f"{family} {code}: no end-to-end row shows {text!r}"))
    exempt = [(code, text) for code, text in regex_rows if code in NOT_FROM_SCRIPTS]
    exempt += [(code, text) for code, text in script_rows if code in NOT_YET_REACHABLE]
    exempt += [(kind, text) for kind, text in fatal_rows if kind in FATAL_NOT_REACHED]
    results += [(False, f"{kind}: listed as not reached, but no table has it")
                for kind in FATAL_NOT_REACHED if kind not in {k for k, _ in fatal_rows}]
    for code, text in exempt:
        # A message in its place: after the program name, unless the text begins with it.
        whole = text if text.startswith(b"%s") else b": " + text + b"\n"
        shown = any(text_pattern(whole).search(out) for out in outputs)
        if shown:
            results.append((False, f"{code}: a row shows {text!r}; take it off the exemptions"))
    results += [(False, f"a literal text, not a kind of support/diagnostic_texts.h: {place}")
                for place in literal_diagnostics(root)]
    results += [(value in statuses, f"exit status {name} ({value}): no end-to-end row ends with it")
                for name, value in exit_statuses(root)]
    for ok, problem in results:
        if not ok:
            print("FAIL " + problem)
    failed = sum(1 for ok, _ in results if not ok)
    passed = len(results) - failed
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
