#!/usr/bin/env bash
# Our SVG renderer against rsvg-convert on real drawings nobody here wrote: a fixed random
# sample of the clip art of the Debian package openclipart-svg (or the renderer reference
# suite of librsvg2-tests), each drawn by both at the same size. Prints the median and 10th
# percentile of ink agreement (of the pixels not white in either picture, the share whose
# channels all differ by at most 12/255), the median by feature, and the 20 worst files with
# their side-by-side pictures (ours | rsvg-convert | disagreeing pixels in red).
#
#   scripts/svg-corpus-check.sh [--suite clipart|rsvg] [--count N] [--size PX] [--build DIR] [--out DIR]
#
# Not part of ./test: it takes minutes. Two cores are shared here; keep --count small while
# developing. The build folder defaults to build/check (optimised, made when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

suite=clipart
count=1500
size=256
build=build/check
out=build/corpus-check
while [ $# -gt 0 ]; do
  case "$1" in
    --suite) suite="$2"; shift 2 ;;
    --count) count="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

# The drawings and the other renderer, when missing.
missing=()
for p in openclipart-svg librsvg2-tests librsvg2-bin; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Our side: a small program over the host library.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTO_BENCH=OFF >/dev/null
fi
nice cmake --build "$build" -j2 --target svg_render_check >/dev/null

case "$suite" in
  clipart) files=$(find /usr/share/openclipart -type f \( -name '*.svg' -o -name '*.svgz' \) | LC_ALL=C sort) ;;
  rsvg) files=$(find /usr/libexec/installed-tests/RSVG/fixtures/reftests -type f -name '*.svg' ! -name '*-ref.svg' | LC_ALL=C sort) ;;
  *) echo "unknown suite: $suite" >&2; exit 2 ;;
esac
# The same sample every time: shuf with a fixed stream of random bytes.
sample=$(printf '%s\n' "$files" | shuf -n "$count" --random-source=<(yes tintomatique))

rm -rf "$out"
mkdir -p "$out/theirs" "$out/sides" "$out/worst"
list="$out/list.tsv"
: >"$list"
n=0
while IFS= read -r f; do
  n=$((n + 1))
  png="$out/theirs/$n.png"
  if timeout 30 rsvg-convert -w "$size" -o "$png" "$f" 2>/dev/null; then
    printf '%s\t%s\n' "$f" "$png" >>"$list"
  fi
done <<<"$sample"

"$build/svg_render_check" "$out/sides" <"$list" >"$out/results.tsv" 2>"$out/errors.log"

python3 - "$out" <<'PY'
import gzip, os, re, shutil, sys
out = sys.argv[1]
rows = []
with open(os.path.join(out, "results.tsv"), encoding="utf-8", errors="replace") as f:
    for number, line in enumerate(f, 1):
        share, ink, path, note = (line.rstrip("\n").split("\t") + [""] * 4)[:4]
        if share == "-":
            continue
        rows.append((float(share), int(ink), path, note, number))
if not rows:
    sys.exit("no drawing was rendered")

def percentile(values, p):
    values = sorted(values)
    k = (len(values) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)

features = [
    ("pattern", r"<(svg:)?pattern\b"), ("radialGradient", r"<(svg:)?radialGradient\b"),
    ("gradientTransform", r"gradientTransform="), ("linearGradient", r"<(svg:)?linearGradient\b"),
    ("text", r"<(svg:)?text\b"), ("group opacity", r"<(svg:)?g\b[^>]*(\sopacity=|[\s\";]opacity:)"),
    ("image", r"<(svg:)?image\b"), ("filter", r"<(svg:)?filter\b"), ("clipPath", r"<(svg:)?clipPath\b"),
    ("mask", r"<(svg:)?mask\b"), ("marker", r"<(svg:)?marker\b"), ("dashes", r"stroke-dasharray[=:]\s*[\"']?\s*[0-9]"),
    ("use", r"<(svg:)?use\b"), ("none of these", None),
]
by = {name: [] for name, _ in features}
for share, ink, path, note, number in rows:
    try:
        data = gzip.open(path).read() if path.endswith(".svgz") else open(path, "rb").read()
        text = data.decode("utf-8", "replace")
    except OSError:
        text = ""
    any_feature = False
    for name, rx in features:
        if rx and re.search(rx, text):
            by[name].append(share)
            any_feature = True
    if not any_feature:
        by["none of these"].append(share)

shares = [r[0] for r in rows]
print(f"{len(rows)} drawings")
print("| | median | 10th percentile |")
print("|---|---|---|")
print(f"| ink agreement | {100 * percentile(shares, 0.5):.1f} % | {100 * percentile(shares, 0.1):.1f} % |")
print()
print("| feature | drawings | median |")
print("|---|---|---|")
for name, _ in features:
    v = by[name]
    if v:
        print(f"| {name} | {len(v)} | {percentile(v, 0.5):.2f} |")
print()
print("20 worst (side by side: ours | rsvg-convert | disagreeing pixels):")
for rank, (share, ink, path, note, number) in enumerate(sorted(rows)[:20], 1):
    side = os.path.join(out, "sides", f"{number}.png")
    dest = os.path.join(out, "worst", f"{rank:02d}-{os.path.basename(path)}.png")
    if os.path.exists(side):
        shutil.copy(side, dest)
    print(f"{share:.3f} {path} {note}".rstrip())
print(f"pictures: {os.path.join(out, 'worst')}")
PY
