#!/usr/bin/env bash
# Sets up, builds and starts the game; GoogleTest and Google Benchmark are not needed.
# The build has a folder of its own (build-play), so the test build in build/ is never
# rebuilt by switching between the two.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DVELDROX_TESTS=OFF -DVELDROX_BENCH=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target veldrox
exec ./build-play/veldrox "$@"
