#!/usr/bin/env python3
"""The soundtrack as the player hears it: the game's output recorded by SDL's disk audio
driver while the menu shows. With the default settings the menu's theme plays; with
[Sound] Music=0 the same menu is silent (its effects are quiet once it has started).

Usage: music_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER"""
import array
import math
import os
import sys
import tempfile
import time

from window_e2e import Failure, Game, check

RATE = 44100
LISTEN = 10.0  # seconds of menu recorded
QUIET_FROM = 6.5  # the menu's get-ready cutscene and its door sounds are over by then


def record(exe, artefacts, name, settings):
    """Seconds LISTEN of the game's output in the menu, as float stereo frames."""
    with tempfile.TemporaryDirectory(prefix=f"music-{name}-") as appdata:
        return record_in(exe, artefacts, name, settings, appdata)


def record_in(exe, artefacts, name, settings, appdata):
    folder = os.path.join(appdata, "Grimhollow")
    os.makedirs(folder)
    with open(os.path.join(folder, "Settings.ini"), "w", encoding="latin-1") as f:
        f.write("[Game]\r\nShowIntro=0\r\n" + settings)
    raw = os.path.join(appdata, "output.raw")
    with Game(exe, appdata, os.path.join(artefacts, f"music-{name}.log"), SDL_AUDIODRIVER="disk",
              SDL_DISKAUDIOFILE=raw) as game:
        game.wait_for_caption()
        time.sleep(LISTEN)
        game.close()
    samples = array.array("f")
    with open(raw, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 8 * 8])
    check(len(samples) >= 2 * RATE * (LISTEN - 2), f"{name}: only {len(samples) / 2 / RATE:.1f} s were recorded")
    return samples


def level_db(samples, start_seconds):
    part = samples[int(2 * RATE * start_seconds):]
    power = sum(s * s for s in part) / max(1, len(part))
    return 10 * math.log10(power + 1e-20)


def main():
    exe, artefacts = sys.argv[1], sys.argv[2]
    os.makedirs(artefacts, exist_ok=True)
    on = level_db(record(exe, artefacts, "on", ""), QUIET_FROM)
    off = level_db(record(exe, artefacts, "off", "\r\n[Sound]\r\nMusic=0\r\n"), QUIET_FROM)
    print(f"menu from {QUIET_FROM} s on: {on:.1f} dBFS with the music, {off:.1f} dBFS with Music=0")
    # The menu's theme plays about 34 dB under full scale at the default volume.
    check(-45 < on < -20, f"with the default settings the menu plays at {on:.1f} dBFS, not the theme's level")
    check(off < -90, f"with Music=0 the menu still plays at {off:.1f} dBFS")
    print("music e2e: passed")


if __name__ == "__main__":
    try:
        main()
    except Failure as e:
        print(f"FAILED: {e}")
        sys.exit(1)
