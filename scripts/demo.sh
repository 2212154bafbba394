#!/usr/bin/env bash
# Copies the sample board to a scratch directory and rebuilds its file
# catalogue there, in the terminal; CATBUILD's last screen stays in view.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
board=$("$top/scripts/board-copy.sh" -q)
cd "$board"
KORVEN_DRIVE_C="$board" "$top/$build/bin/catbuild" || true
echo "The sample board is in $board; to try the other programs on it:"
echo "  cd $board; export KORVEN_DRIVE_C=$board PATH=$top/$build/bin:\$PATH"
echo "then follow \"Try each program\" in README.md (make board gives another fresh copy)."
