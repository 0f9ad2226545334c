#!/usr/bin/env bash
# Sets up everything and runs the whole test suite: logic, drawing, runner and end-to-end
# tests, all under a virtual X server, and the browser version (build-web/, built here as
# ./web.sh builds it) in headless Chromium; then the logic and runner tests again in a build
# with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/), where
# every fuzz target also runs for a few seconds. Exits non-zero when any test fails or any
# sanitizer reports. Screenshots of the end-to-end and browser tests are kept in
# build/artefacts/ (GRIMHOLLOW_BUILD_DIR picks another build folder). Arguments are passed to
# the first ctest only and skip the sanitizer pass, so that one layer can run alone.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh
source scripts/web_setup.sh
set_up_everything
# The browser version for the browser test (label web).
build_web
if [ $# -eq 0 ]; then
  build_sanitized
fi

rm -rf "$BUILD_DIR/artefacts"
mkdir -p "$BUILD_DIR/artefacts"
# No sound card on a build machine, and no one to click a message box away.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export GRIMHOLLOW_NO_MESSAGE_BOX=1
export LIBGL_ALWAYS_SOFTWARE=1
# The tests get their own X server even on a desktop, so the game's window and the
# xdotool keystrokes stay out of the user's session.
unset DISPLAY
status=0
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest --output-on-failure -j 2 "$@") || status=$?
if [ $# -eq 0 ]; then
  (cd "$SANITIZE_DIR" &&
    xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest --output-on-failure -j 2 -L '^(logic|runner|fuzz)$') || status=$?
fi
exit $status
