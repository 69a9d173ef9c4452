#!/usr/bin/env bash
# Builds the release preset and runs every benchmark executable (arguments go to each of them).
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
for b in build/release/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
done
