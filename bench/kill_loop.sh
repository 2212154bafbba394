#!/usr/bin/env bash
# Kills each program of the suite (kill -9) at random moments of its run on
# fresh copies of the sample board, and checks that nothing was lost: after
# each kill every file of the board is byte for byte as it was before or as a
# complete run leaves it, and the program's next run leaves no temporary of
# the killed one behind. POSTSHFT's next run may complete an interrupted
# renumbering first, so for it the files are checked after that run.
#   bench/kill_loop.sh [BUILD_DIR] [ROUNDS] [PROGRAM ...]
# BUILD_DIR defaults to build, ROUNDS (kills per program) to 20; without
# programs, every one that changes a file. Run it as long as you like:
#   while bench/kill_loop.sh build 50; do :; done
# Prints one line per program and exits 1 at the first loss found.
set -euo pipefail

build=${1:-build}
rounds=${2:-20}
shift $(( $# > 2 ? 2 : $# ))
bin=$(cd "$build" && pwd)/bin
here=$(cd "$(dirname "$0")/.." && pwd)
board=$here/examples/board
[[ -d $board ]] || { echo "no sample board at $board" >&2; exit 1; }

# program|arguments|keys (printf escapes)|rules: the sample board's tries.
# Rules name the files that may be caught between their old and new forms:
#   inplace:FILE:LENGTH  changed record by record in place, as files that live
#                        nodes share are: each record old or new;
#   log:FILE:MAIN        appended to: a part of the new lines may be there,
#                        but only once MAIN is wholly new (a log never records
#                        what did not happen); MAIN - for none;
#   steps:FILE:LENGTH    as inplace, but a record the run changes in several
#                        steps (FILEVETO, once per rejected upload of a user)
#                        may stand at any step; every other record is old;
#   perm:FILE:LENGTH:OF  the records of OF as they were, in another order (a
#                        sorted copy of the user file: whole, nothing lost);
#   index:FILE:USERS     a name index whose every entry names the user file's
#                        record it points at (the index of a sorted file).
tries=(
  'membmgr|P|Y|perm:USERS:512:USERS perm:USERS.BAK:512:USERS index:USERS.IND:USERS log:USERS.GON:USERS log:USERGRAF.DAT:USERS'
  'flagswep||S7 8\rQ|inplace:USERS:512'
  'lvlshift||10\r20\rY\r|inplace:USERS:512'
  'tierset||10,12\r0,0\r|inplace:USERS:512'
  'readmrk||1024\r|inplace:USERS:512'
  'rostdump|USERS.TXT||'
  'rostsync|C:\ C:\NEIGHBOR\||inplace:NEIGHBOR/USERS:512 log:NEIGHBOR/NEWUSERS.IND:NEIGHBOR/USERS'
  'catbuild|||'
  'listtrim||MISSING.LST\r|log:DIRLIST.GON:DIRLIST'
  'intake|C:\FILES\UPLOADS\*.*||log:UPLOAD.DIR:-'
  'purglist||PURGE.LST\r|'
  'postshft||1\r|'
  'replylnk|||inplace:MESSAGES.IND:165'
  'postrelo||6\r2\r0\r|inplace:MESSAGES.IND:165'
  'penswap||IVO STERNE\rIVO STERN-WELLS\r|inplace:MESSAGES.IND:165'
  'callers||5200\r|inplace:MESSAGES.TXT:128'
  'pkttidy|SUCCESS||'
  'guidepak||MAINHELP\r|'
  'areabild|||'
  'phrasbnk|||'
  'evntclok|12-31-26 23:30||'
  'talyfeed||1\r|inplace:FILEHIST.RND:17'
  'tallyfix||MEGADEMO.ZIP\rN7\r\r\r|inplace:FILEHIST.RND:17'
  'xferrnk|||'
  'fileveto||n\r|steps:USERS:512'
)

work=$(mktemp -d "${TMPDIR:-/tmp}/kill-loop.XXXXXX")
trap 'rm -rf "$work"' EXIT

names() { (cd "$1" && find . -type f ! -name LPT1.TXT | sed 's|^\./||' | sort); }

# run DIR PROGRAM ARGS KEYS: the program to its end on the board in DIR.
run() {
  local dir=$1 prog=$2 args=$3 keys=$4
  # shellcheck disable=SC2086  # the arguments are split as a command line
  (cd "$dir" && printf "$keys" | KORVEN_DRIVE_C="$dir" KORVEN_CLOCK="2026-12-31 12:00:00" \
    "$bin/$prog" $args >/dev/null 2>&1) || true
}

fresh() { rm -rf "$1" && cp -r "$board" "$1"; }

# check OLD NEW NOW RULES...: every file of NOW is as in OLD or as in NEW (or
# between them as its rule allows); a file of OLD is missing from NOW only
# when a whole run removes it. Files of neither (temporaries) are checked
# after the next run. Prints what is wrong; exit status 1 then.
check() {
  perl -e '
    use strict; use warnings;
    my ($old, $new, $now, @rules) = @ARGV;
    my (%inplace, %log, %perm, %index, %steps);
    for (@rules) {
      my ($kind, $file, $arg, $of) = split /:/;
      $inplace{$file} = $arg if $kind eq "inplace" || $kind eq "steps";
      $steps{$file} = 1 if $kind eq "steps";
      $log{$file} = $arg if $kind eq "log";
      $perm{$file} = [$arg, $of] if $kind eq "perm";
      $index{$file} = $arg if $kind eq "index";
    }
    sub records { my ($d, $len) = @_; return sort map { substr($d, $_ * $len, $len) } 0 .. int((length($d) - 1) / $len); }
    sub norm { my $n = uc shift; $n =~ s/[\0 ]+$//; return $n; }
    sub slurp { my $p = shift; return undef unless -f $p; local $/; open my $f, "<:raw", $p or die "$p: $!"; my $d = <$f>; return $d; }
    sub files { my $d = shift; my @f = `cd "$d" && find . -type f ! -name LPT1.TXT`; chomp @f; s|^\./|| for @f; return @f; }
    my %seen;
    for my $file (files($now), files($old)) {
      next if $seen{$file}++;
      my ($o, $n, $c) = map { slurp("$_/$file") } $old, $new, $now;
      next if !defined $o && !defined $n;             # a temporary
      if (!defined $c) { next if !defined $n; print "$file is missing\n"; exit 1 }
      next if (defined $o && $c eq $o) || (defined $n && $c eq $n);
      if (defined $inplace{$file} && defined $o && defined $n) {
        my $len = $inplace{$file}; my $ok = length($c) == length($o) || length($c) == length($n);
        for (my $at = 0; $ok && $at < length $c; $at += $len) {
          my $r = substr($c, $at, $len);
          $ok = ($at < length $o && $r eq substr($o, $at, $len)) || ($at < length $n && $r eq substr($n, $at, $len)) ||
                ($steps{$file} && substr($o, $at, $len) ne substr($n, $at, $len));
        }
        next if $ok;
      }
      if (defined $perm{$file}) {
        my ($len, $of) = @{$perm{$file}};
        my $base = slurp("$old/$of") // "";
        next if length($c) == length($base) && join("", records($c, $len)) eq join("", records($base, $len));
      }
      if (defined $index{$file}) {
        my $users = slurp("$now/$index{$file}") // "";
        my $ok = length($c) % 33 == 0;
        for (my $at = 0; $ok && $at < length $c; $at += 33) {
          my $r = unpack("s<", substr($c, $at + 31, 2));
          $ok = $r >= 1 && $r * 512 <= length($users) &&
                norm(substr($c, $at, 31)) eq norm(substr($users, ($r - 1) * 512, 31));
        }
        next if $ok;
      }
      if (defined $log{$file}) {
        my $from = $o // ""; my $main = $log{$file};
        next if $c eq $from;  # made, or opened, and nothing recorded yet
        if (defined $n && substr($c, 0, length $from) eq $from && substr($n, 0, length $c) eq $c) {
          next if $main eq "-";
          my ($mn, $mc) = (slurp("$new/$main"), slurp("$now/$main"));
          next if defined $mn && defined $mc && $mn eq $mc;
          print "$file records what $main does not hold\n"; exit 1;
        }
      }
      print "$file is neither the old nor the new version\n"; exit 1;
    }
  ' "$@"
}

status=0
for t in "${tries[@]}"; do
  IFS='|' read -r prog args keys rules <<<"$t"
  if (( $# > 0 )) && [[ " $* " != *" $prog "* ]]; then continue; fi
  [[ -x $bin/$prog ]] || { echo "no $bin/$prog" >&2; exit 1; }
  fresh "$work/new"
  start=$(date +%s%N)
  run "$work/new" "$prog" "$args" "$keys"
  ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
  names "$work/new" > "$work/new.names"
  names "$board" > "$work/old.names"
  lost=0
  for ((i = 0; i < rounds; i++)); do
    fresh "$work/b"
    delay=$(awk -v ms="$ms" -v r="$RANDOM" 'BEGIN { printf "%.4f", ms * 1.2 * r / 32768 / 1000 }')
    printf "$keys" > "$work/keys"
    # The subshell becomes the program, so the kill reaches the program itself.
    (
      cd "$work/b" && KORVEN_DRIVE_C="$work/b" KORVEN_CLOCK="2026-12-31 12:00:00" \
        exec "$bin/$prog" $args <"$work/keys" >/dev/null 2>&1
    ) &
    pid=$!
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ $prog == postshft ]] && run "$work/b" "$prog" "$args" "$keys"
    # shellcheck disable=SC2086  # one word a rule
    if ! why=$(check "$board" "$work/new" "$work/b" $rules); then
      echo "$prog: killed after ${delay} s: $why"
      lost=1
      break
    fi
    # The next run removes what the killed one left.
    run "$work/b" "$prog" "$args" "$keys"
    left=$(comm -13 <(sort -u "$work/old.names" "$work/new.names") <(names "$work/b") || true)
    if [[ -n $left ]]; then
      echo "$prog: killed after ${delay} s, the next run left: $left"
      lost=1
      break
    fi
  done
  if (( lost )); then status=1; else printf '%-10s %3d kills over a run of about %d ms: nothing lost\n' "$prog" "$rounds" "$ms"; fi
done
exit $status
