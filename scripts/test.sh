#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a normal build (GCC), once built with
# clang and once with AddressSanitizer and UndefinedBehaviorSanitizer, with the
# install test after the normal build; then every fuzz target for 30 seconds, and
# the web page in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"
echo "Checking the formatting"
find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDROX_TESTS=ON -DVELDROX_BENCH=ON \
  -DVELDROX_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
echo "Building and testing with clang"
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELDROX_TESTS=ON -DVELDROX_BENCH=OFF -DVELDROX_WERROR=ON >/dev/null
cmake --build build-clang -j"$jobs"
ctest --test-dir build-clang --output-on-failure -j"$jobs"
echo "Installing into a scratch directory, and the Debian package on this machine"
bash scripts/install_test.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELDROX_SANITIZE=ON -DVELDROX_TESTS=ON -DVELDROX_BENCH=OFF \
  -DVELDROX_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
echo "Fuzzing each target for 30 s"
bash scripts/fuzz.sh 30
echo "Building the web page and testing it in headless Chromium"
bash scripts/setup.sh chromium
command -v npm >/dev/null || bash scripts/setup.sh npm
bash scripts/web.sh --build-only
(cd web && npm ci --no-audit --no-fund)
(cd tests/web && npm ci --no-audit --no-fund && node --test --test-concurrency=1 browser.test.mjs page.test.mjs frame_rate.test.mjs)
bash tests/windows/windows_test.sh
