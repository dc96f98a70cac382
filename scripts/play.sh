#!/usr/bin/env bash
# Sets up, builds and starts the game; GoogleTest and Google Benchmark are not needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELDROX_TESTS=OFF -DVELDROX_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target veldrox
exec ./build/veldrox "$@"
