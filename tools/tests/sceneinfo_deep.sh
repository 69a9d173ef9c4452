#!/bin/sh
# Runs the built sceneseeds and sceneinfo on scene files nested to the reader's limit and beyond it: the tree is
# printed to a bounded depth with a line for the levels left out, and the deeper file is refused by name.
set -u
seeds="$1"
sceneinfo="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$seeds" "$dir" >/dev/null || { echo "sceneseeds failed"; exit 1; }

"$sceneinfo" "$dir/deep_at_limit.nif" >"$dir/at.txt" 2>&1 || { echo "sceneinfo refused a file at the limit"; exit 1; }
grep -q "more levels not shown" "$dir/at.txt" || { echo "no line for the levels left out"; exit 1; }
lines=$(wc -l <"$dir/at.txt")
# Header, 1024 block lines and a tree cut at 64 levels: far below one line per level of indent.
[ "$(wc -c <"$dir/at.txt")" -lt 400000 ] || { echo "output too large"; exit 1; }

if "$sceneinfo" "$dir/deep_beyond_limit.nif" >"$dir/beyond.txt" 2>&1; then
    echo "sceneinfo accepted a file beyond the limit"; exit 1
fi
grep -q "result: 7 Malformed NIF file: the scene is nested 1025 levels deep" "$dir/beyond.txt" ||
    { echo "the refusal does not name the depth"; cat "$dir/beyond.txt" | tail -3; exit 1; }

"$sceneinfo" "$dir/all_classes.nif" >"$dir/all.txt" 2>&1 || { echo "sceneinfo refused all_classes.nif"; tail -3 "$dir/all.txt"; exit 1; }
echo "ok ($lines lines for 1024 levels)"
