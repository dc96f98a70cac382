# Sourced by the window tests. startXvfb SIZE starts Xvfb on a free display of
# SIZE (WIDTHxHEIGHTxDEPTH), adds it to $pids and exports DISPLAY; it needs $scratch
# and a fail function.
startXvfb() {
    local number=""
    # The display's number arrives in this file; made first, so that reading it
    # before Xvfb has opened it finds it empty rather than missing.
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        number="$(cat "$scratch/display")"
        [ -n "$number" ] && break
        sleep 0.1
    done
    [ -n "$number" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    export DISPLAY=":$number"
}

# Prints the id of the first window whose name matches the pattern, waiting up to
# the given seconds for it; prints nothing when none has appeared by then.
windowNamed() {
    local pattern="$1" window=""
    for _ in $(seq $(($2 * 5))); do
        window="$(xdotool search --name "$pattern" 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] && break
        sleep 0.2
    done
    echo "$window"
}
