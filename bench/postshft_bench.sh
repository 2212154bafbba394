#!/usr/bin/env bash
# Times the message renumbering postshft on a generated board of 32,000
# messages and 30,000 users, against cp of the same files, and once more at
# half the size to show that the passes grow linearly (the lookups bisect).
# Each run is checked: the number index must come out 1..N.
#   bench/postshft_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build, RUNS (best of) to 5. Scratch data goes to a
# directory under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
postshft=$(cd "$build" && pwd)/bin/postshft
[[ -x $postshft ]] || { echo "no $postshft: build the postshft target first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/postshft-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
source "$here/message_board.sh"


# seconds(command...): runs the command, prints its wall time.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}

run_postshft() {
  (cd board && KORVEN_DRIVE_C="$work/board" "$postshft" <<<"1" >/dev/null)
}

copy_files() {
  cp pristine/MESSAGES.IND pristine/MESSAGES.TXT pristine/USERS pristine/MSGINDEX.IND copy/
}

check_index() {  # messages: MSGINDEX.IND holds 1..N
  perl -e '
    local $/; open my $f, "<:raw", "board/MSGINDEX.IND" or die; my @n = unpack("l<*", <$f>);
    @n == $ARGV[0] or die "index holds " . scalar(@n) . " records\n";
    $n[$_] == $_ + 1 or die "record " . ($_ + 1) . " holds $n[$_]\n" for 0 .. $#n;
  ' "$1"
}

best() { sort -g | head -1; }

# bench MESSAGES USERS: prints "bytes postshft_best cp_best".
bench() {
  message_board "$1" "$2"
  local p=() c=()
  for ((i = 0; i < runs; i++)); do
    rm -rf board copy && cp -r pristine board && mkdir copy
    p+=("$(seconds run_postshft)")
    check_index "$1"
    c+=("$(seconds copy_files)")
  done
  local bytes
  bytes=$(cat pristine/MESSAGES.IND pristine/MESSAGES.TXT pristine/USERS pristine/MSGINDEX.IND | wc -c)
  echo "$bytes $(printf '%s\n' "${p[@]}" | best) $(printf '%s\n' "${c[@]}" | best)"
}

read -r bytes_full p_full c_full < <(bench 32000 30000)
read -r bytes_half p_half c_half < <(bench 16000 15000)

awk -v bf="$bytes_full" -v pf="$p_full" -v cf="$c_full" \
    -v bh="$bytes_half" -v ph="$p_half" -v ch="$c_half" -v runs="$runs" 'BEGIN {
  printf "best of %d runs, whole process, files on %s\n", runs, ENVIRON["TMPDIR"] ? ENVIRON["TMPDIR"] : "/tmp"
  printf "32,000 messages, 30,000 users (%5.1f MB): postshft %6.3f s   cp %6.3f s   ratio %5.1f\n",
    bf / 1e6, pf, cf, pf / cf
  printf "16,000 messages, 15,000 users (%5.1f MB): postshft %6.3f s   cp %6.3f s   ratio %5.1f\n",
    bh / 1e6, ph, ch, ph / ch
  printf "postshft time, full size / half size: %.2f (2.00 is linear)\n", pf / ph
}'
