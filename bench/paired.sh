# Sourced by the benchmarks: times two commands in turn (A B A B ...), as
# whole processes, and prints each one's median wall time and peak memory
# with the ratio of the medians, so a comparison holds while the machine's
# speed drifts.
#   paired_report NAME RUNS 'COMMAND A' 'COMMAND B'
# The commands are strings run by bash -c (the benchmark's own commands, never
# data). When PAIRED_SETUP is set, that command runs before each timed run,
# untimed (to put back the files a run changes); when PAIRED_DIR is set, both
# run in that directory (each command is then one bash start and its
# program, alike on both sides). The medians are also left in
# PAIRED_A and PAIRED_B. Needs GNU time at /usr/bin/time.

_paired_run() {  # command -> "seconds kilobytes"
  [[ -z ${PAIRED_SETUP:-} ]] || bash -c "$PAIRED_SETUP"
  local report start end here=$PWD
  report=$(mktemp)
  [[ -z ${PAIRED_DIR:-} ]] || cd "$PAIRED_DIR"
  start=$(date +%s%N)
  /usr/bin/time -o "$report" -f '%M' bash -c "exec $1" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  cd "$here"
  echo "$(( (end - start) / 1000 ))e-6 $(tail -1 "$report")"
  rm -f "$report"
}

_median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

paired_report() {
  local name=$1 runs=$2 a=$3 b=$4 i ta="" tb="" ma=0 mb=0 r s k
  _paired_run "$a" >/dev/null  # warm-up: the page cache holds the inputs
  _paired_run "$b" >/dev/null
  for ((i = 0; i < runs; i++)); do
    read -r s k < <(_paired_run "$a"); ta+="$s"$'\n'; (( k > ma )) && ma=$k
    read -r s k < <(_paired_run "$b"); tb+="$s"$'\n'; (( k > mb )) && mb=$k
  done
  local sa sb
  sa=$(printf '%s' "$ta" | _median)
  sb=$(printf '%s' "$tb" | _median)
  PAIRED_A=$sa PAIRED_B=$sb
  awk -v n="$name" -v a="$sa" -v b="$sb" -v ma="$ma" -v mb="$mb" 'BEGIN {
    printf "%-40s ours %7.3f s %7.1f MB   yardstick %7.3f s %7.1f MB   time %.2f  memory %.2f\n",
      n, a, ma / 1024, b, mb / 1024, (b > 0 ? a / b : 0), (mb > 0 ? ma / mb : 0) }'
}
