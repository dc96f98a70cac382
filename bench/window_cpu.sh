#!/bin/bash
# The game's CPU in a real window beside the floor programs of present-floors.c, at
# once on one Xvfb, with SDL_AUDIODRIVER=dummy (the audio thread runs, nothing plays):
#
#   bench/window_cpu.sh replay FLOORS GAME...   each GAME plays tests/replays/three_levels.vdr
#                                                at its own speed (62 s, from level 1) beside
#                                                the floors `rects` and `partial`, all at once
#   bench/window_cpu.sh play FLOORS GAME [SECONDS]
#                                                GAME plays level 1 for real: xdotool moves the
#                                                pointer over the field 50 times a second and
#                                                clicks every 4 s, beside a `rects` floor
#
# FLOORS is the built present-floors (gcc -O2 present-floors.c -o present-floors
# $(sdl2-config --cflags --libs)). Prints the CPU time (user + system, all threads) of
# each process: over its whole life for `replay`, over the same SECONDS of play for
# `play`. The window is 1280 x 960.
set -euo pipefail
mode=$1 floors=$(realpath "$2")
shift 2
# The games run in scratch directories of their own: their paths are made absolute
# (all the arguments of `replay`, the first of `play`).
if [ "$mode" = replay ]; then
    games=()
    for game in "$@"; do games+=("$(realpath "$game")"); done
    set -- "${games[@]}"
else
    set -- "$(realpath "$1")" "${@:2}"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$scratch"' EXIT

startX() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$scratch/display")" SDL_AUDIODRIVER=dummy
}

# CPU seconds of a process and its threads so far.
cpuOf() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.3f", ns / 1e9}'; }

# Runs a command and writes its CPU time (user + system of it and its children) to a file.
timed() {
    local file=$1
    shift
    /usr/bin/time -f "%U %S" -o "$file" "$@" >/dev/null 2>&1
}

windowNamed() {
    for _ in $(seq 100); do
        xdotool search --name "^$1\$" 2>/dev/null | head -1 && return
        sleep 0.1
    done
}

if [ "$mode" = replay ]; then
    # The 4:3 window that fits 90 % of this screen is 1280 x 960.
    startX 1423x1067x24
    i=0 running=()
    for game in "$@"; do
        mkdir "$scratch/game$i"
        (cd "$scratch/game$i" &&
            timed "$scratch/game$i.cpu" "$game" --replay "$here/tests/replays/three_levels.vdr") &
        running+=($!)
        i=$((i + 1))
    done
    for floor in rects partial; do
        timed "$scratch/$floor.cpu" "$floors" $floor 1280 960 62 &
        running+=($!)
    done
    wait "${running[@]}"
    i=0
    for game in "$@"; do
        echo "$game: $(awk '{printf "%.2f s", $1 + $2}' "$scratch/game$i.cpu")"
        i=$((i + 1))
    done
    for floor in rects partial; do
        echo "floor $floor: $(awk '{printf "%.2f s", $1 + $2}' "$scratch/$floor.cpu")"
    done
elif [ "$mode" = play ]; then
    game=$1 seconds=${2:-60}
    # Room for the game's window and the floor's side by side, so neither covers the other.
    startX 2600x1080x24
    "$floors" rects 1280 960 $((seconds + 30)) >/dev/null 2>&1 &
    floor=$!
    xdotool windowmove "$(windowNamed FLOOR)" 1300 0
    "$game" --data-dir "$scratch" >/dev/null 2>&1 &
    player=$!
    window=$(windowNamed VELDROX)
    xdotool windowsize "$window" 1280 960 windowmove "$window" 0 0 windowfocus "$window"
    sleep 2
    xdotool mousemove --window "$window" 640 480 key F5
    sleep 3
    gameBefore=$(cpuOf $player) floorBefore=$(cpuOf $floor)
    python3 - "$window" "$seconds" <<'EOF'
import math, subprocess, sys, time
window, seconds = sys.argv[1], float(sys.argv[2])
start = time.monotonic()
moves = 0
shot = 4
while (t := time.monotonic() - start) < seconds:
    x = 500 + 380 * math.sin(t * 0.9)
    y = 480 + 330 * math.sin(t * 0.55)
    subprocess.run(['xdotool', 'mousemove', '--window', window, str(int(x)), str(int(y))])
    if t > shot:
        # Lasers across and down in turn.
        subprocess.run(['xdotool', 'click', '1' if int(t) % 8 < 4 else '3'])
        shot += 4
    moves += 1
    time.sleep(max(0.0, start + moves * 0.02 - time.monotonic()))
EOF
    gameAfter=$(cpuOf $player) floorAfter=$(cpuOf $floor)
    echo "$game: $(echo "$gameAfter - $gameBefore" | bc) s over $seconds s of play"
    echo "floor rects: $(echo "$floorAfter - $floorBefore" | bc) s over the same"
else
    echo "usage: $0 replay FLOORS GAME... | play FLOORS GAME [SECONDS]" >&2
    exit 2
fi
