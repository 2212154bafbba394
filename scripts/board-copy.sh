#!/usr/bin/env bash
# Copies the sample board to a fresh scratch directory and prints its path
# and the KORVEN_DRIVE_C line that points the programs at it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
board=$(mktemp -d "${TMPDIR:-/tmp}/korven-board-XXXXXX")
cp -r "$top/examples/board/." "$board/"
echo "A fresh copy of the sample board is in $board. To try a program on it:"
echo "  cd $board && export KORVEN_DRIVE_C=$board PATH=$top/build/bin:\$PATH"
