#!/usr/bin/env python3
"""Resident memory of the real game over a long run: one game idles in the menu, another plays
level 1 (entered through the new-game door, then driven with random keys and mouse clicks from
a fixed seed). Each runs under its own X server (Xvfb). Their resident memory (VmRSS, the
highest of five readings over a second) is sampled every INTERVAL seconds and written to
OUT_FOLDER/memory-<mode>.csv. The memory at the end may exceed the memory at 1 minute by less
than 2 MB.

Usage: memory_soak.py GRIMHOLLOW_EXECUTABLE OUT_FOLDER [--minutes 10] [--interval 10] [--only menu|level]

This is a measurement, not part of ./test.sh; run it under nice on a shared machine:
    nice -n 19 tests/e2e/memory_soak.py build/Grimhollow build/artefacts"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

from window_e2e import Failure, Game, save_screen, tap, xdotool

GROWTH_LIMIT_KB = 2048
MENU_REACHED = 5.0   # the menu's get-ready and door cutscene
WALK_TO_DOOR = 10.0  # from the menu's respawn point right into the new-game door
ACTIONS = ["a", "d", "w", "space", "s", "r", "click", "move"]


def resident_kb(pid):
    """The highest VmRSS of five readings over a second: the GL driver maps big temporary
    buffers and gives them back within a frame or two, and one reading may fall between."""
    readings = []
    for _ in range(5):
        with open(f"/proc/{pid}/status") as f:
            readings += [int(line.split()[1]) for line in f if line.startswith("VmRSS:")]
        time.sleep(0.2)
    if not readings:
        raise Failure("no VmRSS for the game")
    return max(readings)


def play_a_little(game, rng):
    """One random action of about a second: a key held, a shot, or the mouse moved."""
    action = rng.choice(ACTIONS)
    xdotool("windowfocus", "--sync", game.window)
    if action == "click":
        xdotool("click", "1")
    elif action == "move":
        xdotool("mousemove", "--window", game.window, rng.randrange(0, 1280), rng.randrange(0, 960))
    else:
        tap(game.window, action, hold=rng.uniform(0.1, 1.5))


def measure(exe, mode, minutes, interval, out):
    appdata = tempfile.mkdtemp(prefix=f"grimhollow-memory-{mode}-")
    os.makedirs(os.path.join(appdata, "Grimhollow"))
    with open(os.path.join(appdata, "Grimhollow", "Settings.ini"), "w") as f:
        f.write("[Game]\r\nShowIntro=0\r\n")
    samples = []
    rng = random.Random(16)
    with Game(exe, appdata, os.path.join(out, f"memory-{mode}.log")) as game:
        started = time.monotonic()
        game.wait_for_caption()
        if mode == "level":
            time.sleep(MENU_REACHED)
            xdotool("windowfocus", "--sync", game.window)
            xdotool("keydown", "d")
            time.sleep(WALK_TO_DOOR)
            xdotool("keyup", "d")
        duration, next_at = minutes * 60, 0.0
        while True:
            elapsed = time.monotonic() - started
            if elapsed >= next_at:
                if game.proc.poll() is not None:
                    raise Failure(f"the game ended with exit code {game.proc.returncode}")
                samples.append((round(elapsed), resident_kb(game.proc.pid)))
                print(f"{mode}: {samples[-1][0]:4d} s  {samples[-1][1]} KB", flush=True)
                if elapsed >= duration - 1:
                    break
                # A sample that came late (the walk to the door) does not shift the later ones.
                next_at = (elapsed // interval + 1) * interval
                continue
            if mode == "level":
                play_a_little(game, rng)
            else:
                time.sleep(min(1.0, max(0.0, next_at - elapsed)))
        save_screen(out, f"memory-{mode}.png")
        game.close()
    with open(os.path.join(out, f"memory-{mode}.csv"), "w") as f:
        f.write("seconds,rss_kb\n")
        f.writelines(f"{s},{kb}\n" for s, kb in samples)
    at_one_minute = next(kb for s, kb in samples if s >= 60)
    later = [kb for s, kb in samples if s >= 60]
    growth = samples[-1][1] - at_one_minute
    verdict = "ok" if growth < GROWTH_LIMIT_KB else "GROWS"
    print(f"{mode}: {at_one_minute} KB at 1 min, {samples[-1][1]} KB at {samples[-1][0]} s: {growth:+d} KB "
          f"(from 1 min on between {min(later)} and {max(later)} KB) ({verdict})", flush=True)
    return growth < GROWTH_LIMIT_KB


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("exe")
    parser.add_argument("out")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--interval", type=float, default=10)
    parser.add_argument("--only", choices=["menu", "level"])
    args = parser.parse_args()
    exe, out = os.path.abspath(args.exe), os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    if args.only:
        if not os.environ.get("DISPLAY"):
            os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1200x24 -noreset", sys.executable, *sys.argv])
        try:
            return 0 if measure(exe, args.only, args.minutes, args.interval, out) else 1
        except Failure as failure:
            print(f"FAIL ({args.only}): {failure}", file=sys.stderr)
            return 1
    # Each mode under its own X server, so that keys meant for one game never reach the other.
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    children = []
    for mode in ("menu", "level"):
        children.append(subprocess.Popen([sys.executable, os.path.abspath(__file__), exe, out, "--minutes",
                                          str(args.minutes), "--interval", str(args.interval), "--only", mode], env=env))
        time.sleep(3)  # xvfb-run -a picks a free display number; two at once may pick the same
    return max(child.wait() for child in children)


if __name__ == "__main__":
    sys.exit(main())
