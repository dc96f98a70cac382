#!/usr/bin/env bash
# Builds the game for 64-bit Windows with Debian's mingw-w64 and packs it for
# players: build-windows/veldrox-VERSION-windows-x64.zip holds veldrox.exe (the C
# and C++ runtimes linked in, so it needs no DLL beside it), README.txt and
# LICENCE.txt. Needs no Wine; the tests under Wine are tests/windows/windows_test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game mingw-w64
build=build-windows
# The exe's icon, for Explorer, shortcuts and the Start menu: drawn by the game's own
# code through the icon tool, built for this machine.
tools=build-windows-tools
cmake -S . -B "$tools" -DCMAKE_BUILD_TYPE=Release -DVELDROX_TESTS=OFF -DVELDROX_BENCH=OFF >/dev/null
cmake --build "$tools" -j"$(nproc)" --target veldrox-icons >/dev/null
mkdir -p "$build"
"$tools/veldrox-icons" --ico "$build/veldrox.ico" 16 20 24 32 40 48 64 256
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELDROX_TESTS=OFF -DVELDROX_BENCH=OFF -DVELDROX_WERROR=ON \
    -DVELDROX_WINDOWS_ICON="$PWD/$build/veldrox.ico" >/dev/null
cmake --build "$build" -j"$(nproc)" --target veldrox
version="$(sed -n 's/^project(veldrox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
name="veldrox-$version-windows-x64"
rm -rf "${build:?}/$name" "$build/$name.zip"
mkdir "$build/$name"
x86_64-w64-mingw32-strip -o "$build/$name/veldrox.exe" "$build/veldrox.exe"
# Text files with Windows' line ends, for Notepad of any age.
sed 's/$/\r/' packaging/windows/README.txt >"$build/$name/README.txt"
sed -n '/^ Permission/,$p' packaging/debian/copyright |
    sed 's/^ \.$//; s/^ //' | { echo "Copyright 2026 The VELDROX developers"; echo; cat; } |
    sed 's/$/\r/' >"$build/$name/LICENCE.txt"
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$build/$name.zip: $(stat -c %s "$build/$name.zip") bytes;" \
    "veldrox.exe $(stat -c %s "$build/$name/veldrox.exe") bytes"
