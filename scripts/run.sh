#!/usr/bin/env bash
# Builds the release preset and runs the main job: the game client on the demo installation the build lays out
# (build/release/install), headless by default, for 120 frames; it then presses Print Screen and the path of the
# saved JPEG is printed. TALUVESTA_HEADLESS=0 shows the window; TALUVESTA_FRAMES sets the number of frames.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
export TALUVESTA_HEADLESS="${TALUVESTA_HEADLESS:-1}"
export TALUVESTA_FRAMES="${TALUVESTA_FRAMES:-120}"
export TALUVESTA_SCREENSHOT="${TALUVESTA_SCREENSHOT:-1}"
# The loading screen's run: the client stays on the loading screen once its bar is full.
export TALUVESTA_DEMO="${TALUVESTA_DEMO:-loading}"

install="build/release/install"
# Started from its own folder, as the launcher starts it, so the logs it writes under the current folder land there.
output="$(cd "$install/Bin" && ./gameclient.bin "$@")"
echo "$output"
shot="$(printf '%s\n' "$output" | sed -n 's/^gameclient: screenshot //p' | tail -n 1)"
if [ -z "$shot" ] || [ ! -s "$shot" ]; then
    echo "run.sh: gameclient saved no screenshot" >&2
    exit 1
fi
echo "run.sh: screenshot saved to $shot"
