#!/usr/bin/env python3
"""The whole game on the real pack: a fresh start plays the intro, Esc twice reaches the menu,
walking right from the menu's respawn point enters the new-game door and loads level 1, and
closing the window stores ShowIntro off and LastLevel 1. A second start goes straight to the
menu, where L switches every text to English and stores Language=en. Print Screen screenshots
of each stage are kept as artefacts.

Usage: game_flow.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import os
import sys
import time

from window_e2e import Game, check, run_stages, screenshot, stored, tap, xdotool

# Game time runs in 16 ms ticks; these waits leave room for a slow software renderer.
INTRO_FADE_IN = 3.0     # the picture brightens over 101 ticks
ABOUT_REACHED = 6.0     # fade-out (about 101 ticks) and the about screen fading in (100 ticks)
ABOUT_ENDS = 3.0        # 100 ticks after the second Esc, then the menu loads
MENU_CUTSCENE = 5.0     # get-ready and the door cutscene, about 3 seconds
# The new-game door is 10 cells right of the respawn point (about 6 s of walking); walking on
# in level 1 only brings the hero to the rock step right of its entry door.
WALK_TO_DOOR = 10.0
# A Russian player's system: the game starts in Russian without a Language setting.
RUSSIAN = {"LC_ALL": "ru_RU.UTF-8"}


def stage_shot(game, appdata, artefacts, name):
    """A screenshot of this stage, then ready for the next one."""
    bmp, _ = screenshot(game, os.path.join(appdata, "Grimhollow"), artefacts, name)
    # Screenshots are named to the second; keep the next one from overwriting this one.
    os.remove(bmp)
    time.sleep(2.2)  # Print Screen answers once per 120 ticks


def first_run(exe, appdata, artefacts):
    with Game(exe, appdata, os.path.join(artefacts, "first-run.log"), **RUSSIAN) as game:
        game.wait_for_caption()
        time.sleep(INTRO_FADE_IN)
        stage_shot(game, appdata, artefacts, "1-intro")

        tap(game.window, "Escape")
        time.sleep(ABOUT_REACHED)
        stage_shot(game, appdata, artefacts, "2-about")
        tap(game.window, "Escape")
        time.sleep(ABOUT_ENDS + MENU_CUTSCENE)
        stage_shot(game, appdata, artefacts, "3-menu")

        xdotool("windowfocus", "--sync", game.window)
        xdotool("keydown", "d")
        time.sleep(WALK_TO_DOOR)
        xdotool("keyup", "d")
        time.sleep(1.0)
        stage_shot(game, appdata, artefacts, "4-level1")
        game.close()
    progress = stored(appdata, "Game")
    check(progress.get("ShowIntro") == "0", f"the intro's end did not store ShowIntro off: {progress}")
    check(progress.get("LastLevel") == "1", f"the new-game door did not record level 1: {progress}")


def second_run(exe, appdata, artefacts):
    with Game(exe, appdata, os.path.join(artefacts, "second-run.log"), **RUSSIAN) as game:
        game.wait_for_caption()
        time.sleep(MENU_CUTSCENE)
        stage_shot(game, appdata, artefacts, "5-menu-again")
        tap(game.window, "l")
        time.sleep(1.0)
        stage_shot(game, appdata, artefacts, "6-menu-english")
        game.close()
    progress = stored(appdata, "Game")
    check(progress.get("LastLevel") == "1" and progress.get("ShowIntro") == "0", f"second run changed {progress}")
    check(progress.get("Language") == "en", f"L did not store the English language: {progress}")


def main():
    return run_stages(__doc__, "game_flow", [first_run, second_run],
                      "intro, menu, new game, level 1 and stored progress: ok")


if __name__ == "__main__":
    sys.exit(main())
