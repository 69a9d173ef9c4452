#!/bin/sh
# Runs the built layoutinfo on the layout fixtures as a user would: the printed tree (includes, cycles, links,
# templates), then each file written back and read again, which must print the same tree.
set -u
tool="$1"
fixtures="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$fixtures"/*.xml "$dir"/

fail() { echo "$1"; exit 1; }

"$tool" "$dir/window.xml" >"$dir/window.txt" 2>&1 || { cat "$dir/window.txt"; fail "window.xml refused"; }
grep -q "window.xml: 2 objects" "$dir/window.txt" || { cat "$dir/window.txt"; fail "window.xml: wrong object count"; }
grep -q "\[0\] class UIForm id=UID_DEMOWINDOW([0-9]*) name=\"demo\" ltwh=100, 80, 320, 240" "$dir/window.txt" ||
    fail "the window line is wrong"
grep -q "command: CID_UISHOW \"UID_DEMOPANEL\"" "$dir/window.txt" || fail "the command link is missing"
grep -q "CID_NOSUCHCOMMAND" "$dir/window.txt" && fail "an unregistered command was kept"
grep -q "class UICombinationForm id=UID_DEMOPANEL.* hidden" "$dir/window.txt" || fail "the hidden panel is wrong"
grep -q "\[1\] class UIForm id=UID_DEMOSHARED" "$dir/window.txt" || fail "the included form is missing"

"$tool" "$dir/window.xml" -o "$dir/window_out.xml" >/dev/null || fail "window.xml not written back"
head -c 42 "$dir/window_out.xml" | grep -q '^<?xml version="1.0" encoding="euc-kr" ?>' || fail "no declaration"
[ "$(head -c 3 "$dir/window_out.xml" | od -An -tx1 | tr -d ' ')" != "efbbbf" ] || fail "a byte-order mark was written"
grep -q "$(printf '\r')\$" "$dir/window_out.xml" || fail "no CR LF line ends"
"$tool" "$dir/window_out.xml" >"$dir/window_again.txt" 2>&1 || fail "the written file is refused"
tail -n +2 "$dir/window.txt" >"$dir/a.txt"
tail -n +2 "$dir/window_again.txt" >"$dir/b.txt"
cmp -s "$dir/a.txt" "$dir/b.txt" || { diff "$dir/a.txt" "$dir/b.txt"; fail "the written window reads differently"; }

"$tool" "$dir/templates.xml" >"$dir/templates.txt" 2>&1 || fail "templates.xml refused"
grep -q "templates.xml: 3 objects" "$dir/templates.txt" || { cat "$dir/templates.txt"; fail "template count"; }
grep -q "\[1\] Template (empty)" "$dir/templates.txt" || fail "the empty template entry is missing"
"$tool" "$dir/templates.xml" -o "$dir/templates_out.xml" >/dev/null || fail "templates not written back"
"$tool" "$dir/templates_out.xml" >"$dir/templates_again.txt" 2>&1 || fail "written templates refused"
grep -q "templates_out.xml: 2 objects" "$dir/templates_again.txt" || fail "written templates: wrong count"

"$tool" >/dev/null 2>&1 && fail "no usage error without a file"
"$tool" "$dir/nothing.xml" >/dev/null 2>&1 && fail "a missing file was accepted"
echo "ok"
