#!/usr/bin/env bash
# Sets up everything and runs the whole test suite: logic, drawing, runner and end-to-end
# tests, all under a virtual X server. Exits non-zero when any test fails. Screenshots of
# the end-to-end tests are kept in build/artefacts/ (GRIMHOLLOW_BUILD_DIR picks another
# build folder).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh
set_up_everything

rm -rf "$BUILD_DIR/artefacts"
mkdir -p "$BUILD_DIR/artefacts"
# No sound card on a build machine, and no one to click a message box away.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export GRIMHOLLOW_NO_MESSAGE_BOX=1
export LIBGL_ALWAYS_SOFTWARE=1
# The tests get their own X server even on a desktop, so the game's window and the
# xdotool keystrokes stay out of the user's session.
unset DISPLAY
cd "$BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j 2 "$@"
