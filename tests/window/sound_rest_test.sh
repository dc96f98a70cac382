#!/usr/bin/env bash
# The sound's thread rests while the speaker is quiet and is let go by the next note,
# which is then heard whole. SDL's disk driver writes every buffer the thread makes
# to a file: the file stops growing while the thread rests, and grows again, with
# the note's samples, once a game is started (the ball released at the level's start
# plays its tune).
#
#   sound_rest_test.sh GAME
#
# Exit status 77 when a tool it needs (Xvfb, xdotool) is missing.
set -euo pipefail
game="$1"

source "$(dirname "${BASH_SOURCE[0]}")/../support/window_test_start.sh"
need Xvfb xdotool

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
startXvfb 1024x768x24

sound="$scratch/speaker.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" "$game" --data-dir "$scratch/data" \
    >"$scratch/game.out" 2>"$scratch/game.err" &
gamePid=$!
pids+=("$gamePid")
window="$(windowNamed '^VELDROX$' 40)"
[ -n "$window" ] || fail "no window appeared: $(cat "$scratch/game.err")"

sizeOf() { stat -c %s "$sound" 2>/dev/null || echo 0; }
# Waits up to the given seconds for the file to keep one size for a second.
waitForRest() {
    local last=-1 same=0
    for _ in $(seq $(($1 * 4))); do
        local now
        now="$(sizeOf)"
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        [ "$same" -ge 4 ] && return 0
        last="$now"
        sleep 0.25
    done
    return 1
}
# Wake-ups of the sound's thread so far.
audioWakeUps() {
    local task
    for task in /proc/"$gamePid"/task/*; do
        if grep -q '^SDLAudio' "$task/comm"; then
            awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status"
            return
        fi
    done
    fail "the game has no sound thread"
}

# The start-up tune plays, then the menu is quiet.
waitForRest 20 || fail "the sound's thread never rested: the file grew to $(sizeOf) bytes"
rested="$(sizeOf)"
[ "$rested" -gt 0 ] || fail "nothing was played before the rest"
before="$(audioWakeUps)"
sleep 1
after="$(audioWakeUps)"
[ $((after - before)) -le 2 ] || fail "the resting thread woke $((after - before)) times in a second"
echo "rested at $rested bytes; the thread woke $((after - before)) times in a second of rest"

# F5 starts a game; the ball released plays its notes.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F5
for _ in $(seq 40); do
    [ "$(sizeOf)" -gt "$rested" ] && break
    sleep 0.25
done
[ "$(sizeOf)" -gt "$rested" ] || fail "the next note did not wake the sound's thread"
# The disk driver writes the sound as fast as it plays: two seconds hold the tune.
sleep 2
loud="$(tail -c +$((rested + 1)) "$sound" | od -An -v -td2 -w2 |
    awk '$1 > 1000 || $1 < -1000 {n++} END {print n + 0}')"
[ "$loud" -gt 0 ] || fail "the samples made after the rest are silent"
echo "woke for the level's tune: $(($(sizeOf) - rested)) bytes more, $loud loud samples"
