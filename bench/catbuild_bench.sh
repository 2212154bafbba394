#!/usr/bin/env bash
# Times a whole catbuild run on a generated catalogue of 30,000 entries and
# compares it with cp moving the same bytes: the catalogue text read, and
# every file the build writes (the outputs, the history, the six copies).
#   bench/catbuild_bench.sh [BUILD_DIR]
# BUILD_DIR defaults to build and needs the catbuild and colat targets.
# Scratch data goes to a directory under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail

build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$build" && pwd)/bin
for p in catbuild colat; do
  [[ -x $bin/$p ]] || { echo "no $bin/$p: build the $p target first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/catbuild-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
board=$work/board
mkdir -p "$board" "$work/cp"
cd "$board"
export LC_ALL=C KORVEN_DRIVE_C=$board KORVEN_BIN_DIR=$bin

source "$here/catalogue_board.sh"
catalogue_board

seconds() {  # command...: runs it without a terminal, prints its wall time
  local start end
  start=$(date +%s.%N)
  "$@" < /dev/null > "$work/out.txt"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

outputs="DIR.RND DIR.IND SRTDIR.IND SRTCATS.IND ALPHADEX.IND CATINDEX.IND"
copy_same_bytes() {  # the text read, then every file the build wrote
  cp DIRLIST "$work/cp/DIRLIST"
  for f in $outputs FILEHIST.RND "$@"; do cp "$f" "$work/cp/$f.1"; done
  for f in $outputs; do cp "HOST/$f" "$work/cp/$f.2"; done
}

report() {  # name catbuild_seconds cp_seconds
  awk -v n="$1" -v c="$2" -v s="$3" \
    'BEGIN { printf "%-36s catbuild %6.3f s   cp %6.3f s   ratio %.1f\n", n, c, s, c / s }'
}

check() {  # the build ran to its end and indexed every entry
  grep -q "CATBUILD completed." "$work/out.txt" ||
    { echo "catbuild did not complete:" >&2; cat "$work/out.txt" >&2; exit 1; }
  [[ $(stat -c %s DIR.IND) -eq $((30000 * 18)) ]] || { echo "DIR.IND is not 30,000 records" >&2; exit 1; }
}

echo "catalogue text: $(wc -l < DIRLIST) lines, $(stat -c %s DIRLIST) bytes"
c=$(seconds "$bin/catbuild")
check
s=$(seconds copy_same_bytes)
report "30,000 entries, new history" "$c" "$s"

# With the history in place the build merges it by bisection.
c=$(seconds "$bin/catbuild")
check
s=$(seconds copy_same_bytes FILEHIST.BAK)
report "30,000 entries, history merged" "$c" "$s"
