#!/usr/bin/env bash
# Sets up, builds (Release, in build-bench) and runs every benchmark; arguments go to
# each benchmark program (--benchmark_filter=REGEX, say).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game libbenchmark-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELDROX_TESTS=OFF -DVELDROX_BENCH=ON \
    -DVELDROX_GAME=OFF >/dev/null
cmake --build build-bench -j"$(nproc)"
for benchmark in build-bench/*_bench; do
    "$benchmark" "$@"
done
