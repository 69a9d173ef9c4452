#!/bin/sh
# The built tools on the generated meshes: a path across the demo town and one across a tiled map, a position, a walk that arrives, and
# refusals of a broken mesh and of a path into the sea.
set -eu
navmeshgen=$1
navtool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$navmeshgen" "$dir"
"$navtool" path "$dir/town.xml" 150 150 0 5850 5850 0 > "$dir/path.txt"
grep -q '^0: 150 150' "$dir/path.txt"
grep -q ': 5850 5850' "$dir/path.txt"
grep -q '^length ' "$dir/path.txt"
# A map wider than one navigation grid (tiles): the path passes both walls' gaps to the far end.
"$navtool" path "$dir/widemap.xml" 500 1500 0 39500 1500 0 | grep -q ': 39500 1500'
"$navtool" near "$dir/floor500.xml" 1000 1000 0 | grep -q 'position 1000 1000 .* height 50[0-5]'
"$navtool" walk "$dir/lcorridor.xml" 200 200 1800 1800 300 30 | tail -n 1 | grep -q 'state 2'
if "$navtool" path "$dir/seaisland.xml" 0 0 0 5000 0 0 > /dev/null; then exit 1; fi
printf '<mesh><v x="0" y="0" z="0"/><t a="0" b="1" c="2"/></mesh>' > "$dir/broken.xml"
if "$navtool" near "$dir/broken.xml" 0 0 0 2> /dev/null; then exit 1; fi
echo "navtool_demo: ok"
