#!/usr/bin/env bash
# Builds the release preset and runs the main job.
# The game client does not exist yet: this runs the newest real program the project has,
# the engine self-check, which starts the engine, exercises its memory, strings and objects and shuts it down.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
echo "run.sh: gameclient is not built yet; running the engine self-check instead."
export TALUVESTA_HEADLESS="${TALUVESTA_HEADLESS:-1}"
build/release/tools/engineselfcheck "$@"
