#!/usr/bin/env python3
"""The level editor of the real game: `Grimhollow --edit 99` (a level far past the shipped ones)
opens a new level; the mouse paints a floor (Shift+drag), the spawn, a heart and the exit;
Ctrl+S saves it into the mod folder; Shift+F5 play-tests it from the cell under the pointer
while D is held, to the exit; Ctrl+P writes the proof beside the level; and
`grimhollow-sim --mod` replays the proof to the exit. Closing the window with an edit not saved
asks first. Then E on the pause screen of level 1 opens that level in the editor; one cell
painted and saved on leaving is the only difference from the shipped level. Screenshots of
every step are kept.

Usage: editor_e2e.py GRIMHOLLOW_EXECUTABLE GRIMHOLLOW_SIM ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import json
import os
import subprocess
import sys
import tempfile
import time

from window_e2e import Failure, Game, check, geometry, screenshot, send_close_request, wait_for, xdotool

LEVEL = 99
# Cells of the new level (20 x 15, rock around the edge): a floor on row 13, the hero's start,
# a heart on the way and the exit, all left of the palette.
FLOOR_ROW = 13
SPAWN = (2, 12)
HEART = (7, 12)
EXIT = (12, 12)
START = (3, 12)  # where Shift+F5 starts the hero
# Palette rows chosen by number keys: 2 rock, 7 heart, 8 spawn, 9 exit.
KEY_ROCK, KEY_HEART, KEY_SPAWN, KEY_EXIT = "2", "7", "8", "9"


def write_settings(appdata, text):
    folder = os.path.join(appdata, "Grimhollow")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Settings.ini"), "w", newline="\r\n") as f:
        f.write(text)


class Screen:
    """The game's window in logical screen units (640 x 480)."""

    def __init__(self, game):
        self.game = game
        _, _, width, _ = geometry(game.window)
        self.scale = width / 640

    def point_at_cell(self, cell):
        # The level is 640 x 480 and fits the screen, so nothing is scrolled.
        x, y = 32 * cell[0] + 16, 32 * cell[1] + 16
        xdotool("mousemove", "--window", self.game.window, int(x * self.scale), int(y * self.scale))
        time.sleep(0.3)

    def click_cell(self, cell):
        self.point_at_cell(cell)
        xdotool("mousedown", 1)
        time.sleep(0.3)
        xdotool("mouseup", 1)
        time.sleep(0.3)

    def drag_rectangle(self, first, last):
        """Shift+drag with the left button from one cell to another."""
        xdotool("keydown", "shift")
        self.point_at_cell(first)
        xdotool("mousedown", 1)
        time.sleep(0.3)
        self.point_at_cell(last)
        time.sleep(0.3)
        xdotool("mouseup", 1)
        time.sleep(0.3)
        xdotool("keyup", "shift")
        time.sleep(0.3)

    def chord(self, *keys, hold=0.3):
        """Keys pressed in order, held together long enough for a slow renderer's ticks."""
        xdotool("windowfocus", "--sync", self.game.window)
        for key in keys:
            xdotool("keydown", key)
            time.sleep(0.05)
        time.sleep(hold)
        for key in reversed(keys):
            xdotool("keyup", key)
        time.sleep(0.3)


LAST_SHOT = [0.0]


def shot(game, appdata, artefacts, name):
    # The game takes one screenshot every two seconds at most.
    time.sleep(max(0.0, LAST_SHOT[0] + 2.2 - time.monotonic()))
    bmp, data = screenshot(game, os.path.join(appdata, "Grimhollow"), artefacts, name, key="F12")
    os.remove(bmp)
    LAST_SHOT[0] = time.monotonic()
    return data


