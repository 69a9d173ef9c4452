#!/bin/sh
# Runs the built kfmtool as installed: the demo character's text and binary animation-set files dump the same
# definition, and playing it through idle, walk, wave and a chained wave prints the events with their times.
set -u
kfmtool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$kfmtool" demo "$dir/Chars" >/dev/null || { echo "kfmtool demo failed"; exit 1; }
for file in Figure.nif Figure.kf Figure.kfm FigureBinary.kfm; do
    [ -s "$dir/Chars/$file" ] || { echo "demo did not write $file"; exit 1; }
done
"$kfmtool" dump "$dir/Chars/Figure.kfm" >"$dir/text.txt" || { echo "dump of the text file failed"; exit 1; }
"$kfmtool" dump "$dir/Chars/FigureBinary.kfm" >"$dir/binary.txt" || { echo "dump of the binary file failed"; exit 1; }
cmp -s "$dir/text.txt" "$dir/binary.txt" || { echo "text and binary differ"; diff "$dir/text.txt" "$dir/binary.txt"; exit 1; }
for line in "model: Figure.nif" "root: Figure" "sequence 2: file Figure.kf index 1" "  -> 2: blend 0.25 pair end>start" \
            "  -> 3: chain 0 step 2(-1)" "  -> 1: morph 0.5" 'layer group 7 "upper": 3 priority 2'; do
    grep -qF "$line" "$dir/text.txt" || { echo "dump lacks: $line"; cat "$dir/text.txt"; exit 1; }
done

# Letter case and separators of the path do not matter.
upper=$(echo "$dir/CHARS/figure.KFM" | tr '/' '\\')
"$kfmtool" play "$upper" 1 2 1 3 --seconds 2.5 >"$dir/play.txt" || { echo "play failed"; cat "$dir/play.txt"; exit 1; }
for line in "0.0000 started 1 (at 0.0000)" "2.5000 target 2" "4.0333 stopped 1 (at 4.0000)" "4.2667 started 2 (at 4.2500)" \
            "text key 2 foot" "2.0333 end key 1 (at 2.0000)" "stopped 2" "started 3" "10.0000 current 3"; do
    grep -qF "$line" "$dir/play.txt" || { echo "play lacks: $line"; cat "$dir/play.txt"; exit 1; }
done
if "$kfmtool" play "$dir/Chars/Figure.kfm" 9 >/dev/null 2>&1; then echo "an unknown id was accepted"; exit 1; fi
printf 'not a kfm\n' >"$dir/bad.kfm"
if "$kfmtool" dump "$dir/bad.kfm" 2>"$dir/bad.txt"; then echo "a bad file was dumped"; exit 1; fi
grep -qF "result 15" "$dir/bad.txt" || { echo "no result code"; exit 1; }
echo ok
