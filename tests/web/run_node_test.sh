#!/usr/bin/env bash
# Runs one of the browser tests with the modules that web.sh installs into the cache.
# Usage: run_node_test.sh TEST_SCRIPT WEB_BUILD_FOLDER ARTEFACT_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/web_setup.sh"
if [ ! -f "$WEB_NODE_DIR/.complete" ]; then
  echo "puppeteer-core is not installed in $WEB_NODE_DIR: ./web.sh (or ./test.sh) installs it" >&2
  exit 1
fi
script="$1"
shift
NODE_PATH="$WEB_PUPPETEER_MODULES" exec node "$here/$script" "$@"
