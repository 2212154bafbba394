#!/usr/bin/env bash
# Remakes the sample board in examples/board: the binary files from the
# suite's record layouts (makeboard), then the compiled texts and the
# catalogue from the hand-made sources, by the suite's own programs.
# Usage: examples/make-board.sh [BUILD_DIR]   (after a build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
board=$top/examples/board
"$build/examples/makeboard" "$board"
cd "$board"
run() { KORVEN_DRIVE_C="$board" KORVEN_CLOCK="2026-12-26 12:00:00" "$build/bin/$1" >/dev/null; }
run areabild </dev/null
run phrasbnk </dev/null
printf 'MAINHELP\r' | run guidepak
run catbuild </dev/null
printf "FMISSING.LST\r" | run listvrfy
rm -f LPT1.TXT
