#!/usr/bin/env bash
# Metafile corpus check (not part of ./test): a fixed sample of the public-domain clip art of
# the Debian package openclipart-svg is converted to EMF and WMF by inkscape; each metafile is
# drawn by our reader and by a reference, and our SVG save of the EMF is drawn by rsvg-convert.
# The EMF reference is inkscape's own reading. The WMF reference draws pens as the format's
# system does, one device pixel wide at the least: inkscape reads the WMF into plain SVG, every
# stroke under one pixel of the compared picture is widened to one pixel, and inkscape draws
# that. Ink agreement (of the pixels not white in either picture, the share that agree) is
# printed as median and 10th percentile, as seen (both pictures blurred by a Gaussian of
# 1.5 pixels, agreeing within 24/255 in every channel) and strict (unblurred, within 12/255),
# with the 10 worst side by side.
#
#   scripts/metafile-corpus.sh [-n COUNT] [-o OUTDIR] [-b BUILDDIR]
#
# COUNT files (150 by default) are taken at even steps through the package's sorted file
# list, so the sample is the same on every machine. The build folder must hold the
# metafile_corpus tool (cmake --build BUILDDIR --target metafile_corpus).
set -euo pipefail
shopt -s nullglob

count=150
out=/tmp/metafile-corpus
build=build/dev
while getopts "n:o:b:" opt; do
  case $opt in
    n) count=$OPTARG ;;
    o) out=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,18p' "$0"; exit 64 ;;
  esac
done

need=()
for p in inkscape openclipart-svg librsvg2-bin; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

tool=$(realpath "$build")/metafile_corpus
[ -x "$tool" ] || { echo "No $tool: build the metafile_corpus target first." >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp}
width=600
mkdir -p "$out/files" "$out/worst"

