#!/usr/bin/env bash
# Times the sort tool colat against GNU sort (LC_ALL=C, stable, the same keys)
# on generated data, and checks that both give the same bytes.
#   bench/colat_bench.sh [BUILD_DIR] [--large]
# BUILD_DIR defaults to build; --large adds a million 512-byte records (512 MB)
# sorted as the user editor sorts USERS, which takes the external merge path.
# Scratch data goes to a directory under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail

build=build
large=0
for arg in "$@"; do
  case "$arg" in
    --large) large=1 ;;
    *) build=$arg ;;
  esac
done
colat=$(cd "$build" && pwd)/bin/colat
[[ -x $colat ]] || { echo "no $colat: build the colat target first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/colat-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

# seconds(command...): runs the command, prints its wall time.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

report() {  # name colat_seconds sort_seconds
  awk -v n="$1" -v c="$2" -v s="$3" \
    'BEGIN { printf "%-34s colat %7.2f s   GNU sort %7.2f s   ratio %.2f\n", n, c, s, c / s }'
}

same() {  # a b: both outputs hold the same bytes
  cmp -s "$1" "$2" || { echo "outputs differ: $1 $2" >&2; exit 1; }
}

# 1,000,000 records of 24 bytes laid out as the catalogue's date sort record:
# name (12), record numbers (4), category (2), date YYMMDD (6), all as text.
# The same records one per line (LF) for GNU sort.
awk 'BEGIN {
  srand(1); a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  for (i = 0; i < 1000000; i++) {
    name = ""; for (j = 0; j < 8; j++) name = name substr(a, int(rand() * 38) + 1, 1);
    printf "%s.%-3s%04d%02d%02d%02d%02d\n", name, substr("ZIPEXETXTARC", int(rand() * 4) * 3 + 1, 3),
      int(rand() * 10000), int(rand() * 40), int(rand() * 100), int(rand() * 12) + 1,
      int(rand() * 28) + 1
  }
}' > records.lf
tr -d '\n' < records.lf > RECORDS.DAT

c=$(seconds "$colat" RECORDS.DAT RECORDS.SRT /L24 /-19,6 /+1,12 /Q)
s=$(seconds sort -s -t '|' -k1.19,1.24r -k1.1,1.12 -o records.gnu records.lf)
tr -d '\n' < records.gnu > records.gnu.fixed
same RECORDS.SRT records.gnu.fixed
report "1,000,000 x 24-byte records" "$c" "$s"
s1=$(seconds sort -s --parallel=1 -t '|' -k1.19,1.24r -k1.1,1.12 -o records.gnu records.lf)
report "  (GNU sort on one thread)" "$c" "$s1"
rm -f records.* RECORDS.*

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
c=$(seconds "$colat" TEXT.TXT TEXT.SRT /+1,12/Q)
s=$(seconds sort -s -t '|' -k1.1,1.12 -o text.gnu TEXT.TXT)
same TEXT.SRT text.gnu
report "100 MB of text lines" "$c" "$s"
s1=$(seconds sort -s --parallel=1 -t '|' -k1.1,1.12 -o text.gnu TEXT.TXT)
report "  (GNU sort on one thread)" "$c" "$s1"
rm -f TEXT.* text.*

if (( large )); then
  # A million 512-byte user records keyed on the 31-byte name: 512 MB, more
  # than one run of memory, so scratch runs are written and merged.
  awk 'BEGIN {
    srand(3); a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; pad = sprintf("%481s", "");
    for (i = 0; i < 1000000; i++) {
      name = ""; for (j = 0; j < 12; j++) name = name substr(a, int(rand() * 26) + 1, 1);
      printf "%-31s%-481s\n", name " " i, pad
    }
  }' > users.lf
  tr -d '\n' < users.lf > USERS
  c=$(seconds "$colat" USERS USERS.SRT /L512 /+1,31 /Q)
  s=$(seconds sort -s -t '|' -k1.1,1.31 -o users.gnu users.lf)
  tr -d '\n' < users.gnu > users.gnu.fixed
  same USERS.SRT users.gnu.fixed
  report "1,000,000 x 512-byte records" "$c" "$s"
  rm -f users.* USERS*
fi
