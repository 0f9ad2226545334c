#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, index.js, index.wasm and the
# pack). `./web.sh serve` builds and then serves it on 127.0.0.1 and prints the address
# (GRIMHOLLOW_WEB_PORT picks the port, 8080 by default). Installs what it needs with apt-get
# and npm; SDL2, libpng and zlib for the browser are built once into
# ${XDG_CACHE_HOME:-~/.cache}/grimhollow-web/ and reused by every clone on this machine.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh
source scripts/web_setup.sh

build_web
if [ "${1:-}" = "serve" ]; then
  exec python3 web/serve.py "$WEB_DIR" --port "${GRIMHOLLOW_WEB_PORT:-8080}"
fi
