#!/usr/bin/env bash
# The browser page's first load over a throttled link (bench/web_first_load.js), with the
# modules ./web.sh installs into the cache.
# Usage: bench/web_first_load.sh [WEB_BUILD_FOLDER (default build-web)] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web_setup.sh
if [ ! -f "$WEB_NODE_DIR/.complete" ]; then
  echo "puppeteer-core is not installed in $WEB_NODE_DIR: ./web.sh installs it" >&2
  exit 1
fi
NODE_PATH="$WEB_PUPPETEER_MODULES" exec node bench/web_first_load.js "$@"
