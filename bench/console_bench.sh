#!/usr/bin/env bash
# Times 100,000 lines through the scrolling console: headless (no terminal)
# and under a real terminal (tmux). Not a test; prints both figures.
set -euo pipefail
bin=${1:-build/bench}
lines=${2:-100000}
flood="$(cd "$bin" && pwd)/consoleflood"

start=$(date +%s.%N)
"$flood" "$lines" </dev/null >/dev/null
end=$(date +%s.%N)
headless=$(awk "BEGIN{print $end - $start}")
echo "headless: ${headless}s for $lines lines"

sock="flood-$$"
done_file=$(mktemp)
tmux -L "$sock" new-session -d -x 80 -y 30 \
  "s=\$(date +%s.%N); '$flood' $lines; e=\$(date +%s.%N); echo \"\$s \$e\" > '$done_file'"
while [ ! -s "$done_file" ]; do sleep 0.1; done
read -r s e < "$done_file"
tmux -L "$sock" kill-server 2>/dev/null || true
rm -f "$done_file"
terminal=$(awk "BEGIN{print $e - $s}")
echo "tmux:     ${terminal}s for $lines lines"
echo "ratio:    $(awk "BEGIN{printf \"%.2f\", $terminal / $headless}")"
