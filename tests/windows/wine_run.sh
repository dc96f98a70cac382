#!/usr/bin/env bash
# Runs a Windows program under Wine for the cross build's tests: a Wine prefix
# of the build's own (WINEPREFIX, else wineprefix/ in the current build folder,
# made once by tests/windows/windows_test.sh), Wine's own messages off, and the
# program's exit status passed on.
set -u
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -z "${WINEPREFIX:-}" ]; then
  dir=$PWD
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  export WINEPREFIX="$dir/wineprefix"
fi
exec wine "$@"
