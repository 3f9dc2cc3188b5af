# The per-target settings shared by fuzz/run-fuzzers and fuzz/run-long (sourced by both): the
# targets, the largest input of each (its own cap plus its mode bytes), the per-input time limit,
# the memory and file-size limits and which standard streams libFuzzer closes.

ALL_TARGETS="regex_fuzz cmdline_fuzz script_fuzz editor_fuzz files_fuzz"
TIMEOUT=10
# The memory limits, and -handle_xfsz=0: the harness holds each file a script writes to 64 MiB and
# ignores SIGXFSZ, so a write past that fails as the program's write error, not as a crash.
LIMIT_FLAGS="-rss_limit_mb=2048 -malloc_limit_mb=2048 -handle_xfsz=0"

max_len() {
  case "$1" in
    regex_fuzz) echo 310 ;;
    cmdline_fuzz) echo 1024 ;;
    script_fuzz) echo 4097 ;;
    editor_fuzz) echo 8192 ;;
    files_fuzz) echo 4097 ;;
  esac
}

# The script, editor and files targets print the program's diagnostics for most inputs: their
# standard error is discarded (libFuzzer keeps its own reports). The other two print only broken
# invariants.
quiet_mask() {
  case "$1" in
    script_fuzz | editor_fuzz | files_fuzz) echo 2 ;;
    *) echo 0 ;;
  esac
}

# Lists the reports in the artifact directory $1 for target $2: timeouts and running out of memory
# are notes; a crash, a leak, a broken invariant or any file that is no report of the fuzzer (the
# open guard lets only those in) is a finding. Returns 1 when there was a finding.
list_artifacts() {
  local found=0 artifact name
  for artifact in "$1"/*; do
    [ -e "$artifact" ] || continue
    name="$(basename "$artifact")"
    case "$name" in
      timeout-* | oom-* | slow-unit-*) echo "  note: $2: $name (not a failure)" ;;
      crash-* | leak-* | *-*) echo "  FINDING: $2: $name"; found=1 ;;
      *) echo "  FINDING: $2: $name is no report of the fuzzer (written past the open guard)"; found=1 ;;
    esac
  done
  return "$found"
}
