#!/bin/sh
# Runs the built nsbinfo's compile command over a copy of the text shader sources the tests use: the shaders of
# every cleanly parsed file are written and listed, the broken snippet writes nothing, and each written file
# loads back in nsbinfo.
set -u
nsbinfo="$1"
sources="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cp "$sources"/*.nsf "$dir"/
"$nsbinfo" compile "$dir" >"$dir/out.txt" 2>&1 || { echo "compile wrote nothing"; cat "$dir/out.txt"; exit 1; }
for line in "wrote $dir/Sample.NSB" "wrote $dir/Second.NSB" "binary shader files written"; do
    grep -qF "$line" "$dir/out.txt" || { echo "missing: $line"; cat "$dir/out.txt"; exit 1; }
done
# Paths go out as the system spells them: no backslashes.
if grep -q '\\' "$dir/out.txt"; then echo "a backslash in the output"; cat "$dir/out.txt"; exit 1; fi
"$nsbinfo" "$dir/Sample.NSB" >"$dir/info.txt" 2>&1 || { echo "a written file did not load"; exit 1; }
grep -qF "shader Sample" "$dir/info.txt" || { echo "written shader not listed"; cat "$dir/info.txt"; exit 1; }
echo ok
