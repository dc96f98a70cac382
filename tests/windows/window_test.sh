#!/usr/bin/env bash
# tests/windows/window_test.sh GAME_EXE SIM_EXE
# The Windows build's real window under Wine on Xvfb: it shows the main menu exactly
# as the simulator (the Windows one, under Wine too) draws it for a window of that
# size, with the game's pointer where the system's pointer was put; F5 starts a game
# and a click fires a laser, as the recording the game made says; another window
# taking the focus pauses the game; closing the window saves the data file, and so
# does the session's end (logging off). The Wine prefix is WINEPREFIX's.
# Exit status 77 when a tool it needs (Xvfb, xdotool, ImageMagick) is missing.
set -euo pipefail
game="$(realpath "$1")"
sim="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
wine=("$here/wine_run.sh")

# The screen pixel the pointer is put on: over the picture, away from the menu.
readonly pointerX=600 pointerY=300

# The Wine prefix's desktop belongs to this test's display: Wine is ended before
# the display, at the start and at the end (so this test runs alone in its prefix).
stopFirst() { wineserver -k 2>/dev/null || true; }
scratchTemplate=/tmp/veldrox-windows-window-XXXXXX
source "$here/../support/window_test_start.sh"
need Xvfb xdotool convert compare
stopFirst

# Windows' own name of a file of the scratch directory, through Wine's drive Z:.
windowsName() { echo "Z:${1//\//\\}"; }

# ---- The desktop: Xvfb on a display of its choosing, no window manager. Before any
# Wine program runs: the Wine prefix's desktop stays on the display its first
# program found.
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
startXvfb 1280x1024x24

# ---- The main menu as the simulator shows it, recorded; its data file is the game's.
mkdir -p "$scratch/reference" "$scratch/data"
printf 'wait 300\nmove %d %d\nwait 100\nquit\n' "$pointerX" "$pointerY" >"$scratch/menu.sim"
(cd "$scratch/reference" && "${wine[@]}" "$sim" --record menu.vdr "$(windowsName "$scratch/menu.sim")" \
    >/dev/null) || fail "the simulator's main menu failed"
cp "$scratch/reference/VELDROX.DAT" "$scratch/data/VELDROX.DAT"
# And a game started from it that lost the focus: its pause screen.
printf 'wait 300\nmove 40 35\nclick left\nwait 60\nmove 600 300\nwait 10\nfocus-lost\nwait 60\nquit\n' \
    >"$scratch/pause.sim"
(cd "$scratch/reference" && "${wine[@]}" "$sim" --record pause.vdr "$(windowsName "$scratch/pause.sim")" \
    >/dev/null) || fail "the simulator's pause screen failed"

# ---- The game, recording what it plays over an older recording (Windows keeps no
# inode numbers: the file must still be told from the data file by its place).
echo "an older recording" >"$scratch/game.vdr"
# A sound device that plays into nothing (ALSA's null device, under Wine's waveOut),
# so the game's speaker runs as on a machine with a sound card.
printf '</usr/share/alsa/alsa.conf>\npcm.!default { type null }\nctl.!default { type null }\n' \
    >"$scratch/asound.conf"
ALSA_CONFIG_PATH="$scratch/asound.conf" "${wine[@]}" "$game" --data-dir "$(windowsName "$scratch/data")" \
    --record "$(windowsName "$scratch/game.vdr")" >"$scratch/game.out" 2>"$scratch/game.err" &
gamePid=$!
pids+=("$gamePid")
window="$(windowNamed '^VELDROX$' 60)"
[ -n "$window" ] || fail "no window appeared: $(cat "$scratch/game.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
width="$WIDTH" height="$HEIGHT"
echo "the window: $width x $height pixels at ($X, $Y) on a 1280 x 1024 screen"
# The largest 4:3 size in 90 % of the screen (Xvfb has no taskbar).
[ "$width" -eq 1152 ] && [ "$height" -eq 864 ] || fail "the window is $width x $height, not 1152 x 864"

