#!/usr/bin/env bash
# Sets up everything (packages, build, resource pack) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh
set_up_everything
exec "$BUILD_DIR/Grimhollow"
