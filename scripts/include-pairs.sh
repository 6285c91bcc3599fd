#!/usr/bin/env bash
# Lists the includes that break the layering of docs/architecture.md:
#
#   pair   A B       the files of A (A.h, A.cpp) include B.h and those of B include A.h
#   up     FILE INC  FILE's folder lies below INC's in the layer list, so the include runs upwards
#   host   FILE INC  an add-in folder includes host/
#   unlisted FILE    FILE lies in no folder of the layer list
#
# The layer list is read from the code block under "Layers and folders" in
# docs/architecture.md: each line that starts with a folder name, highest first. A folder
# belongs to the longest listed folder it lies in; includes within one listed folder are free.
# Only the listed folders are looked at (tests, bench and fuzz stand outside the layers).
#
# Usage: scripts/include-pairs.sh [ROOT]    (ROOT defaults to the tree this script is in)
# Prints one finding per line and exits 1 when there is any, 0 when there is none.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

layers=$(awk '
    /^## Layers and folders/ { section = 1; next }
    section && /^```/ { if (inblock) exit; inblock = 1; next }
    inblock && /^[a-z]/ { sub(/[ \t].*/, ""); sub(/\/$/, ""); print }
' docs/architecture.md)
if [[ -z $layers ]]; then
    echo "include-pairs: no layer list found in docs/architecture.md" >&2
    exit 2
fi

# Top folders of the listed layers, for the file search.
mapfile -t tops < <(printf '%s\n' "$layers" | cut -d/ -f1 | sort -u)

# One line per include: FILE INCLUDED-PATH, for includes that name a file of the tree.
edges=$(grep -rHo --include='*.h' --include='*.cpp' '^#include "[^"]*"' "${tops[@]}" |
    sed -E 's/:#include "([^"]*)"$/ \1/' |
    while read -r file inc; do [[ -f $inc ]] && printf '%s %s\n' "$file" "$inc"; done || true)

printf '%s\n' "$edges" | awk -v layers="$layers" '
    function layer(path,    best, bestlen, i) {
        best = ""; bestlen = 0
        for (i = 1; i <= n; i++)
            if ((path == name[i] || index(path, name[i] "/") == 1) && length(name[i]) > bestlen) {
                best = i; bestlen = length(name[i])
            }
        return best
    }
    function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
    BEGIN {
        n = split(layers, name, "\n")
        split("addin replace palette controls select fill", a, " ")
        for (i in a) addin[a[i]] = 1
        found = 0
    }
    NF == 2 {
        file = $1; inc = $2
        lf = layer(file); li = layer(inc)
        if (lf == "") {
            if (!(file in unlisted)) { print "unlisted " file; found = 1 }
            unlisted[file] = 1
            next
        }
        if (li != "" && li != lf && li < lf) {
            print "up   " file " " inc; found = 1
        }
        if (lf != "" && (name[lf] in addin) && index(inc, "host/") == 1) {
            print "host " file " " inc; found = 1
        }
        from = unit(file); to = unit(inc)
        if (from != to) edge[from, to] = 1
    }
    END {
        for (key in edge) {
            split(key, p, SUBSEP)
            if (p[1] < p[2] && ((p[2], p[1]) in edge)) { print "pair " p[1] " " p[2]; found = 1 }
        }
        exit found
    }
' | sort
exit "${PIPESTATUS[1]}"