# placePicture, pixelX and pixelY: the picture's place in the window.
source "$(dirname "${BASH_SOURCE[0]}")/../support/picture_place.sh"

# The window shows the main menu as the simulator does for a window of its size, with
# the game's pointer where the system's pointer is put.
showsTheMainMenu() {
    placePicture
    (cd "$scratch/reference" && VELDROX_REPLAY_HOLD_AT=380 "${wine[@]}" "$sim" --replay menu.vdr \
        --shot menu.ppm --shot-size "${width}x${height}" >/dev/null 2>&1) ||
        fail "no reference picture"
    # The game draws its pointer in colours that change as time goes by, so the box
    # around it is left out of the comparison; what lies in it is looked at on its own.
    box="$(pixelX $((pointerX - 8))),$(pixelY $((pointerY - 8))) $(pixelX $((pointerX + 8))),$(pixelY $((pointerY + 8)))"
    convert "$scratch/reference/menu.ppm" -fill black -draw "rectangle $box" "$scratch/expected.png"
    local x y matched=false differ=""
    x="$(pixelX "$pointerX")" y="$(pixelY "$pointerY")"
    for _ in $(seq 60); do
        kill -0 "$gamePid" 2>/dev/null || fail "the game ended: $(cat "$scratch/game.err")"
        # A move to where the pointer already is tells the window nothing.
        xdotool mousemove --window "$window" $((x + 3)) "$y"
        sleep 0.2
        xdotool mousemove --window "$window" "$x" "$y"
        sleep 0.3
        # A window that goes while it is taken would keep import waiting.
        timeout 10 import -window "$window" "$scratch/shot.png" || continue
        convert "$scratch/shot.png" -fill black -draw "rectangle $box" "$scratch/shown.png"
        differ="$(compare -metric AE "$scratch/expected.png" "$scratch/shown.png" null: 2>&1 || true)"
        if [ "$differ" = 0 ]; then
            matched=true
            break
        fi
    done
    $matched || fail "the window of $width x $height does not show the main menu as the" \
        "simulator does: $differ pixels differ (kept in $(cp "$scratch/shot.png" \
        /tmp/veldrox-windows-shot.png && echo /tmp/veldrox-windows-shot.png))"
    local inBox
    inBox="$(convert "$scratch/shot.png" -crop "$(
        echo "$box" | awk -F'[ ,]' '{print $3-$1+1 "x" $4-$2+1 "+" $1 "+" $2}'
    )" -format '%[fx:maxima]' info:)"
    [ "$inBox" != 0 ] || fail "the game's pointer is not where the system's pointer is"
    echo "$width x $height: the main menu as the simulator shows it, the game's pointer at" \
        "($pointerX, $pointerY)"
}
showsTheMainMenu

# Made smaller and wider than 4:3: the picture keeps its shape between bars.
width=900 height=560
xdotool windowsize "$window" "$width" "$height"
showsTheMainMenu

# ---- F5 starts a game; another window taking the focus pauses it; back in the
# game a click fires; closing the window ends the program.
touch "$scratch/before-closing"
xdotool key --window "$window" F5 2>/dev/null
sleep 2
# The game's pointer over the status bar, out of the pause screen's way.
xdotool mousemove --window "$window" "$(pixelX 600)" "$(pixelY 300)"
sleep 0.3
"${wine[@]}" notepad >/dev/null 2>&1 &
notepadPid=$!
pids+=("$notepadPid")
notepad="$(windowNamed 'Notepad' 20)"
[ -n "$notepad" ] || fail "no other window to take the focus"
xdotool mousemove --window "$notepad" 50 50 click 1
sleep 1
kill "$notepadPid"
# The pause screen's menu as the simulator shows it (the status bar holds this
# game's own numbers).
(cd "$scratch/reference" && VELDROX_REPLAY_HOLD_AT=420 "${wine[@]}" "$sim" --replay pause.vdr \
    --shot pause.ppm --shot-size "${width}x${height}" >/dev/null 2>&1) || fail "no pause picture"
