#!/usr/bin/env bash
# Our command-line program against Inkscape on one generated drawing: N rectangles (100 000
# unless told) in 1 000 colours, groups of ten. From one run each, the processor time (user +
# system) and peak memory (maximum resident set) of
#   - Inkscape opening it and listing its objects (`inkscape --query-all`),
#   - `tintomatique-cli fills` (open, group the fills, print the rows),
#   - `tintomatique-cli recolour` of every fill (open, match, recolour, save; the run fails
#     when the saved drawing's fill values did not change),
# and Inkscape's figures as ratios to ours (goal: at least 20 times the processor time and at
# least 8 times the memory).
#
#   bench/peers.sh [--objects N] [--build DIR] [--ours-only]
#
# --ours-only leaves Inkscape out (for sizes it takes minutes to open, as the cost-growth
# check at 1 000 000 objects).
# Not part of ./test. Installs inkscape when missing; builds tintomatique-cli in the build
# folder (default build/rel, optimised) when it is not there.
set -euo pipefail
cd "$(dirname "$0")/.."

objects=100000
colours=1000
build=build/rel
ours_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --objects) objects="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --ours-only) ours_only=1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

missing=()
[ "$ours_only" = 1 ] || command -v inkscape >/dev/null || missing+=(inkscape)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BENCH=ON >/dev/null
fi
nice cmake --build "$build" -j2 --target tintomatique-cli >/dev/null
cli="$build/tintomatique-cli"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drawing="$work/peers.svg"
awk -v n="$objects" -v colours="$colours" 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"3000\" viewBox=\"0 0 4000 3000\">"
  for (i = 0; i < n; i++) {
    if (i % 10 == 0) printf "<g id=\"g%d\">\n", i / 10
    c = (i * 7919) % colours
    printf " <rect id=\"r%d\" x=\"%d\" y=\"%d\" width=\"10\" height=\"10\" fill=\"#%02x%02x%02x\"/>\n",
      i, (i % 400) * 10, int(i / 400) % 300 * 10, (c * 37) % 256, (c * 91) % 256, int(c / 4)
    if (i % 10 == 9) print "</g>"
  }
  if (n % 10) print "</g>"
  print "</svg>"
}' >"$drawing"

# Every row of the drawing gets a colour of its own (its key: the third column of `fills`).
"$cli" fills "$drawing" >"$work/rows.txt"
mapfile -t keys < <(cut -f3 "$work/rows.txt")
map=()
for i in "${!keys[@]}"; do
  map+=(--map "${keys[$i]}=#$(printf '%06x' $(((i * 104729 + 17) % 16777216)))")
done

# "user system maxKB" of one command.
measure() {
  local out="$1"
  shift
  /usr/bin/time -f '%U %S %M' -o "$out" "$@" >/dev/null 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    echo "failed: $*" >&2
    exit 1
  }
}
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
if [ "$ours_only" = 1 ]; then
  echo "0 0 0" >"$work/inkscape.t"
else
  measure "$work/inkscape.t" inkscape --query-all "$drawing"
fi
measure "$work/fills.t" "$cli" fills "$drawing"
measure "$work/recolour.t" "$cli" recolour "$drawing" "${map[@]}" -o "$work/recoloured.svg"

# The recolour row counts only when the saved file really changed: every object's fill
# value, in document order, before and after.
changed=$(paste -d' ' <(grep -o 'fill="[^"]*"' "$drawing") <(grep -o 'fill="[^"]*"' "$work/recoloured.svg") |
  awk '$1 != $2 { n++ } END { print n + 0 }')
if [ "$changed" -eq 0 ]; then
  echo "recolour saved the drawing unchanged: its row measures nothing" >&2
  exit 1
fi

echo "uptime: $(uptime)"
echo "drawing: $objects objects, ${#keys[@]} fills, $(($(stat -c %s "$drawing") / 1024)) KiB"
echo "recoloured: $changed of $(grep -c 'fill="' "$drawing") fill values changed"
awk -v n="$objects" -v ink="$(cat "$work/inkscape.t")" -v fills="$(cat "$work/fills.t")" -v rec="$(cat "$work/recolour.t")" 'BEGIN {
  split(ink, i, " "); split(fills, f, " "); split(rec, r, " ")
  ic = i[1] + i[2]; fc = f[1] + f[2]; rc = r[1] + r[2]
  printf "%-44s %10s %10s\n", "", "cpu s", "peak MB"
  if (ic > 0) printf "%-44s %10.2f %10.1f\n", "inkscape --query-all", ic, i[3] / 1024
  printf "%-44s %10.2f %10.1f\n", "tintomatique-cli fills", fc, f[3] / 1024
  printf "%-44s %10.2f %10.1f\n", "tintomatique-cli recolour (open, match, save)", rc, r[3] / 1024
  printf "%-44s %10.2f %10.2f\n", "per object: recolour cpu us, peak KB", rc / n * 1e6, r[3] / n
  if (ic == 0) exit
  printf "\ninkscape / ours (goal: cpu >= 20, memory >= 8)\n"
  printf "%-44s %10.1f %10.1f\n", "against fills", ic / (fc > 0 ? fc : 0.01), i[3] / f[3]
  printf "%-44s %10.1f %10.1f\n", "against recolour", ic / (rc > 0 ? rc : 0.01), i[3] / r[3]
}'
