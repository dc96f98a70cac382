# Sourced first by the window tests. Makes $scratch (after $scratchTemplate when the
# test sets it), keeps the processes started in $pids, and on exit runs
# stopFirst when the test defines it, ends those processes and removes $scratch.
# fail MESSAGE ends the test; need TOOL... skips it (status 77) when one is missing.
scratch="$(mktemp -d ${scratchTemplate:+"$scratchTemplate"})"
pids=()
cleanup() {
    if declare -F stopFirst >/dev/null; then stopFirst; fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "skipped: $tool is not installed"
            exit 77
        }
    done
}
