#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELDROX_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target veldrox
exec ./build/veldrox "$@"
