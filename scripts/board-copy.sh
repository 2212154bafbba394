#!/usr/bin/env bash
# Copies the sample board to a fresh scratch directory; prints where it is
# and the lines that point the programs at it. With -q only the directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
board=$(mktemp -d "${TMPDIR:-/tmp}/korven-board-XXXXXX")
cp -r "$top/examples/board/." "$board/"
if [ "${1:-}" = -q ]; then echo "$board"; exit 0; fi
echo "A fresh copy of the sample board is in $board. To try the programs on it:"
echo "  cd $board; export KORVEN_DRIVE_C=$board PATH=$top/build/bin:\$PATH"
