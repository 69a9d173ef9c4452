#!/usr/bin/env bash
# Builds the sanitised `ci` preset and runs every test; runs every fuzz target over its seed corpus first; last,
# builds the non-unity `nounity` preset and runs the crash-guard tests in it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh
scripts/check-includes.sh

cmake --preset fuzz >/dev/null
fuzzers="build/fuzz/fuzzers.txt"
if [ -s "$fuzzers" ]; then
    # Only the fuzz targets (and the libraries they link) are built with clang.
    cmake --build --preset fuzz -j "$jobs" --target $(tr '\n' ' ' < "$fuzzers")
    # The seed replays run side by side, one per job; the first failure prints its log and fails the run.
    replay() {
        local name="$1" work
        work="$(mktemp -d)"
        # Each target runs in a scratch folder of its own, so files it writes (logs, saves) stay out of the tree.
        mkdir "$work/run"
        if ! (cd "$work/run" && "$root/build/fuzz/fuzz/$name" -max_total_time="${TALUVESTA_FUZZ_SECONDS:-3}" \
            -seed=1 -print_final_stats=0 "$work" "$root/fuzz/corpus/$name") >"$work.log" 2>&1; then
            printf 'fuzz: %s FAILED over fuzz/corpus/%s\n%s\n' "$name" "$name" "$(cat "$work.log")"
            rm -rf "$work" "$work.log"
            return 255 # stops xargs
        fi
        echo "fuzz: $name over fuzz/corpus/$name"
        rm -rf "$work" "$work.log"
    }
    export -f replay
    export TALUVESTA_FUZZ_SECONDS root
    grep -v '^$' "$fuzzers" | xargs -P "$jobs" -I{} bash -c 'replay "$1"' _ {}
fi

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
# GoogleTest's skips do not reach ctest's summary: name them here, so that no test is skipped without saying so.
skipped="$(grep -hE '^\[  SKIPPED \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/]+' build/ci/Testing/Temporary/LastTest.log | sort -u || true)"
if [ -n "$skipped" ]; then
    printf 'Tests that skipped themselves (their reasons are in build/ci/Testing/Temporary/LastTest.log):\n%s\n' "$skipped"
fi

# Every file compiled on its own, without the precompiled header, optimised: a file that leans on what a unity
# neighbour or the precompiled header included fails here. The crash-guard tests run in this optimised build too,
# where a fault the optimiser could remove would go unraised.
cmake --preset nounity >/dev/null
cmake --build --preset nounity -j "$jobs"
ctest --preset nounity -R '^CrashReport$'