left="$(pixelX 180)" top="$(pixelY 8)"
menu="$(($(pixelX 350) - left))x$(($(pixelY 140) - top))+$left+$top"
paused=false
for _ in $(seq 20); do
    sleep 0.3
    timeout 10 import -window "$window" "$scratch/shot.png" || continue
    convert "$scratch/reference/pause.ppm" -crop "$menu" +repage "$scratch/pause-expected.png"
    convert "$scratch/shot.png" -crop "$menu" +repage "$scratch/pause-shown.png"
    differ="$(compare -metric AE "$scratch/pause-expected.png" "$scratch/pause-shown.png" null: 2>&1 ||
        true)"
    if [ "$differ" = 0 ]; then
        paused=true
        break
    fi
done
$paused || fail "the game did not pause when another window took the focus: $differ pixels" \
    "differ (kept in $(cp "$scratch/shot.png" /tmp/veldrox-windows-shot.png && echo \
    /tmp/veldrox-windows-shot.png))"
echo "another window took the focus: the game shows its pause screen"
# RETURN TO GAME (column 27, row 4), then a laser fired near the top.
xdotool mousemove --window "$window" "$(pixelX 230)" "$(pixelY 47)" click 1
sleep 1
xdotool mousemove --window "$window" "$(pixelX 230)" "$(pixelY 60)" click 1
sleep 0.15
xdotool key --window "$window" alt+F4 2>/dev/null
for _ in $(seq 100); do
    kill -0 "$gamePid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$gamePid" 2>/dev/null && fail "the game did not end when its window was closed"
wait "$gamePid" || fail "the game ended with status $?: $(cat "$scratch/game.err")"
final="$("${wine[@]}" "$sim" --replay-info "$(windowsName "$scratch/game.vdr")" | grep '^final state:')" ||
    fail "the game's recording has no final state"
# The laser is still growing, or a ball broke it (the only way a life goes), or it
# became a wall.
case "$final" in
    *" level=1 "*" laserOn=1 "* | *" level=1 "*" lives=7 "* | *" level=1 "*" filledArea=[1-9]"*) ;;
    *) fail "no laser fired on level 1: $final" ;;
esac
echo "F5 started a game, the click fired a laser, closing the window ended the program"
# The file was saved on closing: the table read at the start, written again.
[ "$scratch/data/VELDROX.DAT" -nt "$scratch/before-closing" ] ||
    fail "the data file was not saved when the window closed"
cmp -s "$scratch/data/VELDROX.DAT" "$scratch/reference/VELDROX.DAT" ||
    fail "the data file saved on closing is not the table the game read"
echo "the data file was saved on closing, the table as it was"
if grep -q "no audio device" "$scratch/game.err"; then fail "the game found no sound device"; fi
echo "the speaker played through waveOut"
if ls "$scratch/data" | grep -q '^VELDROX\.DAT\.'; then fail "a save left its new file"; fi

# ---- Logging off: Windows asks every window whether the session may end, then ends
# it; the game saves its data file before its process goes.
"${wine[@]}" "$game" --data-dir "$(windowsName "$scratch/data")" >/dev/null 2>"$scratch/session.err" &
gamePid=$!
pids+=("$gamePid")
window="$(windowNamed '^VELDROX$' 60)"
[ -n "$window" ] || fail "no window appeared for the session's end: $(cat "$scratch/session.err")"
sleep 2
touch "$scratch/before-session-end"
sleep 0.1
timeout 60 wineboot --end-session >/dev/null 2>&1 || fail "Wine could not end the session"
for _ in $(seq 100); do
    kill -0 "$gamePid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$gamePid" 2>/dev/null && fail "the game did not end with the session"
[ "$scratch/data/VELDROX.DAT" -nt "$scratch/before-session-end" ] ||
    fail "the data file was not saved when the session ended"
cmp -s "$scratch/data/VELDROX.DAT" "$scratch/reference/VELDROX.DAT" ||
    fail "the data file saved at the session's end is not the table the game read"
echo "logging off saved the data file, the table as it was"
