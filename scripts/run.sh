#!/usr/bin/env bash
# The demo: builds the release preset and runs the steps of scripts/run-steps.txt in order (the client on its
# loading screen and options window, the client against demoserver on the demo scripts of data/Demo/, the viewers
# on the demo town and the game windows), one progress line per step. Each step's output goes to its log under
# build/release/run-logs/, shown (its tail) only when the step fails. Every shot the steps list is checked and
# shown on one page, build/release/install/Bin/ScreenShot/index.html, whose path the summary prints.
#
# Arguments go to every client run as its command line (a region word such as GERMAN). TALUVESTA_HEADLESS=0 shows
# the client's window on a display. Exit code 0 when every step saved its shots, 1 when a step failed.
set -euo pipefail
source "$(dirname "$0")/common.sh"

steps_file="scripts/run-steps.txt"
install="build/release/install"
shots="$install/Bin/ScreenShot"
logs="build/release/run-logs"
client_args=("$@")
export TALUVESTA_HEADLESS="${TALUVESTA_HEADLESS:-1}"

# The steps file: one entry per step (its kind and arguments, its title, its shots' file names).
step_heads=()
step_titles=()
step_shots=()
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    case "$line" in '' | '#'*) continue ;; esac
    head="${line%% | *}"
    text=""
    [[ "$line" == *" | "* ]] && text="${line#* | }"
    read -r word rest <<<"$head"
    case "$word" in
        step)
            step_heads+=("$rest")
            step_titles+=("$text")
            step_shots+=("")
            ;;
        shot)
            if [ ${#step_heads[@]} -eq 0 ] || [ -z "$rest" ]; then
                echo "run.sh: $steps_file:$line_number: a shot needs a file name and a step before it" >&2
                exit 1
            fi
            step_shots[-1]+="$rest "
            ;;
        *)
            echo "run.sh: $steps_file:$line_number: not a step or shot line" >&2
            exit 1
            ;;
    esac
done <"$steps_file"

server_pid=""
login_port=""
shop_host=""
trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true' EXIT

# demoserver on free ports, started by the first step that needs it and stopped when the run ends.
start_server() {
    [ -z "$server_pid" ] || return 0
    build/release/tools/demoserver --login-port 0 --log-folder "$install/Bin/Logs" >"$logs/demoserver.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        login_port="$(sed -n 's/^login port //p' "$logs/demoserver.log")"
        shop_host="$(sed -n 's/^shop host //p' "$logs/demoserver.log")"
        [ -n "$login_port" ] && [ -n "$shop_host" ] && return 0
        sleep 0.1
    done
    echo "demoserver did not start (its log: $logs/demoserver.log)"
    return 1
}

# The client, started from its own folder as the launcher starts it, so the logs it writes land there.
client() {
    (cd "$install/Bin" && env "$@" ./gameclient.bin "${client_args[@]}")
}

# Runs one step: its kind and arguments, then its shots' file names. Output goes to the step's log; the last line
# of a failure says why.
run_step() {
    local kind="$1" shot_files="$2" words=() frames file program arguments=() word saved
    mapfile -t words < <(xargs -r -n 1 printf '%s\n' <<<"${3:-}")
    case "$kind" in
        build)
            cmake --preset release && cmake --build --preset release -j "$jobs" || return 1
            ;;
        client)
            frames="${words[0]}"
            client TALUVESTA_FRAMES="$frames" TALUVESTA_SCREENSHOT=1 "${words[@]:1}" >"$logs/client.out" 2>&1
            local status=$?
            cat "$logs/client.out"
            [ "$status" = 0 ] || return 1
            # Print Screen at the end saved the step's one shot under a name of the time; it is kept under the
            # name the steps file gives it.
            saved="$(sed -n 's/^gameclient: screenshot //p' "$logs/client.out" | tail -n 1)"
            [[ -z "$saved" || "$saved" == /* ]] || saved="$install/Bin/$saved"
            if [ -z "$saved" ] || [ ! -s "$saved" ]; then
                echo "gameclient saved no screenshot"
                return 1
            fi
            mv "$saved" "$shots/${shot_files%% *}"
            ;;
        script)
            file="${words[0]}"
            frames="${words[1]}"
            start_server || return 1
            client -u TALUVESTA_DEMO TALUVESTA_FRAMES="$frames" TALUVESTA_LOGIN_PORT="$login_port" \
                TALUVESTA_SHOP_HOST="$shop_host" TALUVESTA_DEMO_SCRIPT="$root/data/Demo/$file" || return 1
            ;;
        tool)
            program="${words[0]}"
            for word in "${words[@]:1}"; do
                word="${word//\{shots\}/$shots}"
                arguments+=("${word//\{install\}/$install}")
            done
            "build/release/tools/$program" "${arguments[@]}" || return 1
            ;;
        *)
            echo "unknown kind of step: $kind"
            return 1
            ;;
    esac
}

plural() {
    if [ "$1" = 1 ]; then echo "1 $2"; else echo "$1 $2s"; fi
}

# Missing packages are installed before the steps, in sight: the installation may ask for a password.
scripts/deps.sh
mkdir -p "$logs"
count=${#step_heads[@]}
started=$SECONDS
shot_total=0
for ((i = 0; i < count; i++)); do
    read -r kind arguments <<<"${step_heads[i]}"
    read -r -a files <<<"${step_shots[i]}"
    log="$logs/$(printf '%02d' $((i + 1)))-$kind.log"
    printf '[%d/%d] %s ... ' $((i + 1)) "$count" "${step_titles[i]}"
    step_started=$SECONDS
    mkdir -p "$shots"
    # A shot left by an earlier run must not pass for this one.
    for file in "${files[@]}"; do rm -f "$shots/$file"; done
    reason=""
    if ! run_step "$kind" "${step_shots[i]}" "$arguments" >"$log" 2>&1; then
        reason="$(tail -n 1 "$log")"
    else
        for file in "${files[@]}"; do
            if [ ! -s "$shots/$file" ]; then
                reason="no shot $file"
                break
            fi
        done
    fi
    seconds=$((SECONDS - step_started))
    if [ -n "$reason" ]; then
        echo "FAILED after $seconds s: $reason"
        echo "--- the end of $log:"
        tail -n 40 "$log"
        exit 1
    fi
    shot_total=$((shot_total + ${#files[@]}))
    if [ ${#files[@]} -gt 0 ]; then
        echo "ok, $(plural ${#files[@]} shot), $seconds s"
    else
        echo "ok, $seconds s"
    fi
done

scripts/shot-page.sh write "$steps_file" "$shots"
scripts/shot-page.sh check "$shots/index.html"
total=$((SECONDS - started))
if [ "$total" -ge 60 ]; then took="$((total / 60)) min $((total % 60)) s"; else took="$total s"; fi
echo "done: $(plural "$count" step), $(plural "$shot_total" shot) in $took"
echo "the shots: $root/$shots/index.html"
echo "the logs: $root/$logs/"
