#!/usr/bin/env bash
# Sets up everything (packages, build, resource pack) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh
install_missing_packages
BUILD_DIR="${GRIMHOLLOW_BUILD_DIR:-build}"
build_everything "$BUILD_DIR"
exec "$BUILD_DIR/Grimhollow"
