#!/usr/bin/env bash
# Every check CI runs, in phases, each with its wall time:
#   1. the include rules (scripts/check-includes.sh);
#   2. the one instrumented build (`ci`: clang, unity files, AddressSanitizer, UndefinedBehaviorSanitizer and
#      libFuzzer's coverage), which holds the tests and the fuzz targets, built from the same libraries (the test
#      programs' own files unoptimised, the code under test at -O1);
#   3. every fuzz target over its seed corpus;
#   4. every test (CTest);
#   5. the g++ check (`nounity`): every file compiled on its own, without unity files or a precompiled header, with
#      warnings as errors (the product's files optimised, for the optimiser's warnings; the test programs' files
#      parsed and checked only); the crash-guard tests optimised and run there.
# TALUVESTA_JOBS sets the number of jobs (default: the machine's cores).
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The CPU time of the finished child processes so far, in whole seconds (the second line of `times`, written to a
# file: in a pipe or a command substitution `times` would run in a subshell and see no children).
times_file="$(mktemp)"
trap 'rm -f "$times_file" "$times_file.cpu"' EXIT
cpu_seconds() {
    times >"$times_file"
    sed -n 2p "$times_file" | awk '{ total = 0
        for (i = 1; i <= 2; ++i) { split($i, part, "m"); sub("s", "", part[2]); total += part[1] * 60 + part[2] }
        printf "%d\n", total }'
}
elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
started=$SECONDS
phase_started=$SECONDS
phase_cpu=0
phase_name=""
# Ends the running phase with its wall and CPU time, and starts the next one (none when the name is empty).
phase() {
    local cpu
    cpu_seconds >"$times_file.cpu"
    cpu=$(cat "$times_file.cpu")
    if [ -n "$phase_name" ]; then
        printf 'test.sh: [%s] done in %s (CPU %s)\n' "$phase_name" "$(elapsed $((SECONDS - phase_started)))" \
            "$(elapsed $((cpu - phase_cpu)))"
    fi
    phase_name="$1"
    phase_started=$SECONDS
    phase_cpu=$cpu
    [ -n "$phase_name" ] && printf 'test.sh: [%s] ...\n' "$phase_name"
    return 0
}

phase "dependencies"
scripts/deps.sh

# A fresh instrumented build takes about 20 GB, mostly its linked test programs and fuzz targets; a disk that fills up
# part-way stops the linker with a crash that names no cause, so the run says so before it starts.
free_gb=$(($(df -Pk "$root" | awk 'NR == 2 { print $4 }') / 1024 / 1024))
if [ ! -d build/ci ] && [ "$free_gb" -lt 24 ]; then
    printf 'test.sh: warning: %s GB free on the disk of %s; a fresh instrumented build needs about 20 GB\n' \
        "$free_gb" "$root"
fi

phase "include rules"
scripts/check-includes.sh

phase "instrumented build (clang, ASan, UBSan, fuzz coverage)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

phase "fuzz targets over their seeds"
fuzzers="build/ci/fuzzers.txt"
fuzz_count=$(grep -c . "$fuzzers" || true)
# The seed replays run side by side, one per job; the first failure prints its log and fails the run.
replay() {
    local name="$1" work
    work="$(mktemp -d)"
    # Each target runs in a scratch folder of its own, so files it writes (logs, saves) stay out of the tree.
    mkdir "$work/run"
    if ! (cd "$work/run" && "$root/build/ci/fuzz/$name" -max_total_time="${TALUVESTA_FUZZ_SECONDS:-3}" \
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

phase "tests"
ctest --preset ci -j "$jobs"
# GoogleTest's skips do not reach ctest's summary: name them here, so that no test is skipped without saying so.
skipped="$(grep -hE '^\[  SKIPPED \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/]+' build/ci/Testing/Temporary/LastTest.log | sort -u || true)"
if [ -n "$skipped" ]; then
    printf 'Tests that skipped themselves (their reasons are in build/ci/Testing/Temporary/LastTest.log):\n%s\n' "$skipped"
fi

phase "g++ check: every file on its own, warnings as errors"
cmake --preset nounity >/dev/null
# Every object file, without linking the programs (the instrumented build links them); then the crash guards.
mapfile -t objects < <(ninja -C build/nounity -t targets all | awk -F': ' '$2 ~ /^(CXX|C)_COMPILER__/ { print $1 }')
ninja -C build/nounity -j "$jobs" "${objects[@]}" CrashReport_tests
ctest --preset nounity -R '^CrashReport$'

phase ""
tests=$(ctest --preset ci -N | sed -n 's/^Total Tests: //p')
printf 'test.sh: %s tests and %s fuzz targets over their seeds passed, in %s (CPU %s) on %s jobs\n' \
    "$tests" "$fuzz_count" "$(elapsed $((SECONDS - started)))" "$(elapsed "$phase_cpu")" "$jobs"
printf 'test.sh: %s passed, 0 failed\n' "$((tests + fuzz_count))"
