#!/usr/bin/env bash
# Builds the sanitised `ci` preset and runs every test; runs every fuzz target over its seed corpus first.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh

cmake --preset fuzz >/dev/null
fuzzers="build/fuzz/fuzzers.txt"
if [ -s "$fuzzers" ]; then
    # Only the fuzz targets (and the libraries they link) are built with clang.
    cmake --build --preset fuzz -j "$jobs" --target $(tr '\n' ' ' < "$fuzzers")
    while read -r name; do
        [ -n "$name" ] || continue
        work="$(mktemp -d)"
        echo "fuzz: $name over fuzz/corpus/$name"
        "build/fuzz/fuzz/$name" -max_total_time="${TALUVESTA_FUZZ_SECONDS:-3}" -seed=1 -print_final_stats=0 \
            "$work" "fuzz/corpus/$name" 2>"$work.log" || { cat "$work.log"; exit 1; }
        rm -rf "$work" "$work.log"
    done < "$fuzzers"
fi

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
