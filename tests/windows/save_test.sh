#!/usr/bin/env bash
# tests/windows/save_test.sh SAVE_LOOP_EXE
# The data file's replacement on the Windows build, under Wine: copies of the
# program killed at random moments while they save leave one whole table, the last
# or the one before; two copies saving at once both succeed in every save and leave
# one whole table, the last of one of them. The Wine prefix is WINEPREFIX's.
set -euo pipefail
saveLoop="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d /tmp/veldrox-windows-saves-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# wine_run.sh becomes the Windows program itself (exec), so its process id is the
# program's: started in the background straight, not through a function.
run=("$here/wine_run.sh" "$saveLoop")
# Windows' own name of the scratch file, through Wine's drive Z: (the root).
file="Z:${scratch//\//\\}\\VELDROX.DAT"

# The file holds one whole table: 14 CR LF lines, all of one save of one copy.
# Prints that copy's name and the save's number.
wholeTable() {
    python3 - "$scratch/VELDROX.DAT" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\r\n")
if len(lines) != 15 or lines[-1] != b"":
    sys.exit("not 14 whole lines: %r" % data[:200])
words = [line.split(b" ") for line in lines[:-1]]
if any(len(w) != 3 for w in words) or any(w[2] != str(i).encode() for i, w in enumerate(words)):
    sys.exit("lines out of order or cut: %r" % data[:200])
if len({(w[0], w[1]) for w in words}) != 1:
    sys.exit("a table mixed from two saves: %r" % data[:200])
print(words[0][0].decode(), words[0][1].decode())
PY
}

# ---- Killed while saving
"${run[@]}" "$file" first 1 >/dev/null || fail "the first save failed"
for attempt in $(seq 12); do
    "${run[@]}" "$file" killed 1000000 >/dev/null 2>&1 &
    pid=$!
    # Somewhere in the first half second of saving, after Wine has started.
    sleep "0.$((RANDOM % 5 + 3))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    table="$(wholeTable)" || fail "after kill $attempt: $table"
done
echo "12 copies killed while saving: the file is one whole table ($table)"
ls "$scratch" | grep -v '^VELDROX\.DAT$' | sed 's/^/left behind: /' || true

# ---- Two copies saving at once
rm -f "$scratch"/VELDROX.DAT*
"${run[@]}" "$file" one 300 >"$scratch/one.out" 2>&1 &
one=$!
"${run[@]}" "$file" two 300 >"$scratch/two.out" 2>&1 &
two=$!
wait "$one" || fail "the first copy lost a save: $(cat "$scratch/one.out")"
wait "$two" || fail "the second copy lost a save: $(cat "$scratch/two.out")"
table="$(wholeTable)" || fail "after two copies: $table"
case "$table" in
    "one 299" | "two 299") ;;
    *) fail "the file holds $table, not the last save of either copy" ;;
esac
left="$(ls "$scratch" | grep -c '^VELDROX\.DAT\.' || true)"
[ "$left" -eq 0 ] || fail "$left new files left beside the data file"
echo "two copies of 300 saves each at once: every save done, the file is $table"
