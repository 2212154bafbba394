#!/usr/bin/env bash
# Installs, from Debian's packages only, what the build and the tests need and
# the machine lacks. Nothing is fetched from anywhere else.
# "install-deps.sh fuzz" adds the compiler and runtime of the fuzz targets.
set -euo pipefail
need=(g++ cmake ninja-build make pkg-config libncurses-dev libpng-dev libgtest-dev libgmock-dev tmux)
if [ "${1:-}" = fuzz ]; then need+=(clang-14 libclang-rt-14-dev); fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
