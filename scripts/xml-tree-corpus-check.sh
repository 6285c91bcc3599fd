#!/usr/bin/env bash
# Our XML tree against pugixml on every SVG file of the clip art of openclipart-svg and of the
# librsvg2-tests suite: the same parse results and the same trees, node by node, and our tree
# parsed in place gives each file's text back byte for byte. Prints the files that differ (with
# the first difference) and a summary; exit status 1 on a difference.
#
#   scripts/xml-tree-corpus-check.sh [--build DIR]
#
# Not part of ./test (about a minute). The build folder defaults to build/check (optimised,
# made when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/check
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

missing=()
for p in openclipart-svg librsvg2-tests; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BENCH=OFF -DTINTO_TESTS=OFF
fi
nice cmake --build "$build" -j2 --target xml_tree_check

{
  find /usr/share/openclipart -name '*.svg' -type f
  dpkg -L librsvg2-tests | grep '\.svg$' | while read -r f; do [ -f "$f" ] && echo "$f"; done
} | sort | "$build/xml_tree_check"
