#!/usr/bin/env bash
# Retakes the pictures in examples/screenshots/ as a user sees them: the program's windows on a
# virtual screen under a window manager (openbox), with Qt's Czech translation, grabbed from
# the screen. Needs xvfb, openbox and qt6-translations-l10n (installed when missing).
#
#     scripts/screenshots.sh [folder]      (default: examples/screenshots)
#
# TINTO_BUILD names another build folder to use (default: build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-examples/screenshots}")
./scripts/install-deps.sh
missing=()
for p in openbox qt6-translations-l10n; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
build=${TINTO_BUILD:-build/screenshots}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_app

# A free display number, a screen, and the window manager on it.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1400x900x24 -nolisten tcp &
xvfb_pid=$!
wm_pid=
stop() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
DISPLAY=":$display" openbox &
wm_pid=$!
sleep 1

mkdir -p "$folder"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb TINTO_SCREENSHOTS="$folder" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
  "$build/tests/test_app" --gtest_filter='Screenshots*'
echo "Pictures written to $folder"
