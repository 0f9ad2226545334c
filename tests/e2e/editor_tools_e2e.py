#!/usr/bin/env python3
"""The editor's tools in the real game under a window manager (openbox): `Grimhollow --edit 98`
opens a new level; a floor is drawn, a lava pool painted into it, the pool copied with the
selection (R, Ctrl+C) and pasted further on (Ctrl+V, a click), the spawn and the exit placed;
Ctrl+S saves it and the saved file holds both pools with a lava surface decor on each pool
cell; F5 play-tests it and Esc comes back. The help page, the zoomed-out view, the decor list
and the properties panel are kept as screenshots.

Usage: editor_tools_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER"""
import os
import sys
import time

from editor_e2e import Screen, shot, write_settings
from window_e2e import Game, check, run_stages, wait_for, xdotool

LEVEL = 98
FLOOR_ROW = 13
POOL = [(4, FLOOR_ROW), (5, FLOOR_ROW)]
# The copy takes the pool with a cell of floor on either side; it goes down three cells on.
COPY_FROM, COPY_TO = (3, FLOOR_ROW), (6, FLOOR_ROW)
PASTE_AT = (9, FLOOR_ROW)
PASTED_POOL = [(10, FLOOR_ROW), (11, FLOOR_ROW)]
SPAWN, EXIT = (2, 12), (15, 12)
# Palette rows chosen by number keys: 2 rock, 5 lava, 8 spawn, 9 exit.
KEY_ROCK, KEY_LAVA, KEY_SPAWN, KEY_EXIT = "2", "5", "8", "9"


def paint_copy_paste_save_and_play(exe, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLanguage=en\n")
    level_file = os.path.join(appdata, "Grimhollow", "mods", f"Level{LEVEL}")
    with Game(exe, appdata, os.path.join(artefacts, "editor-tools.log"), args=["--edit", str(LEVEL)]) as game:
        game.wait_for_caption()
        xdotool("windowfocus", "--sync", game.window)
        time.sleep(1.5)
        screen = Screen(game)
        screen.chord("F1")
        shot(game, appdata, artefacts, "1-help")
        screen.chord("F1")
        # The palette is folded away for the work: the level's right columns show.
        screen.chord("h")
        screen.chord(KEY_ROCK)
        screen.drag_rectangle((1, FLOOR_ROW), (18, FLOOR_ROW))
        screen.chord(KEY_LAVA)
        screen.drag_rectangle(POOL[0], POOL[-1])
        shot(game, appdata, artefacts, "2-pool")
        screen.chord("r")
        screen.point_at_cell(COPY_FROM)
        xdotool("mousedown", 1)
        time.sleep(0.3)
        screen.point_at_cell(COPY_TO)
        time.sleep(0.3)
        xdotool("mouseup", 1)
        time.sleep(0.3)
        screen.chord("ctrl", "c")
        screen.chord("ctrl", "v")
        screen.point_at_cell(PASTE_AT)
        shot(game, appdata, artefacts, "3-paste-following-the-pointer")
        screen.click_cell(PASTE_AT)
        screen.chord("b")
        screen.chord(KEY_SPAWN)
        screen.click_cell(SPAWN)
        screen.chord(KEY_EXIT)
        screen.click_cell(EXIT)
        screen.chord("h")
        shot(game, appdata, artefacts, "4-pasted")
        screen.chord("z")
        shot(game, appdata, artefacts, "5-half-scale")
        screen.chord("z")
        screen.chord("z")
        screen.chord("F2")
        shot(game, appdata, artefacts, "6-decor-list")
        screen.chord("F2")
        screen.chord("F3")
        shot(game, appdata, artefacts, "7-properties")
        screen.chord("Escape")

        screen.chord("ctrl", "s")
        wait_for("the saved level in the mod folder", lambda: os.path.isfile(level_file), timeout=10)
        with open(level_file, "rb") as f:
            lines = f.read().decode("cp1251").split("\r\n")
        floor = lines[FLOOR_ROW]
        for x, y in POOL + PASTED_POOL:
            check(lines[y][x] == "~", f"cell {x},{y} is not lava: {floor!r}")
        check(floor.count("~") == 4, f"the floor holds other lava than the two pools: {floor!r}")
        surfaces = sorted(line.split("=", 1)[1] for line in lines if "LavaSurface.dec" in line)
        wanted = sorted(f"LavaSurface.dec@({32 * x},{32 * y})" for x, y in POOL + PASTED_POOL)
        check(surfaces == wanted, f"the surface decors are {surfaces}, not {wanted}")

        screen.chord("F5")
        time.sleep(1.0)
        shot(game, appdata, artefacts, "8-play-test")
        screen.chord("Escape")
        time.sleep(0.5)
        shot(game, appdata, artefacts, "9-back-in-the-editor")
        check(game.proc.poll() is None, "the game ended after the play test")
    print(f"editor tools: two pools of lava with {len(surfaces)} surface decors saved and play-tested")


def main():
    return run_stages(__doc__, "editor-tools", [paint_copy_paste_save_and_play],
                      "editor tools: painted, copied, pasted, saved and play-tested under openbox: ok",
                      window_manager=["openbox", "--sm-disable"])


if __name__ == "__main__":
    sys.exit(main())
