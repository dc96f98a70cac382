#!/usr/bin/env bash
# The Windows build's tests, under Wine: cross-builds the layers, the simulator,
# the game and the unit tests with mingw-w64 (build-wine/), makes the build's own
# Wine prefix once, and runs the unit tests and the recorded games through CTest
# (each program under Wine), then the data file's saves killed and two at once,
# the window on Xvfb, and the players' zip (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-wine
jobs="$(nproc)"
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDROX_TESTS=ON -DVELDROX_BENCH=OFF \
    -DVELDROX_WERROR=ON >/dev/null
# The prefix first: the build runs the unit tests' program to list its tests.
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX (once)"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
fi
cmake --build "$build" -j"$jobs"
echo "The unit tests and the recorded games under Wine"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
echo "The data file's saves under Wine"
bash tests/windows/save_test.sh "$build/veldrox_save_loop.exe"
echo "The window under Wine on Xvfb"
bash tests/windows/window_test.sh "$build/veldrox.exe" "$build/veldrox-sim.exe"
echo "The players' zip"
bash scripts/windows.sh
