#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed time, at most JOBS at
# once, each from its seed corpus in fuzz/corpus. What a run adds to the
# corpus stays in the build directory. A crash, a sanitizer report, a hang
# (-timeout) or memory without bound (-rss_limit_mb) fails the run, and the
# input that did it is kept there under findings/.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS JOBS [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
jobs=$3
shift 3
work="$build/fuzz-work"
mkdir -p "$work/logs" "$work/findings"
if [ $# -gt 0 ]; then targets=("$@"); else
  mapfile -t targets < <(ls "$root/fuzz/corpus")
fi

run_one() {
  local t=$1
  local dict=()
  [ -f "$root/fuzz/dict/$t.dict" ] && dict=("-dict=$root/fuzz/dict/$t.dict")
  mkdir -p "$work/corpus/$t" "$work/tmp/$t"
  local status=0
  TMPDIR="$work/tmp/$t" "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/findings/$t-" \
    "${dict[@]}" "$work/corpus/$t" "$root/fuzz/corpus/$t" >"$work/logs/$t.log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/logs/$t.log" | tail -1)
  printf '%-16s %6ss %12s runs  %s\n' "$t" "$seconds" "${runs:-?}" \
    "$([ $status -eq 0 ] && echo clean || echo "FAILED (status $status)")"
  return $status
}
export -f run_one
export root build work seconds

failed=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || failed=1
if [ $failed -ne 0 ]; then
  for t in "${targets[@]}"; do
    log="$work/logs/$t.log"
    if grep -qE '^(==[0-9]+==ERROR|SUMMARY|.*deadly signal|.*-timeout|.*out-of-memory)' "$log"; then
      echo "---- $t"
      grep -E 'ERROR|SUMMARY|#[0-9]+ 0x|artifact|Test unit written' "$log" | head -40
    fi
  done
  exit 1
fi
