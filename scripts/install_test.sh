#!/usr/bin/env bash
# Installs the game into a scratch directory (DESTDIR) and checks the installed tree:
# every file in its place and nothing else, the desktop entry and the metadata valid,
# the manual page readable, the installed program's version. Then builds the Debian
# package, checks it with lintian, installs it on this machine with apt-get, runs it
# and removes it again; the package is removed whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh desktop-file-utils appstream lintian dpkg-dev man-db file groff-base

id=org.example.Veldrox
version="$(sed -n 's/^project(veldrox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
build=build-install
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
scratch="$(mktemp -d)"
package_installed=false
cleanup() {
    if $package_installed; then
        echo "Removing the package again"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq -o DPkg::Lock::Timeout=600 \
            veldrox >/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

echo "Building the game for installing (Release, in $build)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELDROX_TESTS=OFF -DVELDROX_BENCH=OFF -DVELDROX_WERROR=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)"

echo "Installing into a scratch directory"
DESTDIR="$scratch" cmake --install "$build" --prefix /usr >/dev/null
root="$scratch/usr"
sizes=(16 24 32 48 64 128 256)
expected=(
    bin/veldrox
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/man/man6/veldrox.6.gz
    share/doc/veldrox/copyright
    share/doc/veldrox/changelog.gz
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
actual="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
[ "$actual" = "$wanted" ] || fail "the installed files differ from the list:
$(diff <(echo "$wanted") <(echo "$actual") || true)"
[ -x "$root/bin/veldrox" ] || fail "bin/veldrox is not executable"

for size in "${sizes[@]}"; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "$icon is not a $size x $size PNG: $(file -b "$icon")"
done

echo "Validating the desktop entry and the metadata"
report="$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1)" ||
    fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$scratch"

echo "Reading the manual page"
page="$root/share/man/man6/veldrox.6.gz"
warnings="$(man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man reports: $warnings"
text="$(MANWIDTH=80 man -l "$page" 2>/dev/null)"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT; do
    grep -q "^$section" <<<"$text" || fail "the manual page has no $section section"
done
grep -q -- "--data-dir" <<<"$text" || fail "the manual page does not name --data-dir"

# lintian checks the program's PIE, relro, bindnow and fortified calls, but not its
# stack protector, which shows as a call of __stack_chk_fail.
[[ "$(readelf --dyn-syms -W "$root/bin/veldrox")" == *" __stack_chk_fail@"* ]] ||
    fail "bin/veldrox is built without the stack protector"

echo "Running the installed program (no display needed)"
shown="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/veldrox" --version)" ||
    fail "veldrox --version failed"
echo "$shown"
grep -q "$version" <<<"$shown" || fail "veldrox --version printed '$shown', not $version"

echo "Building the Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$PWD/$build/veldrox_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $deb"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, depends on: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "the package does not depend on SDL2"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
# Every tag lintian gives, down to the pedantic ones, fails the test but these, each
# given as its tag and the start of its detail.
lintian_allowed=(
    # A false word: gcc keeps the program's messages as unterminated pieces side by
    # side, so "... goes on with" and the piece "e replay held " after it read as one.
    "spelling-error-in-binary withe with "
)
lintian_status=0
lintian_report="$(lintian -I --pedantic --fail-on none "$deb" 2>&1)" || lintian_status=$?
[ "$lintian_status" -eq 0 ] || fail "lintian could not check the package: $lintian_report"
lintian_lines="$(grep -v "running with root privileges" <<<"$lintian_report" || true)"
echo "lintian -I --pedantic: ${lintian_lines:-no tags}"
unexplained=""
while IFS= read -r line; do
    [ -n "$line" ] || continue
    tag="${line#?: veldrox*: }"
    allowed=false
    for a in "${lintian_allowed[@]}"; do
        [[ "$tag" == "$a"* ]] && allowed=true
    done
    $allowed || unexplained+="$line"$'\n'
done <<<"$lintian_lines"
[ -z "$unexplained" ] || fail "lintian reports tags that are not allowed:
$unexplained"

# Two runs at once on one machine would install and remove the package under each other.
exec 9>"${TMPDIR:-/tmp}/veldrox-package-test.lock"
flock 9
echo "Installing the package with apt-get"
package_installed=true
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    "$deb" >/dev/null
mapfile -t package_files < <(dpkg -L veldrox)
for f in /usr/games/veldrox /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/$id.png; do
    [ -f "$f" ] || fail "the package did not install $f"
done
shown="$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/games/veldrox --version)" ||
    fail "the installed veldrox --version failed"
echo "$shown"
grep -q "$version" <<<"$shown" || fail "the installed veldrox --version printed '$shown'"

echo "Removing the package"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq -o DPkg::Lock::Timeout=600 \
    veldrox >/dev/null
package_installed=false
! dpkg-query -W -f='${Status}' veldrox 2>/dev/null | grep -q "ok installed" ||
    fail "the package is still installed"
for f in "${package_files[@]}"; do
    [ -d "$f" ] || [ ! -e "$f" ] || fail "$f is still there after the package was removed"
done
echo "Install test passed"
