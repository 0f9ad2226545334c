#!/usr/bin/env bash
# Sets up what playing needs (packages, the game and its resource pack) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh
set_up_to_play
exec "$BUILD_DIR/Grimhollow"
