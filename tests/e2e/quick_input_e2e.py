#!/usr/bin/env python3
"""Presses shorter than a tick, and progress that survives a crash, in the real game under a
real window manager (openbox).

- In level 1, quick `xdotool click 1` presses (press and release back to back, as a touchpad's
  tap gives them) fire one shot each, a quick `xdotool key r` reloads and a quick Escape
  pauses: the run's recording ends with the magazine those presses leave, and the headless
  runner replays the recording to the same end.
- In the menu a quick O opens the options, and a quick click on the Sound row mutes: Settings.ini
  holds Muted=1 at once.
- From the pause screen of level 1 a quick E opens the editor, a quick 5 and a quick click paint
  lava, a quick Escape and Y save it into the mod folder; leaving the editor (with a save or
  with Escape alone) returns to the running level, not to the pause screen.
- After entering level 2 the process is killed (SIGKILL): Settings.ini already holds
  LastLevel=2, and the next start keeps it.

Usage: quick_input_e2e.py GRIMHOLLOW_EXECUTABLE GRIMHOLLOW_SIM PACK ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import json
import os
import re
import signal
import subprocess
import sys
import time

from options_e2e import caption_pixels, option_row, screen_layout, shot, start_window_manager, write_settings
from window_e2e import runner_args, Game, check, geometry, run_stages, stored, wait_for, xdotool

SIM = PACK = None
MENU_READY = 6.0  # the menu's get-ready and door cutscene take about 3 seconds
LEVEL_READY = 3.0
END_STATE = re.compile(r"tick (\d+), level (-?\d+), position (-?\d+) (-?\d+), hearts (-?\d+), ammo (-?\d+)")


def quick_click(game, x, y):
    """A press and release with nothing in between, at logical point x, y (640 x 480)."""
    _, _, width, _ = geometry(game.window)
    scale = width / 640
    xdotool("mousemove", "--window", game.window, int(x * scale), int(y * scale))
    time.sleep(0.3)
    xdotool("click", "1")
    time.sleep(0.4)


def quick_key(game, key):
    xdotool("windowfocus", "--sync", game.window)
    xdotool("key", key)
    time.sleep(0.4)


def end_state(text):
    m = END_STATE.search(text)
    check(m is not None, f"no end state in {text[-300:]!r}")
    tick, level, x, y, hearts, ammo = map(int, m.groups())
    return {"tick": tick, "level": level, "pos": [x, y], "hearts": hearts, "ammo": ammo}


def quick_presses_in_a_level(exe, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLanguage=en\n")
    demo = os.path.join(artefacts, "quick-presses.txt")
    with Game(exe, appdata, os.path.join(artefacts, "level.log"), ["--level", "1", "--record", demo]) as game:
        game.wait_for_caption()
        xdotool("windowactivate", "--sync", game.window)
        time.sleep(LEVEL_READY)
        # Up to the right, into the open hall: a muzzle in rock would not fire.
        for _ in range(3):
            quick_click(game, 520, 150)
        quick_key(game, "r")
        time.sleep(2.0)  # the reload takes a second
        for _ in range(2):
            quick_click(game, 520, 150)
        quick_key(game, "Escape")
        time.sleep(0.5)
        paused = caption_pixels(shot(game, appdata, artefacts, "1-paused-by-a-quick-escape"))
        check(paused > 200, f"a quick Escape did not pause: {paused} white pixels where the pause caption stands")
        game.close()
    text = open(demo, encoding="latin-1").read()
    recorded = end_state(text.splitlines()[-1])
    # Three shots from eight, a reload to eight, two shots: six. A lost click or reload leaves
    # another count (eight, five, three).
    check(recorded["level"] == 1 and recorded["ammo"] == 6, f"the quick presses left {recorded}")
    check(re.search(r"(?m)^\d+ [a-z,]*pause", text), "the recording holds no pause")
    run = subprocess.run([SIM, "--pack", PACK, "--input", demo, "--dump", "last"], capture_output=True, text=True,
                         timeout=300)
    check(run.returncode == 0, f"grimhollow-sim ended with {run.returncode}: {run.stderr}")
    last = json.loads(run.stdout.strip().splitlines()[-1])
    replayed = {"tick": last["tick"], "level": last["level"]["number"], "pos": last["player"]["pos"],
                "hearts": last["player"]["hearts"], "ammo": last["player"]["ammo"]}
    check(replayed == recorded, f"the runner replayed the recording to {replayed}, the game ended at {recorded}")
    print(f"level: quick clicks and keys left {recorded}, replayed alike")


def quick_presses_in_the_options(exe, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLanguage=en\n")
    with Game(exe, appdata, os.path.join(artefacts, "options.log")) as game:
        game.wait_for_caption()
        xdotool("windowactivate", "--sync", game.window)
        time.sleep(MENU_READY)
        quick_key(game, "o")
        shot(game, appdata, artefacts, "2-options-by-a-quick-o")
        sound = option_row(screen_layout(exe), 3)  # Language, Volume, Music, Sound
        quick_click(game, *sound)
        wait_for("Muted=1 in Settings.ini", lambda: stored(appdata, "Sound").get("Muted") == "1", timeout=5)
        quick_click(game, *sound)
        wait_for("Muted=0 in Settings.ini", lambda: stored(appdata, "Sound").get("Muted") == "0", timeout=5)
        game.close()
    print("options: a quick O opened them, two quick clicks on Sound muted and unmuted")


def quick_presses_in_the_editor(exe, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLanguage=en\n")
    saved = os.path.join(appdata, "Grimhollow", "mods", "Level1")
    with Game(exe, appdata, os.path.join(artefacts, "editor.log"), ["--level", "1"]) as game:
        game.wait_for_caption()
        xdotool("windowactivate", "--sync", game.window)
        time.sleep(LEVEL_READY)
        quick_key(game, "Escape")
        quick_key(game, "e")
        time.sleep(0.5)
        quick_key(game, "5")  # lava
        quick_click(game, 320, 240)
        quick_key(game, "Escape")
        quick_key(game, "y")
        wait_for("level 1 saved into the mod folder", lambda: os.path.isfile(saved), timeout=10)
        time.sleep(1.0)
        running = caption_pixels(shot(game, appdata, artefacts, "3-back-from-the-editor-with-a-save"))
        check(running < 20, f"leaving the editor with a save shows the pause screen ({running} caption pixels)")
        quick_key(game, "Escape")
        quick_key(game, "e")
        time.sleep(0.5)
        quick_key(game, "Escape")
        time.sleep(1.0)
        running = caption_pixels(shot(game, appdata, artefacts, "4-back-from-the-editor-with-escape"))
        check(running < 20, f"leaving the editor with Escape shows the pause screen ({running} caption pixels)")
        game.close()
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels", "Level1")
    before, after = (open(path, "rb").read().decode("cp1251") for path in (shipped, saved))
    height = int(re.search(r"(?m)^Height=(\d+)", before).group(1))
    lava = [text.splitlines()[:height] for text in (before, after)]
    cells = sum(row.count("~") for row in lava[1]) - sum(row.count("~") for row in lava[0])
    check(cells == 1, f"the quick click painted {cells} lava cells")
    print("editor: a quick E, 5, click, Escape and Y painted one lava cell and saved it; back to the running level")


def progress_survives_a_kill(exe, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLastLevel=1\nLanguage=en\n")
    with Game(exe, appdata, os.path.join(artefacts, "killed.log"), ["--level", "2"]) as game:
        game.wait_for_caption()
        time.sleep(LEVEL_READY)
        game.proc.send_signal(signal.SIGKILL)
        game.proc.wait()
    progress = stored(appdata, "Game")
    check(progress.get("LastLevel") == "2", f"after the kill Settings.ini holds {progress}")
    with Game(exe, appdata, os.path.join(artefacts, "after-kill.log")) as game:
        game.wait_for_caption()
        time.sleep(1.0)
        game.close()
    progress = stored(appdata, "Game")
    check(progress.get("LastLevel") == "2" and progress.get("ShowIntro") == "0",
          f"the next start left Settings.ini with {progress}")
    print(f"kill: Settings.ini held LastLevel=2 after SIGKILL, and after the next start {progress}")


def main():
    global SIM, PACK
    tools = runner_args(__doc__)
    if tools is None:
        return 2
    SIM, PACK = tools
    wm = None

    def with_window_manager(exe, appdata, artefacts):
        nonlocal wm
        wm = start_window_manager()

    try:
        return run_stages(__doc__, "quick_input",
                          [with_window_manager, quick_presses_in_a_level, quick_presses_in_the_options,
                           quick_presses_in_the_editor, progress_survives_a_kill],
                          "quick clicks and keys in a level, the options and the editor, progress after SIGKILL: ok")
    finally:
        if wm:
            wm.terminate()
            wm.wait()


if __name__ == "__main__":
    sys.exit(main())
