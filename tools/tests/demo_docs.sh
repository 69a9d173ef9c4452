#!/bin/bash
# Checks what a newcomer reads against what the demo run does:
# - README.md stays short (at most 150 lines) and narrow (every line under 120 characters);
# - the shots docs/demo.md lists (the first column of its table under "## The shots") are the shots of
#   scripts/run-steps.txt, which scripts/run.sh runs and prints, in the same order;
# - every shot of a demo-script step is saved by that script (a "shot NAME" line of data/Demo/FILE);
# - the page of the shots, written from the steps, names every shot in the steps' order and its check passes when
#   the pictures are there, and fails when one is missing.
#
#   demo_docs.sh ROOT
set -u
root="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "$1"; failed=1; }
steps="$root/scripts/run-steps.txt"
page="$root/scripts/shot-page.sh"

lines=$(wc -l <"$root/README.md")
[ "$lines" -le 150 ] || fail "README.md has $lines lines (at most 150)"
awk 'length($0) >= 120 { printf "README.md:%d is %d characters wide (under 120)\n", NR, length($0); bad = 1 }
     END { exit bad }' "$root/README.md" || failed=1

"$page" shots "$steps" >"$dir/steps.txt" || fail "the steps file cannot be read"
[ -s "$dir/steps.txt" ] || fail "the steps file lists no shot"
[ -z "$(sort "$dir/steps.txt" | uniq -d)" ] || fail "shots named twice in the steps: $(sort "$dir/steps.txt" | uniq -d)"
awk '/^## / { in_shots = ($0 == "## The shots"); next }
     in_shots && /^\| *`/ { split($0, cells, "`"); print cells[2] }' "$root/docs/demo.md" >"$dir/docs.txt"
diff "$dir/steps.txt" "$dir/docs.txt" >"$dir/diff.txt" ||
    { fail "docs/demo.md's shots (>) differ from scripts/run-steps.txt's (<):"; cat "$dir/diff.txt"; }

# Each script step's shots against its script's "shot" lines.
script=""
while read -r word first rest; do
    case "$word" in
        step)
            script=""
            [ "$first" = script ] && script="${rest%% *}"
            if [ -n "$script" ] && [ ! -f "$root/data/Demo/$script" ]; then
                fail "the steps name data/Demo/$script, which does not exist"
                script=""
            fi
            ;;
        shot)
            [ -n "$script" ] || continue
            grep -qx "shot ${first%.jpg}" "$root/data/Demo/$script" ||
                fail "data/Demo/$script saves no shot ${first%.jpg}, which the steps list"
            ;;
    esac
done <"$steps"

# The page: every shot once, in the steps' order; its check passes over the pictures and fails without one.
mkdir "$dir/shots"
while read -r file; do printf 'picture' >"$dir/shots/$file"; done <"$dir/steps.txt"
"$page" write "$steps" "$dir/shots" || fail "the page was not written"
grep -o '<img src="[^"]*"' "$dir/shots/index.html" | sed 's/^<img src="//; s/"$//' >"$dir/page.txt"
cmp -s "$dir/steps.txt" "$dir/page.txt" || fail "the page does not show the steps' shots in their order"
"$page" check "$dir/shots/index.html" || fail "the page's check fails with every picture there"
rm "$dir/shots/$(tail -n 1 "$dir/steps.txt")"
"$page" check "$dir/shots/index.html" 2>/dev/null && fail "the page's check passes with a picture missing"
exit $failed
