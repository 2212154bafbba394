#!/usr/bin/env bash
# catbuild on the generated catalogue of 30,000 entries (32,767 stored lines),
# without a terminal and under one (tmux, 80 x 30), run in turn: the median
# of each and the ratio, terminal over headless. Both times are taken around
# catbuild alone, inside the terminal for the tmux runs, so tmux's own start
# is not counted.
#   bench/catbuild_terminal_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build (catbuild and colat targets), RUNS to 7.
set -euo pipefail

build=${1:-build}
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$build" && pwd)/bin
for p in catbuild colat; do
  [[ -x $bin/$p ]] || { echo "no $bin/$p: build the $p target first" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/catbuild-terminal.XXXXXX")
sock="catbuild-bench-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
board=$work/board
mkdir -p "$board"
cd "$board"
export LC_ALL=C KORVEN_DRIVE_C=$board KORVEN_BIN_DIR=$bin
source "$here/catalogue_board.sh"
source "$here/paired.sh"  # _median
catalogue_board
"$bin/catbuild" </dev/null >/dev/null  # the history in place: every run merges it

# Each run writes "start end status" to its report file.
timed='s=$(date +%s.%N); "$0" </dev/tty >/dev/tty 2>&1; c=$?; e=$(date +%s.%N); echo "$s $e $c" > "$1"'
headless() {
  bash -c "${timed/<\/dev\/tty >\/dev\/tty/</dev/null >/dev/null}" "$bin/catbuild" "$1"
}
terminal() {
  rm -f "$1"
  tmux -L "$sock" new-session -d -x 80 -y 30 \
    "env LC_ALL=C KORVEN_DRIVE_C='$board' KORVEN_BIN_DIR='$bin' bash -c '$timed' '$bin/catbuild' '$1'"
  while [[ ! -s $1 ]]; do sleep 0.02; done
  tmux -L "$sock" kill-server 2>/dev/null || true
}
seconds() {  # report file -> wall seconds; a failed run stops the benchmark
  local s e c
  read -r s e c < "$1"
  [[ $c == 0 ]] || { echo "catbuild ended with status $c" >&2; exit 1; }
  [[ $(stat -c %s DIR.IND) -eq $((30000 * 18)) ]] || { echo "DIR.IND is not 30,000 records" >&2; exit 1; }
  awk -v a="$s" -v b="$e" 'BEGIN { printf "%.4f\n", b - a }'
}

a="" b=""
terminal "$work/t"  # warm-up
for ((i = 0; i < runs; i++)); do
  headless "$work/h"; a+="$(seconds "$work/h")"$'\n'
  terminal "$work/t"; b+="$(seconds "$work/t")"$'\n'
done
h=$(printf '%s' "$a" | _median)
t=$(printf '%s' "$b" | _median)
awk -v h="$h" -v t="$t" -v n="$runs" 'BEGIN {
  printf "catbuild, 30,000 entries (median of %d)   headless %.3f s   tmux %.3f s   ratio %.2f\n", n, h, t, t / h }'
