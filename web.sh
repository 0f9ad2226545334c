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

WEB_DIR=build-web
GRIMHOLLOW_PACKAGES+=(emscripten chromium dpkg-dev)
if ! command -v npm >/dev/null; then
  GRIMHOLLOW_PACKAGES+=(npm)
fi

# The pack comes from the native tools, in build/ when it is there.
build_pack() {
  local build_dir="${GRIMHOLLOW_BUILD_DIR:-build}"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" -j "$(nproc)" --target grimhollow_pack
  WEB_PACK="$build_dir/Grimhollow.scd"
}

build_web() {
  install_missing_packages
  # Debian's emscripten finds its JavaScript helpers (acorn and others) there.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  prepare_web_libraries
  prepare_puppeteer
  build_pack
  if [ ! -f "$WEB_DIR/obj/build.ninja" ] ||
    ! grep -qxF "WEB_LIBRARIES:PATH=$WEB_LIBRARIES" "$WEB_DIR/obj/CMakeCache.txt"; then
    emcmake cmake -S web -B "$WEB_DIR/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_LIBRARIES="$WEB_LIBRARIES"
  fi
  nice -n "$WEB_NICE" cmake --build "$WEB_DIR/obj" -j "$(nproc)"
  cp "$WEB_DIR"/obj/page/index.{html,js,wasm} "$WEB_DIR/"
  cp "$WEB_PACK" "$WEB_DIR/Grimhollow.scd"
  echo "The browser build is in $WEB_DIR/: $(du -h "$WEB_DIR/index.wasm" | cut -f1) of wasm; ./web.sh serve serves it"
}

build_web
if [ "${1:-}" = "serve" ]; then
  exec python3 web/serve.py "$WEB_DIR" --port "${GRIMHOLLOW_WEB_PORT:-8080}"
fi
