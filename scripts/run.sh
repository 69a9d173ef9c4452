#!/usr/bin/env bash
# Builds the release preset and runs the main job: the game client on the demo installation the build lays out
# (build/release/install), headless by default, for 120 frames; it then presses Print Screen and the path of the
# saved JPEG is printed; then two short runs open the options window and keep its pages as the shots "options" and
# "options-keys"; then the client enters the demo town against demoserver ("entering" and "town"), walks by a ground
# click ("walk-click") and by holding W ("walk-keys"), attacks the monster nearest to it ("fight"), levels up by its
# death ("levelup"), opens the other player's menu from the target panel ("menu"), opens the fallen monster's loot
# window by the loot key and takes its knife ("loot"), walks the login screens ("login", "groups", "servers",
# "characters", "create"), opens the status windows in the town ("inventory", "inventory-views", "character"), sails the "gm" account's character on the demo sea ("sea") back to a port ("back-to-port") and to the sea again ("port-to-sea"), enters the port and the dock ("port", "dock"), and a run without the server
# enters the town's developer state ("testmap"); the level trial's run shows its entry offer ("trial-offer"), the
# confirmation box ("trial-confirm"), the tower's first floor ("trial-floor") and the result window ("trial-result").
# TALUVESTA_HEADLESS=0 shows the window; TALUVESTA_FRAMES sets the number of frames. Last, mapview
# draws the demo town through its scene (also through the glow and sepia screen effects), with another player and the local avatar walking by click-to-move on its
# streets, and the login and barracks maps through the map loader, hudshot draws the
# radar, and the paths of those pictures are printed too.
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

