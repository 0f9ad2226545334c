#!/usr/bin/env python3
"""The whole game on the real pack: a fresh start plays the intro, Esc twice reaches the menu,
walking right from the menu's respawn point enters the new-game door and loads level 1, and
closing the window stores ShowIntro off and LastLevel 1. A second start goes straight to the
menu. Print Screen screenshots of each stage are kept as artefacts.

Usage: game_flow.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import os
import sys
import time

from window_e2e import Game, check, keep_bmp, read_settings, run_stages, send_close_request, wait_for, xdotool

# Game time runs in 16 ms ticks; these waits leave room for a slow software renderer.
INTRO_FADE_IN = 3.0     # the picture brightens over 101 ticks
ABOUT_REACHED = 6.0     # fade-out (about 101 ticks) and the about screen fading in (100 ticks)
ABOUT_ENDS = 3.0        # 100 ticks after the second Esc, then the menu loads
MENU_CUTSCENE = 5.0     # get-ready and the door cutscene, about 3 seconds
# The new-game door is 10 cells right of the respawn point (about 6 s of walking); walking on
# in level 1 only brings the hero to the rock step right of its entry door.
WALK_TO_DOOR = 10.0


def tap(window, key, hold=0.2):
    xdotool("windowfocus", "--sync", window)
    xdotool("keydown", key)
    time.sleep(hold)
    xdotool("keyup", key)


def screenshot(game, shots_folder, artefacts, name):
    """Print Screen, then the new BMP in the per-user folder; checks that it is not all black."""
    before = set(os.listdir(shots_folder)) if os.path.isdir(shots_folder) else set()
    tap(game.window, "Print", hold=0.3)

    def new_shot():
        if not os.path.isdir(shots_folder):
            return None
        fresh = [f for f in os.listdir(shots_folder) if f.endswith(".bmp") and f not in before]
        return fresh[0] if fresh else None

    bmp = os.path.join(shots_folder, wait_for(f"the {name} screenshot", new_shot, timeout=10))
    time.sleep(0.5)
    with open(bmp, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", f"the {name} screenshot is not a BMP")
    check(any(data[54:]), f"the {name} screenshot is all black")
    keep_bmp(bmp, artefacts, f"{name}.png")
    # Screenshots are named to the second; keep the next one from overwriting this one.
    os.remove(bmp)
    time.sleep(2.2)  # Print Screen answers once per 120 ticks
    return data


def first_run(exe, appdata, artefacts):
    shots = os.path.join(appdata, "Grimhollow")
    game = Game(exe, appdata, os.path.join(artefacts, "first-run.log"))
    try:
        game.wait_for_caption()
        time.sleep(INTRO_FADE_IN)
        screenshot(game, shots, artefacts, "1-intro")

        tap(game.window, "Escape")
        time.sleep(ABOUT_REACHED)
        screenshot(game, shots, artefacts, "2-about")
        tap(game.window, "Escape")
        time.sleep(ABOUT_ENDS + MENU_CUTSCENE)
        screenshot(game, shots, artefacts, "3-menu")

        xdotool("windowfocus", "--sync", game.window)
        xdotool("keydown", "d")
        time.sleep(WALK_TO_DOOR)
        xdotool("keyup", "d")
        time.sleep(1.0)
        screenshot(game, shots, artefacts, "4-level1")

        send_close_request(game.window)
        code = game.wait_for_exit()
        check(code == 0, f"exit code {code} after the close request")
    finally:
        game.stop()
    stored = read_settings(os.path.join(shots, "Settings.ini")).get("Game", {})
    check(stored.get("ShowIntro") == "0", f"the intro's end did not store ShowIntro off: {stored}")
    check(stored.get("LastLevel") == "1", f"the new-game door did not record level 1: {stored}")


def second_run(exe, appdata, artefacts):
    game = Game(exe, appdata, os.path.join(artefacts, "second-run.log"))
    try:
        game.wait_for_caption()
        time.sleep(MENU_CUTSCENE)
        screenshot(game, os.path.join(appdata, "Grimhollow"), artefacts, "5-menu-again")
        send_close_request(game.window)
        code = game.wait_for_exit()
        check(code == 0, f"exit code {code} after the close request")
    finally:
        game.stop()
    stored = read_settings(os.path.join(appdata, "Grimhollow", "Settings.ini")).get("Game", {})
    check(stored.get("LastLevel") == "1" and stored.get("ShowIntro") == "0", f"second run changed {stored}")


def main():
    return run_stages(__doc__, "game_flow", [first_run, second_run],
                      "intro, menu, new game, level 1 and stored progress: ok")


if __name__ == "__main__":
    sys.exit(main())