def edit_play_and_prove(exe, sim, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLanguage=en\n")
    mods = os.path.join(appdata, "Grimhollow", "mods")
    level_file = os.path.join(mods, f"Level{LEVEL}")
    proof_file = level_file + ".proof"
    with Game(exe, appdata, os.path.join(artefacts, "editor.log"), args=["--edit", str(LEVEL)]) as game:
        game.wait_for_caption()
        xdotool("windowfocus", "--sync", game.window)
        time.sleep(1.5)
        screen = Screen(game)
        shot(game, appdata, artefacts, "1-new-level")

        screen.chord(KEY_ROCK)
        screen.drag_rectangle((1, FLOOR_ROW), (18, FLOOR_ROW))
        screen.chord(KEY_SPAWN)
        screen.click_cell(SPAWN)
        screen.chord(KEY_HEART)
        screen.click_cell(HEART)
        screen.chord(KEY_EXIT)
        screen.click_cell(EXIT)
        shot(game, appdata, artefacts, "2-painted")

        screen.chord("ctrl", "s")
        wait_for("the saved level in the mod folder", lambda: os.path.isfile(level_file), timeout=10)
        with open(level_file, "rb") as f:
            rows = f.read().decode("cp1251").split("\r\n")
        check(rows[SPAWN[1]][SPAWN[0]] == "@" and rows[HEART[1]][HEART[0]] == "*" and rows[EXIT[1]][EXIT[0]] == "x",
              f"the saved grid lacks the painted cells: {rows[SPAWN[1]]!r}")
        check(rows[FLOOR_ROW] == "#" * 20, f"the floor row was not filled: {rows[FLOOR_ROW]!r}")
        shot(game, appdata, artefacts, "3-saved")

        screen.point_at_cell(START)
        screen.chord("shift", "F5")
        time.sleep(0.5)
        shot(game, appdata, artefacts, "4-play-test")
        xdotool("windowfocus", "--sync", game.window)
        xdotool("keydown", "d")
        # Walking nine cells takes a few seconds; the editor comes back by itself at the exit.
        time.sleep(8)
        xdotool("keyup", "d")
        time.sleep(0.5)
        shot(game, appdata, artefacts, "5-back-from-the-exit")

        screen.chord("ctrl", "p")
        wait_for("the proof beside the level", lambda: os.path.isfile(proof_file), timeout=10)
        shot(game, appdata, artefacts, "6-proof-written")
        with open(proof_file) as f:
            proof = f.read()
        print("proof:\n" + proof)
        check(f"# Level={LEVEL}" in proof and "# Seed=" in proof, "the proof does not say its level and seed")
        spawn_x, spawn_y = 32 * START[0] + 16, 32 * START[1] + 31
        check(f"# Spawn={spawn_x},{spawn_y}" in proof, f"the proof does not start at the Shift+F5 cell: {proof!r}")

        # An edit not saved: closing the window asks first, and N leaves without saving.
        with open(level_file, "rb") as f:
            saved = f.read()
        screen.chord(KEY_ROCK)
        screen.click_cell((5, 5))
        send_close_request(game.window)
        time.sleep(1.0)
        check(game.proc.poll() is None, "the window closed with an edit not saved")
        shot(game, appdata, artefacts, "7-leave-prompt")
        screen.chord("n")
        code = game.wait_for_exit()
        check(code == 0, f"exit code {code} after leaving without saving")
        with open(level_file, "rb") as f:
            check(f.read() == saved, "leaving without saving changed the saved level")

    pack = os.path.join(os.path.dirname(exe), "Grimhollow.scd")
    run = subprocess.run([sim, "--pack", pack, "--mod", mods, "--input", proof_file, "--times"],
                         capture_output=True, text=True, timeout=120)
    with open(os.path.join(artefacts, "sim.txt"), "w") as f:
        f.write(run.stdout + run.stderr)
    check(run.returncode == 0, f"grimhollow-sim failed ({run.returncode}): {run.stderr}")
    check(f"Level {LEVEL}:" in run.stdout, f"the proof did not take the exit of level {LEVEL}: {run.stdout!r}")
    last = subprocess.run([sim, "--pack", pack, "--mod", mods, "--input", proof_file, "--dump", "last"],
                          capture_output=True, text=True, timeout=120)
    state = json.loads(last.stdout.strip().splitlines()[-1])
    # Past the last level the exit leads to the menu.
    check(state["level"]["number"] != LEVEL, f"the replay ended in level {LEVEL}: {state['level']}")
    print(f"replayed: {run.stdout.strip()}")


def edit_from_the_pause_screen(exe, appdata, artefacts):
    mods = os.path.join(appdata, "Grimhollow", "mods")
    with Game(exe, appdata, os.path.join(artefacts, "pause.log"), args=["--level", "1"]) as game:
        game.wait_for_caption()
        xdotool("windowfocus", "--sync", game.window)
        time.sleep(2.0)
        screen = Screen(game)
        screen.chord("Escape")
        screen.chord("e")
        time.sleep(0.5)
        shot(game, appdata, artefacts, "8-editing-level-1-from-the-pause-screen")
        screen.chord("5")  # lava
        xdotool("mousemove", "--window", game.window, int(320 * screen.scale), int(240 * screen.scale))
        time.sleep(0.3)
        xdotool("mousedown", 1)
        time.sleep(0.3)
        xdotool("mouseup", 1)
        time.sleep(0.3)
        screen.chord("Escape")
        screen.chord("y")
        wait_for("level 1 saved into the mod folder", lambda: os.path.isfile(os.path.join(mods, "Level1")), timeout=10)
        time.sleep(1.0)
        shot(game, appdata, artefacts, "9-level-1-again-with-the-edit")
        game.close()
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels", "Level1")
    with open(shipped, "rb") as f:
        before = f.read().decode("cp1251").splitlines()
    with open(os.path.join(mods, "Level1"), "rb") as f:
        after = f.read().decode("cp1251").splitlines()
    # One cell turned to lava, and the lava's surface decor on it: one more line after the grid.
    check(len(after) == len(before) + 1, f"the saved level 1 has {len(after)} lines, the shipped one {len(before)}")
    height = int(next(line for line in before if line.startswith("Height="))[7:])
    changed = [(y, x, after[y][x]) for y in range(height) for x in range(max(len(before[y]), len(after[y])))
               if before[y][x:x + 1] != after[y][x:x + 1]]
    check(len(changed) == 1 and changed[0][2] == "~", f"expected one cell turned to lava, found {changed}")
    surface = f"LavaSurface.dec@({32 * changed[0][1]},{32 * changed[0][0]})"
    added = [line for line in after[height:] if line not in before[height:]]
    check(len(added) == 1 and added[0].endswith("=" + surface), f"expected the decor line {surface}, found {added}")
    print(f"edited from the pause screen: cell {changed[0][1]},{changed[0][0]} is lava")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 3:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1200x24 -noreset", sys.executable, *sys.argv])
    exe, sim = os.path.abspath(args[0]), os.path.abspath(args[1])
    artefacts = os.path.abspath(os.path.join(args[2], "editor"))
    os.makedirs(artefacts, exist_ok=True)
    appdata = tempfile.mkdtemp(prefix="grimhollow-e2e-")
    try:
        edit_play_and_prove(exe, sim, appdata, artefacts)
        edit_from_the_pause_screen(exe, appdata, artefacts)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        for name in ("editor.log", "pause.log"):
            log = os.path.join(artefacts, name)
            if os.path.isfile(log):
                with open(log, errors="replace") as f:
                    print(f"--- {name} (last lines)\n" + "".join(f.readlines()[-20:]), file=sys.stderr)
        return 1
    print("editor: painted, saved, play-tested to the exit and proved; edited from the pause screen: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
