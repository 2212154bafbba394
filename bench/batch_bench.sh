#!/usr/bin/env bash
# The batch programs, each as a whole process on a generated board of 1,000,
# 8,000 and 30,000 records, against cp of the bytes it reads and writes (the
# files it reads and the files it wrote, in one cp), run in turn with
# paired_report; then each program's time per record at 30,000 over that at
# 8,000, beside the growth of n log n. Every run starts from the same board (put back
# untimed), and the first run of each is checked to have done its work.
#   bench/batch_bench.sh [BUILD_DIR] [RUNS] [SIZES] [PROGRAMS]
# BUILD_DIR defaults to build, RUNS (median of) to 5, SIZES to
# "1000 8000 30000" (the growth wants 8000 and 30000), PROGRAMS (the ones to
# run, by their labels below, "membmgr pack" as "membmgr") to all. Scratch data goes to a
# directory under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
sizes=${3:-1000 8000 30000}
programs=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/../examples/board
bin=$(cd "$build" && pwd)/bin
for p in membmgr rostdump flagswep lvlshift tierset readmrk postshft penswap postrelo xferrnk \
         talyfeed listvrfy catbuild colat; do
  [[ -x $bin/$p ]] || { echo "no $bin/$p: build the $p target first" >&2; exit 1; }
done
source "$here/paired.sh"
source "$here/scaled_board.sh"
source "$here/message_board.sh"
source "$here/catalogue_board.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
run=$work/run
export LC_ALL=C KORVEN_CLOCK="2026-12-26 12:00:00" KORVEN_BIN_DIR=$bin KORVEN_DRIVE_C=$run

# boards N: the pristine boards of N records: users (the sample board scaled,
# with its history and transfer log), messages, a catalogue with its history
# in place, and that catalogue with every other file in a download directory.
boards() {
  local n=$1
  rm -rf "$work"/{users,messages,catalogue,download}
  mkdir "$work"/{users,messages,catalogue}
  (cd "$work/users" && scaled_board "$sample" "$n")
  (cd "$work/messages" && message_board "$n" "$n" && mv pristine/* . && rmdir pristine)
  (cd "$work/catalogue" && catalogue_board "$n" &&
     KORVEN_DRIVE_C=$PWD "$bin/catbuild" </dev/null >/dev/null)
  cp -r "$work/catalogue" "$work/download"
  (cd "$work/download" && mkdir -p FILES/DL &&
     awk 'NR == 25 { $0 = "C:\\FILES\\DL\\\r" } 1' KORVEN.CFG > KORVEN.NEW && mv KORVEN.NEW KORVEN.CFG &&
     awk 'NR > 2 && NR % 4 == 3 { n = substr($0, 1, 8); e = substr($0, 10, 3);
          sub(/ +$/, "", n); sub(/ +$/, "", e); print n "." e }' DIRLIST | (cd FILES/DL && xargs touch))
}

declare -A medians
# bench N LABEL BOARD KEYS 'READS' 'WRITES' PROGRAM [ARGS...]: READS and
# WRITES name the files (relative to the board) that cp moves.
bench() {
  local n=$1 label=$2 board=$3 keys=$4 reads=$5 writes=$6 f
  [[ -z $programs || " $programs " == *" ${label%% *} "* ]] || return 0
  shift 6
  export PAIRED_SETUP="rm -rf '$run' '$work/cp' && cp -r '$work/$board' '$run'"
  printf "$keys" > "$work/keys.txt"
  # Ours, as the yardstick, is one program started by paired_report's bash,
  # in the board's directory with the board as drive C.
  local ours
  ours=$(printf '%q' "$bin/$1")
  shift
  ours+=$(printf ' %q' "$@")
  ours+=$(printf ' <%q >%q 2>&1' "$work/keys.txt" "$work/screen.txt")
  # The yardstick copies in one cp the bytes read (as they were before the
  # run) and the bytes written (as the checked run left them).
  rm -rf "$work/bytes" && mkdir "$work/bytes"
  local i=0
  for f in $reads; do cp "$work/$board/$f" "$work/bytes/r$((i += 1))"; done
  bash -c "$PAIRED_SETUP"
  (cd "$run" && bash -c "exec $ours") ||
    { echo "$label ended with status $?:" >&2; tail -5 "$work/screen.txt" >&2; exit 1; }
  for f in $writes; do
    [[ -e $run/$f ]] || { echo "$label wrote no $f" >&2; exit 1; }
    cp "$run/$f" "$work/bytes/w$((i += 1))"
  done
  PAIRED_DIR=$run paired_report "$label, $(printf "%'d" "$n")" "$runs" "$ours" "cp -r $work/bytes $work/cp"
  medians[$label,$n]=$PAIRED_A
  unset PAIRED_SETUP
}

users="USERS USERS.IND NEWUSERS.IND"
outputs="DIR.RND DIR.IND SRTDIR.IND SRTCATS.IND ALPHADEX.IND CATINDEX.IND"

for n in $sizes; do
  boards "$n"
  echo "$(printf "%'d" "$n") records (users, messages, history files, catalogue entries; 3 log lines each)"
  bench "$n" "membmgr pack" users 'Y' "$users" "USERS USERS.IND USERS.GON BACKUP/USERS.BAK USERGRAF.DAT" membmgr P
  bench "$n" rostdump users '' USERS USERS.TXT rostdump USERS.TXT
  bench "$n" flagswep users 'S7 8\rQ\r' USERS USERS flagswep
  bench "$n" lvlshift users '10\r20\rY\r' USERS USERS lvlshift
  bench "$n" tierset users '10,12\r0,0\r' USERS USERS tierset
  bench "$n" readmrk users '1024\r' USERS USERS readmrk
  bench "$n" talyfeed users '2\r' "TRANSFER.LOG FILEHIST.RND" FILEHIST.RND talyfeed
  bench "$n" xferrnk users '' TRANSFER.LOG XFERRNK.TXT xferrnk
  bench "$n" postshft messages '1\r' "MESSAGES.IND MESSAGES.TXT USERS MSGINDEX.IND" \
    "MESSAGES.IND MESSAGES.TXT USERS MSGINDEX.IND" postshft
  bench "$n" penswap messages 'ALL\rEVERYONE\r' MESSAGES.IND MESSAGES.IND penswap
  bench "$n" postrelo messages '6\r2\r0\r' MESSAGES.IND MESSAGES.IND postrelo
  bench "$n" listvrfy download 'FMISSING.TXT\r' HOST/DIR.IND MISSING.TXT listvrfy
  bench "$n" catbuild catalogue '' "DIRLIST FILEHIST.RND" \
    "$outputs FILEHIST.RND FILEHIST.BAK $(printf 'HOST/%s ' $outputs)" catbuild
done


if [[ " $sizes " == *" 8000 "* && " $sizes " == *" 30000 "* ]]; then
  echo "time per record, 30,000 over 8,000 (n log n grows $(awk 'BEGIN { printf "%.2f", log(30000) / log(8000) }'))"
  for label in "membmgr pack" rostdump flagswep lvlshift tierset readmrk talyfeed xferrnk postshft \
               penswap postrelo listvrfy catbuild; do
    [[ -n ${medians[$label,8000]:-} && -n ${medians[$label,30000]:-} ]] || continue
    awk -v l="$label" -v a="${medians[$label,8000]}" -v b="${medians[$label,30000]}" \
      'BEGIN { printf "  %-14s %.2f\n", l, (b / 30000) / (a / 8000) }'
  done
fi
