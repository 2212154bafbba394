#!/usr/bin/env bash
# The sort tool colat against GNU sort (LC_ALL=C, stable, the same keys; on
# its default threads and on one), run in turn, with peak memory; each pair's
# outputs are first checked to hold the same bytes.
#   bench/colat_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR defaults to build, RUNS (median of) to 3. Inputs: 1,000,000 and
# 4,000,000 records of 24 bytes, 1,000,000 records of 512 bytes (the user
# file's sort), about 100 MB of text lines. Scratch data goes to a directory
# under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail

build=${1:-build}
runs=${2:-3}
colat=$(cd "$build" && pwd)/bin/colat
[[ -x $colat ]] || { echo "no $colat: build the colat target first" >&2; exit 1; }
source "$(dirname "$0")/paired.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/colat-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

same() {  # a b: both outputs hold the same bytes
  cmp -s "$1" "$2" || { echo "outputs differ: $1 $2" >&2; exit 1; }
}

# compare NAME COLAT_ARGS GNU_ARGS OUT GNU_OUT [FIXUP]: checks, then times.
compare() {
  local name=$1 ours=$2 theirs=$3 out=$4 gnuout=$5 fixup=${6:-cat}
  bash -c "$colat $ours" && bash -c "sort $theirs"
  $fixup "$gnuout" | cmp -s "$out" - || { echo "outputs differ: $name" >&2; exit 1; }
  paired_report "$name" "$runs" "$colat $ours" "sort $theirs"
  paired_report "  (GNU sort on one thread)" "$runs" "$colat $ours" "sort --parallel=1 $theirs"
}
unfold() { tr -d '\n' < "$1"; }

# Records of 24 bytes laid out as the catalogue's date sort record: name (12),
# record numbers (4), category (2), date YYMMDD (6), all as text; the same
# records one per line (LF) for GNU sort.
dated_records() {
  awk -v n="$1" 'BEGIN {
    srand(1); a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    for (i = 0; i < n; i++) {
      name = ""; for (j = 0; j < 8; j++) name = name substr(a, int(rand() * 38) + 1, 1);
      printf "%s.%-3s%04d%02d%02d%02d%02d\n", name, substr("ZIPEXETXTARC", int(rand() * 4) * 3 + 1, 3),
        int(rand() * 10000), int(rand() * 40), int(rand() * 100), int(rand() * 12) + 1,
        int(rand() * 28) + 1
    }
  }' > records.lf
  tr -d '\n' < records.lf > RECORDS.DAT
}
for n in 1,000,000 4,000,000; do
  dated_records "${n//,/}"
  compare "$n x 24-byte records" "RECORDS.DAT RECORDS.SRT /L24 /-19,6 /+1,12 /Q" \
    "-s -t '|' -k1.19,1.24r -k1.1,1.12 -o records.gnu records.lf" RECORDS.SRT records.gnu unfold
  rm -f records.* RECORDS.*
done

# A million 512-byte user records keyed on the 31-byte name (512 MB).
awk 'BEGIN {
  srand(3); a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; pad = sprintf("%481s", "");
  for (i = 0; i < 1000000; i++) {
    name = ""; for (j = 0; j < 12; j++) name = name substr(a, int(rand() * 26) + 1, 1);
    printf "%-31s%-481s\n", name " " i, pad
  }
}' > users.lf
tr -d '\n' < users.lf > USERS
compare "1,000,000 x 512-byte records" "USERS USERS.SRT /L512 /+1,31 /Q" \
  "-s -t '|' -k1.1,1.31 -o users.gnu users.lf" USERS.SRT users.gnu unfold
rm -f users.* USERS*

# About 100 MB of CR LF text lines of 13 to 140 characters, sorted on columns 1-12.
awk 'BEGIN {
  srand(2); a = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,";
  total = 0;
  while (total < 100000000) {
    n = 13 + int(rand() * 128); line = "";
    for (j = 0; j < n; j++) line = line substr(a, int(rand() * 65) + 1, 1);
    printf "%s\r\n", line; total += n + 2
  }
}' > TEXT.TXT
compare "100 MB of text lines" "TEXT.TXT TEXT.SRT /+1,12/Q" "-s -t '|' -k1.1,1.12 -o text.gnu TEXT.TXT" \
  TEXT.SRT text.gnu
