#!/usr/bin/env bash
# Copies the sample board to a scratch directory and rebuilds its file
# catalogue there, in the terminal; the outputs stay for a look afterwards.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
board=$(mktemp -d "${TMPDIR:-/tmp}/korven-demo-XXXXXX")
cp -r "$top/examples/board/." "$board/"
cd "$board"
KORVEN_DRIVE_C="$board" "$top/$build/bin/catbuild" || true
echo
echo "The sample board is in $board:"
ls -l "$board" "$board/HOST"