# The options window: opened by its command ("options"), then with its key page shown ("options-keys"); each shot
# is kept beside the others under its name.
client_args=("$@")
options_shot() {
    local name="$1" commands="$2" run_output run_shot
    run_output="$(cd "$install/Bin" && TALUVESTA_FRAMES=20 TALUVESTA_COMMAND_FRAME=10 TALUVESTA_COMMAND="$commands" \
        ./gameclient.bin "${client_args[@]}")"
    run_shot="$(printf '%s\n' "$run_output" | sed -n 's/^gameclient: screenshot //p' | tail -n 1)"
    if [ -z "$run_shot" ] || [ ! -s "$run_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        exit 1
    fi
    mv "$run_shot" "$(dirname "$run_shot")/$name.jpg"
    echo "run.sh: $name shot saved to $(dirname "$run_shot")/$name.jpg"
}
options_shot options "CID_OPTIONOPEN"
options_shot options-keys \
    "CID_OPTIONOPEN;CID_UIHIDE,UID_OPTION_GRAPHICPAGE;CID_UIHIDE,UID_OPTION_GAMEPAGE;CID_UISHOW,UID_OPTION_KEYPAGE"

# Into the world: demoserver on free ports, the client logs in as "demo" by the demo script, starts the game with
# its character and enters the demo town; the shots "entering" (the town's loading picture) and "town" are printed.
server_log="$(mktemp)"
build/release/tools/demoserver --login-port 0 --log-folder "$install/Bin/Logs" >"$server_log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
login_port=""
for _ in $(seq 100); do
    login_port="$(sed -n 's/^login port //p' "$server_log")"
    [ -n "$login_port" ] && break
    sleep 0.1
done
if [ -z "$login_port" ]; then
    echo "run.sh: demoserver did not start" >&2
    exit 1
fi
world_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=8000 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/EnterWorld.txt" ./gameclient.bin "${client_args[@]}")"
# The login screens: the same server, the demo script walks from the login screen to the character creation and
# keeps one shot per screen ("login", "groups", "servers", "characters", "create").
screens_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=2000 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/LoginScreens.txt" ./gameclient.bin "${client_args[@]}")"
# The sea: the "gm" account's character is saved on the demo sea; "sea" shows its ship on the sea with the sea forms,
# the game master's Ctrl+F5 returns to a port ("back-to-port") and sailing from there back to the sea ("port-to-sea").
sea_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=5000 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/SailBackToPort.txt" ./gameclient.bin "${client_args[@]}")"
# The port and the dock: the same server; the town's "CID_SENDLANDTOPORT" enters the port ("port"), then the dock
# ("dock").
harbour_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=4000 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/PortAndDock.txt" ./gameclient.bin "${client_args[@]}")"
# The status windows in the town: the inventory in one window and as its separate views, the character and skill
# windows ("inventory", "inventory-views", "character").
status_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=3000 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/StatusWindows.txt" ./gameclient.bin "${client_args[@]}")"
# The HUD windows in the town: the radar, the world map's lists and the player's menu ("radar", "worldmap",
# "player-menu"); the script quits after its last shot.
hud_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=3000 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/HudWindows.txt" ./gameclient.bin "${client_args[@]}")"
# The level trial: the character of the trial's level asks for a place, enters the tower's first floor through the
# confirmation box and leaves it ("trial-offer", "trial-confirm", "trial-floor", "trial-result"); the script quits
# after its last shot.
trial_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=600 TALUVESTA_LOGIN_PORT="$login_port" \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/LevelTrial.txt" ./gameclient.bin "${client_args[@]}")"
kill "$server_pid" 2>/dev/null || true
# The walk: where the avatar stood before the click, after it and after W was held ("gameclient: avatar at").
printf '%s\n' "$world_output" | grep '^gameclient: avatar at' || true
for name in login groups servers characters create; do
    screen_shot="$(printf '%s\n' "$screens_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$screen_shot" ] || [ ! -s "$screen_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        exit 1
    fi
    echo "run.sh: $name shot saved to $screen_shot"
done
for name in entering town walk-click walk-keys fight levelup menu loot; do
    world_shot="$(printf '%s\n' "$world_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$world_shot" ] || [ ! -s "$world_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        printf '%s\n' "$world_output" | grep '^gameclient: stage' >&2 || true
        exit 1
    fi
    echo "run.sh: $name shot saved to $world_shot"
done
for name in sea back-to-port port-to-sea; do
    sea_shot="$(printf '%s\n' "$sea_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$sea_shot" ] || [ ! -s "$sea_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        printf '%s\n' "$sea_output" | grep '^gameclient: stage' >&2 || true
        exit 1
    fi
    echo "run.sh: $name shot saved to $sea_shot"
done

for name in port dock; do
    harbour_shot="$(printf '%s\n' "$harbour_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$harbour_shot" ] || [ ! -s "$harbour_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        printf '%s\n' "$harbour_output" | grep '^gameclient: stage' >&2 || true
        exit 1
    fi
    echo "run.sh: $name shot saved to $harbour_shot"
done
for name in inventory tooltip inventory-views character; do
    status_shot="$(printf '%s\n' "$status_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$status_shot" ] || [ ! -s "$status_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        exit 1
    fi
    echo "run.sh: $name shot saved to $status_shot"
done
for name in radar worldmap player-menu; do
    hud_shot="$(printf '%s\n' "$hud_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$hud_shot" ] || [ ! -s "$hud_shot" ]; then
        echo "run.sh: gameclient saved no HUD $name shot" >&2
        exit 1
    fi
    echo "run.sh: HUD $name shot saved to $hud_shot"
done
for name in trial-offer trial-confirm trial-floor trial-result; do
    trial_shot="$(printf '%s\n' "$trial_output" | sed -n "s/^gameclient: shot $name //p" | tail -n 1)"
    if [ -z "$trial_shot" ] || [ ! -s "$trial_shot" ]; then
        echo "run.sh: gameclient saved no $name shot" >&2
        exit 1
    fi
    echo "run.sh: $name shot saved to $trial_shot"
done

# The developer state on the entry town without a server: its settings' start position places a substitute
# avatar ("testmap").
test_output="$(cd "$install/Bin" && env -u TALUVESTA_DEMO TALUVESTA_FRAMES=120 \
    TALUVESTA_DEMO_SCRIPT="$root/data/Demo/TestMap.txt" ./gameclient.bin "${client_args[@]}")"
test_shot="$(printf '%s\n' "$test_output" | sed -n 's/^gameclient: shot testmap //p' | tail -n 1)"
if [ -z "$test_shot" ] || [ ! -s "$test_shot" ]; then
    echo "run.sh: gameclient saved no testmap shot" >&2
    exit 1
fi
echo "run.sh: testmap shot saved to $test_shot"

# The demo town as its scene draws it through the target camera, fogged toward the map's background colour (the
# client enters it once its town stage exists), and one shot per other camera of the town beside it; 45 frames let
# the avatar walk most of its way.
town="$install/Bin/ScreenShot/DemoTown.jpg"
mkdir -p "$install/Bin/ScreenShot"
build/release/tools/mapview --frames 45 --out "$town"
echo "run.sh: demo town shot saved to $town"
# The same town through the screen effects the demo installation's developer settings switch on: the glow, then
# the glow with the colour filter on sepia tones.
glow="$install/Bin/ScreenShot/DemoTown-Glow.jpg"
sepia="$install/Bin/ScreenShot/DemoTown-Sepia.jpg"
build/release/tools/mapview --frames 45 --glow --out "$glow"
echo "run.sh: glow shot saved to $glow"
build/release/tools/mapview --frames 45 --sepia --out "$sepia"
echo "run.sh: sepia shot saved to $sepia"
# A fight in the demo town: the other player attacks a monster through written act records (attack pose, the hit
# half way with the monster's hit reaction and knock-back) and the monster's buff shows its effect over it.
fight="$install/Bin/ScreenShot/DemoTown-Fight.jpg"
build/release/tools/mapview --frames 45 --fight --out "$fight"
echo "run.sh: mapview fight shot saved to $fight"

# The login and barracks maps as the client's map loader loads them, through their scenes' cameras.
login="$install/Bin/ScreenShot/login.jpg"
barrack="$install/Bin/ScreenShot/barrack.jpg"
build/release/tools/mapview --map "$install/Data/Map/" --loader map_login --camera "main Camera" --out "$login"
echo "run.sh: login shot saved to $login"
build/release/tools/mapview --map "$install/Data/Map/" --loader map_barrack --camera "cha_main-Camera" --out "$barrack"
echo "run.sh: barracks shot saved to $barrack"
# The game windows drawn headless (the radar).
build/release/tools/hudshot --out "$install/Bin/ScreenShot"
