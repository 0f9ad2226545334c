#!/usr/bin/env python3
"""A shared level from one player to another in the real game under a window manager (openbox):
`Grimhollow --edit 77` opens a short corridor of the maker's mod folder with its proof beside it;
Ctrl+E, a title typed and Enter write Shared/TITLE.grimlevel beside the settings; `Grimhollow
--import` installs it into a fresh settings folder as proven (and refuses a damaged copy without
writing a thing); Tab in that player's menu shows it on the Levels screen; Enter plays it, D held
takes the hero to its exit, and the exit leads back to the Levels screen with the best time kept
in the level's own folder. Screenshots of every step are kept.

Usage: shared_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import os
import subprocess
import sys
import time

from editor_e2e import shot
from window_e2e import (Game, check, run_stages, skip_intro, tap, wait_for, wait_for_new_picture, wait_for_picture,
                        xdotool)

LEVEL = 77
# A corridor: walking right from the start takes the heart and then the exit.
CORRIDOR = "\r\n".join([
    "####################",
    "#..................#",
    "#..................#",
    "#.@.....*.......x..#",
    "####################",
    "Width=20",
    "Height=5",
    "",
])
PROOF = f"# Seed=1\n# Level={LEVEL}\n400 right\n"
TITLE = "Long Hall"


def type_text(window, text):
    """Typed as a quick typist types: the prompt takes every key in its order however slowly
    the frames come."""
    xdotool("windowfocus", "--sync", window)
    xdotool("type", "--delay", "30", text)


def shared_file(maker):
    return os.path.join(maker, "Grimhollow", "Shared", TITLE + ".grimlevel")


def export_from_editor(exe, maker, artefacts):
    mods = os.path.join(maker, "Grimhollow", "mods")
    os.makedirs(mods, exist_ok=True)
    with open(os.path.join(mods, f"Level{LEVEL}"), "w", newline="") as f:
        f.write(CORRIDOR)
    with open(os.path.join(mods, f"Level{LEVEL}.proof"), "w") as f:
        f.write(PROOF)
    skip_intro(maker)
    with Game(exe, maker, os.path.join(artefacts, "editor.log"), args=["--edit", str(LEVEL)]) as game:
        game.wait_for_caption()
        editing = wait_for_picture("the editor's picture", game.window)
        xdotool("windowfocus", "--sync", game.window)
        xdotool("keydown", "ctrl")
        tap(game.window, "e", hold=0.4)
        xdotool("keyup", "ctrl")
        wait_for_new_picture("the share prompt over the editor", game.window, editing)
        # The title offered is "Level 77": rub it out and type another, all keys in quick
        # succession.
        xdotool("key", "--delay", "30", *["BackSpace"] * len(f"Level {LEVEL}"))
        type_text(game.window, TITLE)
        xdotool("key", "Tab")
        type_text(game.window, "ann")
        shot(game, maker, artefacts, "1-export-prompt")
        tap(game.window, "Return")
        wait_for("the shared level in Shared/", lambda: os.path.isfile(shared_file(maker)), timeout=15)
        shot(game, maker, artefacts, "2-exported")
        game.close()
    with open(os.path.join(maker, "Grimhollow", "Settings.ini"), encoding="latin-1") as f:
        check("Author=ann" in f.read(), "the author was not remembered in Settings.ini")


def import_and_play(exe, player, artefacts, package):
    levels = os.path.join(player, "Grimhollow", "Levels")
    damaged = os.path.join(artefacts, "damaged.grimlevel")
    with open(package, "rb") as f:
        data = f.read()
    with open(damaged, "wb") as f:
        f.write(data[: len(data) // 2])
    r = subprocess.run([exe, "--import", damaged], env=dict(os.environ, APPDATA=player), capture_output=True, text=True,
                       timeout=60)
    check(r.returncode == 1 and "damaged.grimlevel: not a shared level: " in r.stderr,
          f"a damaged package: exit {r.returncode}, {r.stderr!r}")
    check(not os.path.exists(levels) or not os.listdir(levels), "a refused package left something installed")

    r = subprocess.run([exe, "--import", package], env=dict(os.environ, APPDATA=player), capture_output=True, text=True,
                       timeout=60)
    check(r.returncode == 0 and "(proven, " in r.stdout, f"--import: exit {r.returncode}, {r.stdout!r} {r.stderr!r}")
    folders = os.listdir(levels)
    check(len(folders) == 1, f"installed folders: {folders}")
    folder = os.path.join(levels, folders[0])

    skip_intro(player)
    with Game(exe, player, os.path.join(artefacts, "player.log")) as game:
        game.wait_for_caption()
        time.sleep(4)  # the menu's door cutscene
        tap(game.window, "Tab")
        time.sleep(0.5)
        shot(game, player, artefacts, "3-levels-screen")
        tap(game.window, "Return")
        time.sleep(1)
        xdotool("keydown", "d")
        try:
            wait_for("the best time in the level's folder", lambda: os.path.isfile(os.path.join(folder, "Best.ini")),
                     timeout=20)
        finally:
            xdotool("keyup", "d")
        time.sleep(0.5)
        shot(game, player, artefacts, "4-back-on-the-levels-screen")
        game.close()
    with open(os.path.join(folder, "Best.ini")) as f:
        check(f.read().startswith("Best="), "Best.ini holds no time")
    for own in ("Times.ini", f"Level{LEVEL}.ghost"):
        check(not os.path.exists(os.path.join(player, "Grimhollow", own)), f"{own} was written for a shared level")


def share_and_play(exe, appdata, artefacts):
    maker = os.path.join(appdata, "maker")
    player = os.path.join(appdata, "player")
    export_from_editor(exe, maker, artefacts)
    import_and_play(exe, player, artefacts, shared_file(maker))


def main():
    return run_stages(__doc__, "shared", [share_and_play],
                      "shared level: exported, imported as proven, listed, played to its exit: ok",
                      window_manager=["openbox", "--sm-disable"])


if __name__ == "__main__":
    sys.exit(main())
