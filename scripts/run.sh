#!/usr/bin/env bash
# Builds the release preset and runs the main job.
# The game client does not exist yet: this runs the newest real programs the project has. It checks the engine
# core, writes demo data with the engine's own writers (a small scene file and a pack archive holding it) and
# inspects both with the developer tools.
set -euo pipefail
source "$(dirname "$0")/common.sh"
scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
echo "run.sh: gameclient is not built yet; running the engine self-check and the data tools instead."
export TALUVESTA_HEADLESS="${TALUVESTA_HEADLESS:-1}"
tools="build/release/tools"
demo="build/release/install/Data"
rm -rf "$demo"
mkdir -p "$demo"

"$tools/engineselfcheck"
"$tools/sceneinfo" --make-demo "$demo/Demo.nif" 6
(cd "$demo" && "$root/$tools/pak" create Demo.pak Demo.nif)
"$tools/pak" list "$demo/Demo.pak"
"$tools/pak" verify "$demo/Demo.pak"
"$tools/sceneinfo" "$demo/Demo.nif"
