#!/usr/bin/env bash
# The checks of the root .clang-tidy over the whole tree: the sources, their headers, the tests,
# the benchmarks and the tools. clang cannot read GCC's precompiled headers, so this uses a
# build folder of its own configured without them; only the generated sources are made there
# (Version.h, moc and rcc output), nothing is compiled.
#
#   scripts/tidy.sh [--jobs N] [--build DIR] [REGEX...]
#
# REGEX limits the run to the sources whose path matches (for example 'host/model/'). Prints
# the findings and exits non-zero when there is any. Two cores are shared here: one job
# unless told otherwise; the whole tree takes about half an hour at one job.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1
build=build/tidy
filters=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    -*) echo "unknown argument: $1" >&2; exit 2 ;;
    *) filters+=("$1"); shift ;;
  esac
done

cmake -S . -B "$build" -G Ninja -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTINTO_BENCH=ON -DTINTO_TESTS=ON >/dev/null

# The moc and rcc steps alone: the autogen targets would first build every target they
# depend on (the module, the default palette database).
for info in "$build"/CMakeFiles/*_autogen.dir/AutogenInfo.json "$build"/*/CMakeFiles/*_autogen.dir/AutogenInfo.json; do
  [ -e "$info" ] && cmake -E cmake_autogen "$info" ""
done
for info in "$build"/CMakeFiles/*_autogen.dir/AutoRcc_*_Info.json "$build"/*/CMakeFiles/*_autogen.dir/AutoRcc_*_Info.json; do
  [ -e "$info" ] && cmake -E cmake_autorcc "$info" ""
done

# Our own sources only, not what moc and rcc wrote.
root="$(pwd)"
if [ ${#filters[@]} -eq 0 ]; then
  filters=("^$root/(addin|bench|cli|common|controls|fill|fuzz|host|palette|replace|resources|select|tests|tools)/")
fi

log="$build/tidy.log"
# run-clang-tidy colours its output whatever it writes to; the log is kept plain.
nice run-clang-tidy -quiet -j "$jobs" -p "$build" "${filters[@]}" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' >"$log" || true
# A finding is a line "path:line:col: warning|error: ... [check]"; print each once.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "$(echo "$findings" | wc -l) findings (full output in $log)"
  exit 1
fi
echo "clang-tidy: no findings"