mapfile -t all < <(find /usr/share/openclipart/svg -name '*.svg' | LC_ALL=C sort)
step=$(( ${#all[@]} / count ))
[ "$step" -ge 1 ] || step=1
sample=()
for (( i = 0; i < ${#all[@]} && ${#sample[@]} < count; i += step )); do sample+=("${all[$i]}"); done

# inkscape runs the commands ten to a process, then once more one to a process for what is
# still missing: a file that ends the process then costs only itself. A file it cannot convert
# is left out.
inkscape_batch() {  # commands file, commands per process
  local chunk=$out/chunk.txt
  [ -s "$1" ] || return 0
  split -l "$2" "$1" "$out/chunk-"
  for part in "$out"/chunk-*; do
    { cat "$part"; echo quit; } > "$chunk"
    timeout 600 inkscape --shell < "$chunk" >> "$out/inkscape.log" 2>&1 || true
    rm -f "$part"
  done
}
commands=$out/convert.txt
conversions() {
  : > "$commands"
  for i in "${!sample[@]}"; do
    base=$out/files/$i
    [ -s "$base.emf" ] && [ -s "$base.wmf" ] && continue
    printf 'file-open:%s;export-filename:%s.emf;export-do;export-filename:%s.wmf;export-do;file-close\n' \
      "${sample[$i]}" "$base" "$base" >> "$commands"
  done
}
# The picture inkscape draws of IN, the page WIDTH pixels wide on white.
drawing() {  # IN OUT.png
  printf 'file-open:%s;export-filename:%s;export-width:%d;export-background:white;export-background-opacity:1;export-do;file-close\n' \
    "$1" "$2" "$width" >> "$commands"
}
# The EMF is drawn as inkscape reads it; the WMF is read into plain SVG first.
readings() {
  : > "$commands"
  for i in "${!sample[@]}"; do
    base=$out/files/$i
    [ -s "$base.emf" ] && [ ! -s "$base-inkscape-emf.png" ] && drawing "$base.emf" "$base-inkscape-emf.png"
    [ -s "$base.wmf" ] && [ ! -s "$base-inkscape-wmf.svg" ] &&
      printf 'file-open:%s.wmf;export-filename:%s-inkscape-wmf.svg;export-plain-svg;export-do;file-close\n' \
        "$base" "$base" >> "$commands"
  done
  return 0
}
# The WMF reference: inkscape's reading with its pens widened to one pixel, drawn by inkscape.
hairlines() {
  : > "$commands"
  for i in "${!sample[@]}"; do
    base=$out/files/$i
    [ -s "$base-inkscape-wmf.svg" ] && [ ! -s "$base-hairlines-wmf.png" ] || continue
    "$tool" hairlines "$base-inkscape-wmf.svg" "$base-hairlines-wmf.svg" "$width" > /dev/null 2>&1 &&
      drawing "$base-hairlines-wmf.svg" "$base-hairlines-wmf.png"
  done
  return 0
}
: > "$out/inkscape.log"
for step in conversions readings hairlines; do
  for per in 10 1; do
    $step
    inkscape_batch "$commands" "$per"
  done
done

# The shares of ink agreement of two pictures, as seen and strict (two columns), or "-" for
# both when either picture is missing.
agreement() {
  local strict seen ink
  read -r strict seen ink < <("$tool" compare "$1" "$2" 2>/dev/null) || true
  printf '%s\t%s' "${seen:--}" "${strict:--}"
}

results=$out/results.tsv
printf 'file\temf seen\temf strict\twmf seen\twmf strict\tsaved seen\tsaved strict\n' > "$results"
for i in "${!sample[@]}"; do
  base=$out/files/$i
  row=("${sample[$i]#/usr/share/openclipart/svg/}")
  rm -f "$base"-ours-*.png "$base-saved.svg" "$base-saved.png"
  size=
  for kind in emf wmf; do
    score=$'-\t-'
    reference=$base-inkscape-emf.png
    [ "$kind" = wmf ] && reference=$base-hairlines-wmf.png
    if [ -s "$base.$kind" ] && [ -s "$reference" ]; then
      if [ "$kind" = emf ]; then
        size=$(timeout 120 "$tool" render "$base.emf" "$base-ours-emf.png" "$width" "$base-saved.svg" 2>/dev/null) || true
      else
        timeout 120 "$tool" render "$base.wmf" "$base-ours-wmf.png" "$width" >/dev/null 2>&1 || true
      fi
      [ -s "$base-ours-$kind.png" ] && score=$(agreement "$base-ours-$kind.png" "$reference")
    fi
    row+=("$score")
  done
  # The saved file is drawn on a picture of our render's size, its page stretched to it as ours.
  saved=$'-\t-'
  read -r w h <<< "${size:-$width 0}"
  if [ -s "$base-saved.svg" ] && [ "${h:-0}" -gt 0 ] \
    && rsvg-convert -w "$w" -h "$h" -b white "$base-saved.svg" -o "$base-saved.png" 2>/dev/null; then
    saved=$(agreement "$base-ours-emf.png" "$base-saved.png")
  fi
  row+=("$saved")
  (IFS=$'\t'; echo "${row[*]}") >> "$results"
done

stat() {  # median and 10th percentile of a column
  tail -n +2 "$results" | cut -f"$1" | grep -v '^-$' | LC_ALL=C sort -g | awk '
    { v[NR] = $1 } END {
      if (!NR) { printf "-      / -     "; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      p = int(0.1 * (NR - 1)) + 1
      printf "%.3f / %.3f (%d files)", m, v[p], NR }'
}
echo
echo "Ink agreement over ${#sample[@]} drawings, median / 10th percentile:"
echo "| | as seen | strict | goal (as seen) |"
echo "|---|---|---|---|"
echo "| EMF, ours vs inkscape's reading | $(stat 2) | $(stat 3) | ≥ 0.98 / ≥ 0.90 |"
echo "| WMF, ours vs inkscape's reading, pens ≥ 1 pixel | $(stat 4) | $(stat 5) | ≥ 0.98 / ≥ 0.90 |"
echo "| our saved SVG (rsvg-convert) vs our own render, EMF | $(stat 6) | $(stat 7) | ≥ 0.99 / ≥ 0.97 |"

echo
echo "The 10 worst (lowest of the three scores as seen), side by side in $out/worst:"
rm -f "$out"/worst/*.png
tail -n +2 "$results" | awk -F'\t' '{ m = 2; for (c = 2; c <= 6; c += 2) if ($c != "-" && $c + 0 < m) m = $c + 0; print m "\t" NR - 1 "\t" $0 }' |
  LC_ALL=C sort -g | head -10 | while IFS=$'\t' read -r worst i file emf emfStrict wmf wmfStrict saved savedStrict; do
    base=$out/files/$i
    picture=$out/worst/$(printf '%02d' "$i")-$(basename "$file" .svg).png
    "$tool" side "$picture" "inkscape EMF=$base-inkscape-emf.png" "ours EMF=$base-ours-emf.png" \
      "saved SVG=$base-saved.png" "reference WMF=$base-hairlines-wmf.png" "ours WMF=$base-ours-wmf.png" 2>/dev/null || true
    printf '  %s  emf %s (%s)  wmf %s (%s)  saved %s (%s)  %s\n' "$worst" "$emf" "$emfStrict" "$wmf" "$wmfStrict" \
      "$saved" "$savedStrict" "$file"
  done
echo "Scores per file: $results"
