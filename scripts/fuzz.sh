#!/usr/bin/env bash
# scripts/fuzz.sh NAME SECONDS: runs one libFuzzer target for SECONDS, growing a corpus under build/ci/fuzz-corpus/NAME.
set -euo pipefail
source "$(dirname "$0")/common.sh"
if [ $# -lt 1 ]; then
    echo "usage: scripts/fuzz.sh NAME [SECONDS]" >&2
    [ -s build/ci/fuzzers.txt ] && { echo "targets:" >&2; sed 's/^/  /' build/fuzz/fuzzers.txt >&2; }
    exit 2
fi
name="$1"
seconds="${2:-60}"
scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target "$name"
mkdir -p "build/ci/fuzz-corpus/$name" "build/ci/fuzz-run/$name"
# fuzz/NAME.options holds extra libFuzzer flags of a target (one line), e.g. a max_len that reaches deep inputs.
options=()
[ -f "fuzz/$name.options" ] && read -r -a options < "fuzz/$name.options"
# The target runs in a scratch folder of its own, so files it writes (logs, saves) stay out of the tree.
cd "build/ci/fuzz-run/$name"
exec "$root/build/ci/fuzz/$name" -max_total_time="$seconds" "${options[@]}" "$root/build/ci/fuzz-corpus/$name" "$root/fuzz/corpus/$name"
