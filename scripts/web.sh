#!/usr/bin/env bash
# Builds the game for a web browser into build-web/site/ (the page's files, each with
# its compressed copies; the build's own files stay in build-web/cmake/) and serves
# that folder on a local port, printing the address to open.
#   bash scripts/web.sh [PORT]        build and serve (default port 8080, or the next free one)
#   bash scripts/web.sh --build-only  build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh emscripten
command -v node >/dev/null || bash scripts/setup.sh nodejs
# Debian's emscripten finds its optimiser's packages through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S web -B build-web/cmake -DCMAKE_BUILD_TYPE=Release -DVELDROX_WERROR=ON \
    -DVELDROX_WEB_SITE="$PWD/build-web/site" >/dev/null
cmake --build build-web/cmake -j"$(nproc)"
[ "${1:-}" = "--build-only" ] && exit 0
(cd web && npm ci --no-audit --no-fund >/dev/null)
exec node web/serve.mjs build-web/site "${1:-8080}"
