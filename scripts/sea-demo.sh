#!/usr/bin/env bash
# scripts/sea-demo.sh: ships at sea. Builds seademo (release preset) and runs it headless on the offscreen OpenGL
# device: the local player's ship sails and turns beside an NPC ship, a monster ship fires a broadside at it from
# written attack and hit records and throws a sea-skill projectile, the player's manual broadside shows the cannon
# target marker at its aim, and the last frame is saved as PNG under build/release/install/Bin/ScreenShot;
# its path is printed. TALUVESTA_FRAMES sets the number of frames (default 120). Then the harbour scenes: the
# player's ship moored in the port ("port") and the dock's preview of it ("dock"), each saved as PNG beside it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target seademo
export TALUVESTA_HEADLESS="${TALUVESTA_HEADLESS:-1}"
out="build/release/install/Bin/ScreenShot"
mkdir -p "$out"
output="$(build/release/tools/seademo --out "$out" --frames "${TALUVESTA_FRAMES:-120}")"
echo "$output"
picture="$(printf '%s\n' "$output" | sed -n 's/^seademo: //p' | tail -n 1)"
if [ -z "$picture" ] || [ ! -s "$picture" ]; then
    echo "sea-demo.sh: seademo saved no picture" >&2
    exit 1
fi
echo "sea-demo.sh: picture saved to $picture"
for scene in port dock; do
    output="$(build/release/tools/seademo --out "$out" --scene "$scene")"
    picture="$(printf '%s\n' "$output" | sed -n 's/^seademo: //p' | tail -n 1)"
    if [ -z "$picture" ] || [ ! -s "$picture" ]; then
        echo "sea-demo.sh: seademo saved no $scene picture" >&2
        exit 1
    fi
    echo "sea-demo.sh: $scene picture saved to $picture"
done
