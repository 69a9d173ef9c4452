#!/usr/bin/env bash
# scripts/launcher-demo.sh: shows the patch launcher at work. Builds the launcher, the updater and the demo tool
# (release preset), then patchdemo lays out a game folder under build/launcher-demo, serves a small release with
# news pages on a loopback port and starts the launcher against it: the skinned window with its panes when a
# display is present (close it to end), the terminal face with its progress bar otherwise.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target patchlauncher selfupdater patchdemo
exec build/release/Project/Patch/patchlauncher/patchdemo \
    build/release/Project/Patch/patchlauncher/patchlauncher \
    build/release/Project/Patch/selfupdater/selfupdater \
    build/launcher-demo
