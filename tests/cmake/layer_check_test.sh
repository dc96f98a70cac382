#!/usr/bin/env bash
# The layer check on small trees: an include down the layers passes; one up the
# layers, one into another host's folder and a file in no layer's folder each fail
# the check, which names the file and the include.
#   layer_check_test.sh CMAKE REPOSITORY
set -euo pipefail
cmake="$1"
check="$2/cmake/layer_check.cmake"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
put() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "${@:2}" >"$tree/$1"
}
expectCheck() {
    local wanted="$1" said status=0
    said="$("$cmake" -DSOURCE_ROOT="$tree" -P "$check" 2>&1)" || status=$?
    if [ -z "$wanted" ]; then
        [ "$status" -eq 0 ] || fail "a tree that keeps to the layers was refused: $said"
    else
        [ "$status" -ne 0 ] || fail "the check passed a tree where $wanted"
        grep -qF "$wanted" <<<"$said" || fail "the check did not say '$wanted': $said"
    fi
}

put base/files.h '#pragma once'
put world/world.h '#pragma once' '#include "base/files.h"'
put play/walls.h '#pragma once' '#include "world/world.h"' '#include <vector>'
put hosts/sdl/main.cpp '#include "play/walls.h"' '#include "hosts/sdl/sdl_host.h"'
put hosts/sdl/sdl_host.h '#pragma once'
put hosts/web/main.cpp '#include "play/walls.h"'
expectCheck ""

put world/world.h '#pragma once' '  #  include "play/walls.h"'
expectCheck "src/world/world.h: includes play/walls.h, of a layer above its own"
put world/world.h '#pragma once'

put hosts/web/main.cpp '#include "hosts/sdl/sdl_host.h"'
expectCheck "src/hosts/web/main.cpp: includes hosts/sdl/sdl_host.h, of another host"
put hosts/web/main.cpp '#include "play/walls.h"'

put misc/stray.cpp '#include "base/files.h"'
expectCheck "src/misc/stray.cpp: in no layer's folder"
rm -r "$tree/misc"

put play/walls.h '#pragma once' '#include "nowhere/thing.h"'
expectCheck "src/play/walls.h: includes nowhere/thing.h, which is in no layer"
echo "the layer check passes a tree that keeps to the layers and names each include that does not"
