#!/usr/bin/env bash
# The game's real window on the desktops a player has: Wayland (weston inside Xvfb, at
# output scales 1 and 2) and X (Xvfb, through the window's own pixels and through the
# texture). Each run must show the main menu exactly as the simulator draws it for a
# window of that size, with the game's pointer where the system's pointer was put,
# say nothing on stderr but the game's own lines (there is no sound card here), and
# keep its scores in the user's data directory although a simulator run left a
# VELDROX.DAT, with the sound turned off and other names, in the directory it starts
# in (the picture of the menu shows which table the game read).
#
#   desktop_test.sh GAME SIM wayland SCALE WIDTH HEIGHT   (the output in logical pixels)
#   desktop_test.sh GAME SIM x11 pixels|texture
#   desktop_test.sh GAME SIM no-display
#
# Exit status 77 when a tool it needs (Xvfb, weston, xdotool, ImageMagick) is missing.
set -euo pipefail
game="$1"
sim="$2"
desktop="$3"
shift 3

# The screen pixel the pointer is put on: over the picture, away from the menu.
readonly pointerX=600 pointerY=300

source "$(dirname "${BASH_SOURCE[0]}")/../support/window_test_start.sh"

# ---------------------------------------------------------------------------
# The game without a display: one line that names the cause, status 1, no file.

if [ "$desktop" = no-display ]; then
    for driver in "" wayland x11; do
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY ${driver:+SDL_VIDEODRIVER=$driver} \
            XDG_RUNTIME_DIR="$scratch" "$game" --data-dir "$scratch/data" \
            >"$scratch/out" 2>"$scratch/err" || status=$?
        [ "$status" -eq 1 ] || fail "status $status without a display (driver '${driver}')"
        [ "$(wc -l <"$scratch/err")" -eq 1 ] ||
            fail "not one line on stderr (driver '${driver}'): $(cat "$scratch/err")"
        grep -q "^veldrox: no display to open the window on (.*SDL_VIDEODRIVER" "$scratch/err" ||
            fail "the line does not name the cause and what to try: $(cat "$scratch/err")"
        [ ! -s "$scratch/out" ] || fail "stdout: $(cat "$scratch/out")"
        [ ! -e "$scratch/data" ] || fail "a game that could not start wrote its data file"
        echo "driver '${driver:-any}': $(cat "$scratch/err")"
    done
    exit 0
fi

need Xvfb xdotool convert compare
[ "$desktop" = wayland ] && need weston

# ---------------------------------------------------------------------------
# The start directory: a simulator run there turned the sound off and left its file.

mkdir -p "$scratch/start" "$scratch/reference" "$scratch/xdg" "$scratch/home"
printf 'wait 250\nmove 40 119\nclick left\nwait 20\nexpect soundOn=0\nquit\n' >"$scratch/off.sim"
(cd "$scratch/start" && "$sim" "$scratch/off.sim" >/dev/null) || fail "the simulator run failed"
cp "$scratch/start/VELDROX.DAT" "$scratch/left-by-the-simulator"

# The main menu as the simulator shows it, recorded; its data file (the sound on, the
# built-in names in an order of its own) is the one the player's data directory holds.
printf 'wait 300\nmove %d %d\nwait 100\nquit\n' "$pointerX" "$pointerY" >"$scratch/menu.sim"
(cd "$scratch/reference" && "$sim" --record menu.vdr "$scratch/menu.sim" >/dev/null) ||
    fail "the simulator's main menu failed"
mkdir -p "$scratch/xdg/veldrox"
cp "$scratch/reference/VELDROX.DAT" "$scratch/xdg/veldrox/VELDROX.DAT"

# ---------------------------------------------------------------------------
# The desktop

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

case "$desktop" in
    wayland)
        scale="$1" logicalW="$2" logicalH="$3"
        width=$((logicalW * scale)) height=$((logicalH * scale))
        startXvfb "${width}x${height}x24"
        export XDG_RUNTIME_DIR="$scratch/runtime"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
        socket="veldrox-test"
        # The kiosk shell gives the game's window the whole output, with no decoration.
        weston --backend=x11-backend.so --socket="$socket" --use-pixman --shell=kiosk-shell.so \
            --width="$logicalW" --height="$logicalH" --scale="$scale" --idle-time=0 \
            >"$scratch/weston.log" 2>&1 &
        pids+=($!)
        for _ in $(seq 100); do
            [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
            sleep 0.1
        done
        [ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$scratch/weston.log")"
        gameEnvironment=(-u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland)
        ;;
    x11)
        path="$1"
        startXvfb 1024x768x24
        gameEnvironment=(SDL_VIDEODRIVER=x11 VELDROX_PRESENT="$path")
        ;;
    *) fail "no desktop '$desktop'" ;;
esac

# Asked to draw into window pixels that Wayland does not have, the game cannot show a
# picture: one line that says so, status 1.
if [ "$desktop" = wayland ]; then
    status=0
    env "${gameEnvironment[@]}" VELDROX_PRESENT=pixels "$game" --data-dir "$scratch/none" \
        >/dev/null 2>"$scratch/no-picture.err" || status=$?
    [ "$status" -eq 1 ] || fail "status $status for a window without a picture"
    [ "$(wc -l <"$scratch/no-picture.err")" -eq 1 ] &&
        grep -q "^veldrox: the window on the wayland display cannot show a picture (" \
            "$scratch/no-picture.err" ||
        fail "not the one line for a window without a picture: $(cat "$scratch/no-picture.err")"
    echo "no picture: $(cat "$scratch/no-picture.err")"
