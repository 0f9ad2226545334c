#!/usr/bin/env bash
# The browser page's CPU per frame beside a bare WebGL page (bench/web_frame_rate.js), with the
# modules ./web.sh installs into the cache.
# Usage: bench/web_frame_rate.sh [WEB_BUILD_FOLDER (default build-web)] [--runs N] [--level N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web_setup.sh
folder=build-web
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then folder="$1"; shift; fi
if [ ! -f "$WEB_NODE_DIR/.complete" ]; then
  echo "puppeteer-core is not installed in $WEB_NODE_DIR: ./web.sh installs it" >&2
  exit 1
fi
NODE_PATH="$WEB_PUPPETEER_MODULES" exec node bench/web_frame_rate.js "$folder" "$@"
