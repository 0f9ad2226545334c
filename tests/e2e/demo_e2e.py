#!/usr/bin/env python3
"""Demos: the real game records a run driven by xdotool (--record), the headless runner
replays the recording to the same end (level, position, hearts, ammo) from an empty settings
folder and from the player's own, and the game plays it back in its window (--play) to the
same end, leaving the player's progress as it was. A demo with a bad line stops --play with
the line named and exit code 2; a recording that cannot be written (or a pipe in its place) is
reported once and the game plays on.

Usage: demo_e2e.py GRIMHOLLOW_EXECUTABLE GRIMHOLLOW_SIM PACK ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import json
import os
import re
import shutil
import subprocess
import sys
import time

from window_e2e import runner_args, Game, check, game_env, run_stages, save_screen, stored, tap, wait_for, xdotool

SIM = PACK = None
MENU_CUTSCENE = 5.0  # get-ready and the door cutscene, about 3 seconds
# Walking right from the menu's respawn point reaches the new-game door, and on in level 1 up
# to the rock step right of its entry door.
WALK_INTO_LEVEL1 = 6.0
LEVEL_LOADS = 3.0

END_STATE = re.compile(r"tick (\d+), level (-?\d+), position (-?\d+) (-?\d+), hearts (-?\d+), ammo (-?\d+)")


def end_state(text, where):
    m = END_STATE.search(text)
    check(m is not None, f"no end state in {where}: {text[-300:]!r}")
    tick, level, x, y, hearts, ammo = map(int, m.groups())
    return {"tick": tick, "level": level, "pos": [x, y], "hearts": hearts, "ammo": ammo}


def write_progress(appdata, show_intro, last_level):
    folder = os.path.join(appdata, "Grimhollow")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "Settings.ini")
    text = open(path, encoding="latin-1").read() if os.path.exists(path) else ""
    text = re.sub(r"(?ms)^\[Game\]\r?\n.*?(?=^\[|\Z)", "", text)
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(f"[Game]\r\nShowIntro={show_intro}\r\nLastLevel={last_level}\r\n\r\n{text}")


def record(exe, appdata, artefacts, demo):
    write_progress(appdata, 0, 2)
    with Game(exe, appdata, os.path.join(artefacts, "record.log"), ["--record", demo]) as game:
        game.wait_for_caption()
        time.sleep(MENU_CUTSCENE)
        xdotool("windowfocus", "--sync", game.window)
        xdotool("mousemove", "--window", game.window, 900, 400)
        xdotool("keydown", "d")
        time.sleep(WALK_INTO_LEVEL1)
        xdotool("keyup", "d")
        time.sleep(LEVEL_LOADS)
        # The hero stands at the rock step right of level 1's entry door: two shots up to the
        # left (a muzzle in the rock would not fire), a jump and a few steps back.
        xdotool("mousemove", "--window", game.window, 300, 300)
        for _ in range(2):
            # Held across a few ticks: the snapshot polls the button once per tick.
            xdotool("mousedown", "1")
            time.sleep(0.3)
            xdotool("mouseup", "1")
            time.sleep(0.6)
        tap(game.window, "space")
        time.sleep(0.8)
        xdotool("keydown", "a")
        time.sleep(0.3)
        xdotool("keyup", "a")
        time.sleep(1.0)
        save_screen(artefacts, "recorded-end.png")
        game.close()
    text = open(demo, encoding="latin-1").read()
    print(text[:400])
    for line in ("# Seed=", "# ShowIntro=0\n", "# LastLevel=2\n"):
        check(line in text, f"the recording does not start with {line.strip()!r}")
    check(re.search(r"(?m)^\d+ [a-z,]*right", text), "the recording holds no walking")
    check(re.search(r"(?m)^\d+ [a-z,]*fire", text), "the recording holds no shot")
    recorded = end_state(text.splitlines()[-1], "the recording's last line")
    check(recorded["level"] == 1, f"the recorded run did not reach level 1: {recorded}")
    check(recorded["ammo"] < 8, f"the recorded run fired no shell: {recorded}")
    return recorded


def replay(demo, appdata_folder, artefacts, name):
    run = subprocess.run([SIM, "--pack", PACK, "--appdata", appdata_folder, "--input", demo, "--dump", "last"],
                         capture_output=True, text=True, timeout=300)
    with open(os.path.join(artefacts, name + ".log"), "w") as f:
        f.write(run.stdout[-4000:] + run.stderr)
    check(run.returncode == 0, f"grimhollow-sim ended with {run.returncode}: {run.stderr}")
    last = json.loads(run.stdout.strip().splitlines()[-1])
    return {"tick": last["tick"], "level": last["level"]["number"], "pos": last["player"]["pos"],
            "hearts": last["player"]["hearts"], "ammo": last["player"]["ammo"]}


def play(exe, appdata, artefacts, demo, recorded):
    write_progress(appdata, 0, 7)
    log = os.path.join(artefacts, "play.log")
    with Game(exe, appdata, log, ["--play", demo]) as game:
        game.wait_for_caption()
        # The player's keys do not reach the game.
        xdotool("windowfocus", "--sync", game.window)
        tap(game.window, "a", hold=1.0)

        def ended():
            with open(log, errors="replace") as f:
                text = f.read()
            return text if "has ended" in text else None

        text = wait_for("the end of the demo", ended, timeout=recorded["tick"] / 60.0 + 120)
        save_screen(artefacts, "played-end.png")
        played = end_state(text, "the playback's end message")
        check(played == recorded, f"the playback ended at {played}, the recording at {recorded}")
        tap(game.window, "Escape")
        code = game.wait_for_exit()
        check(code == 0, f"exit code {code} after Esc ended the playback")
    progress = stored(appdata, "Game")
    check(progress.get("LastLevel") == "7" and progress.get("ShowIntro") == "0",
          f"playing a demo changed the player's progress: {progress}")


def bad_demo_and_unwritable_recording(exe, appdata, artefacts, folder):
    bad = os.path.join(folder, "bad.txt")
    with open(bad, "w") as f:
        f.write("# Seed=1\n3 -\n2 sideways\n")
    run = subprocess.run([exe, "--play", bad], capture_output=True, text=True, timeout=60, env=game_env(appdata))
    check(run.returncode == 2, f"--play of a bad demo ended with {run.returncode}")
    check(f"{bad}:3: unknown control \"sideways\"" in run.stderr, f"--play of a bad demo said {run.stderr!r}")

    # A pipe nobody reads would block the game before its first frame if it were opened.
    pipe = os.path.join(folder, "pipe")
    if not os.path.exists(pipe):
        os.mkfifo(pipe)
    for name, unwritable in (("unwritable", os.path.join(folder, "no", "such", "folder", "demo.txt")),
                             ("pipe", pipe)):
        log = os.path.join(artefacts, f"{name}.log")
        with Game(exe, appdata, log, ["--record", unwritable]) as game:
            game.wait_for_caption()
            time.sleep(2.0)
            game.close()
        with open(log, errors="replace") as f:
            reports = [line for line in f if "cannot write the recording" in line]
        check(len(reports) == 1, f"expected one report of the {name} recording, got {reports}")


def main():
    global SIM, PACK
    tools = runner_args(__doc__)
    if tools is None:
        return 2
    SIM, PACK = tools
    shutil.rmtree(os.path.join(sys.argv[2], "demo"), ignore_errors=True)
    run = {}

    def record_stage(exe, appdata, artefacts):
        run["demo"] = os.path.join(appdata, "demo.txt")
        run["recorded"] = record(exe, os.path.join(appdata, "player"), artefacts, run["demo"])
        shutil.copy(run["demo"], os.path.join(artefacts, "demo.txt"))

    def replay_stage(exe, appdata, artefacts):
        recorded = run["recorded"]
        empty = replay(run["demo"], os.path.join(appdata, "empty"), artefacts, "replay-empty")
        check(empty == recorded, f"replayed from an empty settings folder: {empty}, recorded: {recorded}")
        own = os.path.join(appdata, "own")
        shutil.copytree(os.path.join(appdata, "player"), own)
        mine = replay(run["demo"], own, artefacts, "replay-own")
        check(mine == recorded, f"replayed from the player's settings folder: {mine}, recorded: {recorded}")

    def play_stage(exe, appdata, artefacts):
        play(exe, os.path.join(appdata, "player"), artefacts, run["demo"], run["recorded"])

    def bad_input_stage(exe, appdata, artefacts):
        bad_demo_and_unwritable_recording(exe, os.path.join(appdata, "player"), artefacts, appdata)

    return run_stages(__doc__, "demo", [record_stage, replay_stage, play_stage, bad_input_stage],
                      "recorded, replayed headless and played back to the same end: ok")


if __name__ == "__main__":
    sys.exit(main())