fi

# ---------------------------------------------------------------------------
# The game, without a sound card: ALSA alone, pointed at a card that is not there.

(cd "$scratch/start" && exec env "${gameEnvironment[@]}" SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 \
    XDG_DATA_HOME="$scratch/xdg" HOME="$scratch/home" "$game" \
    >"$scratch/game.out" 2>"$scratch/game.err") &
gamePid=$!
pids+=("$gamePid")

# The window: the root under weston, whose output is all the game's; under X, the
# game's own window, whatever size it chose.
shotTarget=root
if [ "$desktop" = x11 ]; then
    window="$(windowNamed '^VELDROX$' 40)"
    [ -n "$window" ] || fail "no window appeared: $(cat "$scratch/game.err")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width="$WIDTH" height="$HEIGHT"
    shotTarget="$window"
fi
echo "the window: $width x $height pixels"

# The picture's place in the window, and the window pixel under the middle of a
# screen pixel.
source "$(dirname "${BASH_SOURCE[0]}")/../support/picture_place.sh"
placePicture
moveTo() {
    if [ "$desktop" = x11 ]; then
        xdotool mousemove --window "$window" "$1" "$2"
    else
        xdotool mousemove "$1" "$2"
    fi
}

# What the simulator shows for a window of that size with the pointer there.
(cd "$scratch/reference" && VELDROX_REPLAY_HOLD_AT=380 "$sim" --replay menu.vdr --shot menu.ppm \
    --shot-size "${width}x${height}" >/dev/null 2>&1) || fail "no reference picture"

# The game draws its pointer in colours that change as time goes by, so the box
# around it is left out of the comparison; what lies in it is looked at on its own.
box="$(pixelX $((pointerX - 8))),$(pixelY $((pointerY - 8))) $(pixelX $((pointerX + 8))),$(pixelY $((pointerY + 8)))"
convert "$scratch/reference/menu.ppm" -fill black -draw "rectangle $box" "$scratch/expected.png"

x="$(pixelX "$pointerX")" y="$(pixelY "$pointerY")"
matched=false
for _ in $(seq 120); do
    kill -0 "$gamePid" 2>/dev/null || fail "the game ended: $(cat "$scratch/game.err")"
    # A move to where the pointer already is tells the window nothing.
    moveTo $((x + 3)) "$y"
    sleep 0.2
    moveTo "$x" "$y"
    sleep 0.3
    import -window "$shotTarget" "$scratch/shot.png"
    convert "$scratch/shot.png" -fill black -draw "rectangle $box" "$scratch/shown.png"
    differ="$(compare -metric AE "$scratch/expected.png" "$scratch/shown.png" null: 2>&1 || true)"
    if [ "$differ" = 0 ]; then
        matched=true
        break
    fi
done
$matched || fail "the window does not show the main menu as the simulator does: $differ pixels" \
    "differ (kept in $(cp "$scratch/shot.png" /tmp/veldrox-desktop-shot.png && echo \
    /tmp/veldrox-desktop-shot.png))"
inBox="$(convert "$scratch/shot.png" -crop "$(
    echo "$box" | awk -F'[ ,]' '{print $3-$1+1 "x" $4-$2+1 "+" $1 "+" $2}'
)" -format '%[fx:maxima]' info:)"
[ "$inBox" != 0 ] || fail "the game's pointer is not where the system's pointer is"
echo "the main menu as the simulator shows it, the game's pointer at ($pointerX, $pointerY)"

# Over a bar the system's pointer shows (weston draws it into its output); over the
# picture the game's own shows instead.
if [ "$desktop" = wayland ] && [ "$pictureX" -gt 40 ]; then
    barX=$((pictureX / 2))
    for _ in $(seq 20); do
        moveTo $((barX + 1)) "$y"
        sleep 0.1
        moveTo "$barX" "$y"
        sleep 0.4
        import -window root -crop "$((pictureX))x$((height))+0+0" "$scratch/bar.png"
        [ "$(convert "$scratch/bar.png" -format '%[fx:maxima]' info:)" != 0 ] && break
    done
    [ "$(convert "$scratch/bar.png" -format '%[fx:maxima]' info:)" != 0 ] ||
        fail "no system pointer over the bar"
    echo "the system's pointer over the bar"
fi

# ---------------------------------------------------------------------------
# The end: asked to end, the game saves into the user's data directory.

kill -TERM "$gamePid"
status=0
wait "$gamePid" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$scratch/game.err")"
expectedErr="veldrox: no audio device, playing silently
veldrox: the VELDROX.DAT in this directory is not used; the scores are kept in \
$scratch/xdg/veldrox/VELDROX.DAT (start the game with --data-dir . to play with the one here)"
[ "$(cat "$scratch/game.err")" = "$expectedErr" ] ||
    fail "stderr holds more than the game's own lines:
$(cat "$scratch/game.err")"
cmp -s "$scratch/start/VELDROX.DAT" "$scratch/left-by-the-simulator" ||
    fail "the file the simulator left was changed"
echo "stderr: only the game's own lines; the scores kept in the user's data directory"
