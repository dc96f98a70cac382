#!/usr/bin/env bash
# The window's figures beside the page's (tests/web/measure.mjs; not a test, run by
# hand): the time from starting the game to its main menu, and the CPU time of the
# game and of the X server while level 1 is played, in a window of the size the
# page's canvas has in measure.mjs, under Xvfb.
#   bash tests/web/measure_window.sh [DISPLAY] [GAME]     (default :82, build/veldrox)
set -euo pipefail
display="${1:-:82}"
game="$(realpath "${2:-build/veldrox}")"
# 90 % of this screen is 1390 x 1043, the canvas's size in measure.mjs.
Xvfb "$display" -screen 0 1545x1159x24 -nolisten tcp 2>/dev/null &
xvfb=$!
pid=""
folder="$(mktemp -d)"
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$folder"' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
cd "$folder"

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Whether the window shows the main menu: the START GAME item (text row 3, columns
# 3 to 12) is drawn.
menuShown() {
  local w=$1 h=$2
  local x=$((16 * w / 640)) y=$((28 * h / 350)) cw=$((80 * w / 640)) ch=$((14 * h / 350))
  local mean
  mean=$(import -silent -window "$window" -crop "${cw}x${ch}+${x}+${y}" -format '%[fx:mean]' info: 2>/dev/null || echo 0)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }'
}

start=$(date +%s.%N)
"$game" 2>/dev/null &
pid=$!
window=$(xdotool search --sync --name '^VELDROX$' | head -1)
appeared=$(date +%s.%N)
eval "$(xdotool getwindowgeometry --shell "$window")"
until menuShown "$WIDTH" "$HEIGHT"; do sleep 0.01; done
shown=$(date +%s.%N)
echo "window ${WIDTH} x ${HEIGHT}: appeared after $(echo "$appeared - $start" | bc) s, main menu after $(echo "$shown - $start" | bc) s"

xdotool mousemove --window "$window" $((40 * WIDTH / 640)) $((35 * HEIGHT / 350)) click 1
sleep 2
xdotool mousemove --window "$window" 2 2
sleep 1
game0=$(cpu $pid)
x0=$(cpu $xvfb)
sleep 10
game1=$(cpu $pid)
x1=$(cpu $xvfb)
echo "level 1 for 10 s: CPU of the game $(echo "scale=2; ($game1 - $game0) / 100" | bc) s, of the X server $(echo "scale=2; ($x1 - $x0) / 100" | bc) s"
import -silent -window "$window" "${VELDROX_SHOT:-/tmp/veldrox-window.png}"
