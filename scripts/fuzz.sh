#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang's libFuzzer and runs each one for
# SECONDS (default 30) on a copy of its seed corpus, all five at once. A crash,
# a sanitizer report or a fault a target finds fails the run; its log and the
# input that caused it are printed.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
root="$PWD"
targets=(data_file music menu sim_script replay)
# The longest input each target is given: the data file reader reads fourteen
# lines of 1024 characters at most, so its inputs may reach beyond that; a replay
# of a few hundred frames of play takes several thousand bytes.
declare -A max_len=([data_file]=16384 [music]=1024 [menu]=1024 [sim_script]=4096 [replay]=16384)

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELDROX_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/crashes"
  cp fuzz/corpus/"$t"/* "$work/$t/corpus/"
  (
    # Paths are absolute: some targets move into a directory of their own.
    dir="$work/$t"
    status=0
    "$root/build-fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
      -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/crashes/" \
      "$dir/corpus" >"$dir/log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
  ) &
done
wait

failed=0
for t in "${targets[@]}"; do
  dir="$work/$t"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)"
  corpus="$(find "$dir/corpus" -type f | wc -l)"
  printf 'fuzz %-10s %s s: %s executions (%s a second), corpus %s inputs\n' \
    "$t" "$seconds" "${runs:-?}" "${rate:-?}" "$corpus"
  if [ "$(cat "$dir/status")" != 0 ] || [ -n "$(ls -A "$dir/crashes")" ]; then
    failed=1
    echo "fuzz $t FAILED; the end of its log:"
    tail -n 60 "$dir/log"
    for input in "$dir"/crashes/*; do
      [ -e "$input" ] || continue
      echo "input $(basename "$input") ($(wc -c <"$input") bytes), in hex:"
      od -A d -t x1z -v "$input" | head -n 64
    done
  fi
done
exit "$failed"
