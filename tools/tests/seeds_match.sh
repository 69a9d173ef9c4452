#!/bin/sh
# Runs a seed writer into an empty folder and compares every file it writes (in subfolders too) with the committed
# seed of that path: a change to the writer or to what it builds on must not change the seeds unnoticed. Files named
# after the corpus folder have bytes that vary between builds (an order that follows heap addresses): they are only
# checked to be committed. A leading "--option OPTION" runs the writer as WRITER OPTION FOLDER (a writer of several
# fuzzers' seeds).
#
#   seeds_match.sh [--option OPTION] WRITER CORPUS [FILE...]
set -u
option=""
if [ "$1" = "--option" ]; then
    option="$2"
    shift 2
fi
writer="$1"
corpus="$2"
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if [ -n "$option" ]; then
    "$writer" "$option" "$dir" >/dev/null
else
    "$writer" "$dir" >/dev/null
fi || { echo "the seed writer failed"; exit 1; }
count=0
for file in $(cd "$dir" && find . -type f | sort); do
    case " $* " in
        *" ${file#./} "*) [ -f "$corpus/$file" ] || { echo "$file is not committed"; exit 1; } ;;
        *) cmp -s "$dir/$file" "$corpus/$file" || { echo "$file differs from the committed seed"; exit 1; } ;;
    esac
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "the seed writer wrote nothing"; exit 1; }
echo "ok ($count seeds match)"
