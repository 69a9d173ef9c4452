#!/usr/bin/env bash
# Builds the release preset and runs the main job: the game client on the demo installation the build lays out
# (build/release/install), headless by default, for 120 frames; it then presses Print Screen and the path of the
# saved JPEG is printed. TALUVESTA_HEADLESS=0 shows the window; TALUVESTA_FRAMES sets the number of frames. Last,
# mapview draws the demo town through its scene and the path of that JPEG is printed too.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
export TALUVESTA_HEADLESS="${TALUVESTA_HEADLESS:-1}"
export TALUVESTA_FRAMES="${TALUVESTA_FRAMES:-120}"
export TALUVESTA_SCREENSHOT="${TALUVESTA_SCREENSHOT:-1}"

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

# The demo town as its scene draws it (the client enters it once its town stage exists).
town="$install/Bin/ScreenShot/DemoTown.jpg"
mkdir -p "$install/Bin/ScreenShot"
build/release/tools/mapview --out "$town"
echo "run.sh: demo town shot saved to $town"
