#!/usr/bin/env python3
"""The real game and its Settings.ini when things go wrong: a file of 300,000 keys loads and is
written back whole, also when SIGTERM comes while it loads; SIGKILL at random moments after a
close request (while the game saves) leaves the old file or the new one, whole, and the next
save removes the temporary file a killed save left; a file where the settings folder should
be gives one line on stderr and the game still closes normally; a pipe or a huge file in
place of Settings.ini is refused in one line and left as it was.

Usage: settings_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import ctypes
import os
import random
import re
import signal
import sys
import time

from window_e2e import Game, check, run_stages, send_close_request

KEYS = 300000
KILLS = 5
rng = random.Random(16)


def hold_display():
    """Keeps one connection to the X server open: a server whose last client goes (a killed
    game) resets itself, and a game starting in that moment could not connect."""
    global held_display
    if held_display is None:
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        held_display = x11.XOpenDisplay(None)
        check(held_display, "cannot open the X display")


held_display = None


def big_settings():
    """[Window] and [Game] as the game writes them, then a section of KEYS keys."""
    lines = ["[Window]", "Left=100", "Top=150", "Width=1280", "Height=960", "", "[Game]", "ShowIntro=0", "",
             "[Mod]"]
    lines += [f"Key{k}=value {k}" for k in range(KEYS)]
    return ("\r\n".join(lines) + "\r\n\r\n").encode()


def settings_path(appdata):
    return os.path.join(appdata, "Grimhollow", "Settings.ini")


def whole_new_file(data):
    """A file the game wrote: every section ends with an empty line, and all keys are there."""
    text = data.decode("latin-1")
    if not text.endswith("\r\n\r\n"):
        return False
    mod = text.split("[Mod]\r\n", 1)
    if len(mod) != 2 or not re.search(r"\[Window\]\r\nLeft=-?\d+\r\nTop=-?\d+\r\n", text):
        return False
    keys = mod[1].split("\r\n\r\n", 1)[0].split("\r\n")
    return keys == [f"Key{k}=value {k}" for k in range(KEYS)]


def temporaries(appdata):
    folder = os.path.join(appdata, "Grimhollow")
    return sorted(f for f in os.listdir(folder) if f.endswith(".tmp"))


def prepare(appdata):
    hold_display()
    os.makedirs(os.path.join(appdata, "Grimhollow"), exist_ok=True)
    old = big_settings()
    with open(settings_path(appdata), "wb") as f:
        f.write(old)
    return old


def sigterm_while_loading(exe, appdata, artefacts):
    """SIGTERM within the first second, while the game starts and reads the big file: it ends
    soon after (a clean close, or killed by the signal before the game could catch it) and the
    file is the old one or a whole new one."""
    for attempt in range(3):
        old = prepare(appdata)
        with Game(exe, appdata, os.path.join(artefacts, f"sigterm-{attempt}.log")) as game:
            time.sleep(rng.uniform(0.0, 1.0))
            game.proc.send_signal(signal.SIGTERM)
            code = game.wait_for_exit(timeout=60)
        check(code in (0, -signal.SIGTERM), f"exit code {code} after SIGTERM during start-up")
        with open(settings_path(appdata), "rb") as f:
            data = f.read()
        check(data == old or whole_new_file(data), f"Settings.ini damaged after SIGTERM ({len(data)} bytes)")
        print(f"SIGTERM during start-up: exit code {code}, file {'old' if data == old else 'new'}")


def kills_while_saving(exe, appdata, artefacts):
    old = prepare(appdata)
    left = 0
    for kill in range(KILLS):
        with Game(exe, appdata, os.path.join(artefacts, f"kill-{kill}.log")) as game:
            game.wait_for_caption()
            send_close_request(game.window)
            time.sleep(rng.uniform(0.0, 0.6))
            game.proc.kill()
            game.proc.wait()
        with open(settings_path(appdata), "rb") as f:
            data = f.read()
        check(data == old or whole_new_file(data), f"Settings.ini damaged by kill {kill} ({len(data)} bytes)")
        left += len(temporaries(appdata))
        old = data
    print(f"{KILLS} kills after the close request: {left} left a temporary file behind")
    with Game(exe, appdata, os.path.join(artefacts, "after-kills.log")) as game:
        game.wait_for_caption()
        game.close()
    check(not temporaries(appdata), f"temporary files left after a save: {temporaries(appdata)}")
    with open(settings_path(appdata), "rb") as f:
        check(whole_new_file(f.read()), "the last save did not write the whole file")


def file_in_place_of_the_folder(exe, appdata, artefacts):
    hold_display()
    blocked = os.path.join(appdata, "blocked")
    os.makedirs(blocked)
    with open(os.path.join(blocked, "Grimhollow"), "w") as f:
        f.write("not a folder\n")
    log = os.path.join(artefacts, "blocked.log")
    with Game(exe, blocked, log) as game:
        game.wait_for_caption()
        game.close()
    with open(log, errors="replace") as f:
        lines = [line for line in f if line.startswith("Cannot save the settings")]
    check(len(lines) == 1, f"expected one line about the settings, got {lines}")
    print(lines[0].strip())


def refused_settings_file(exe, appdata, artefacts):
    """A pipe and a file over 16 MiB in place of Settings.ini: the game starts on the defaults
    (a pipe used to block it), says so in one line, leaves the file as it was at close and
    ends with exit code 1."""
    hold_display()
    for name in ("pipe", "huge"):
        folder = os.path.join(appdata, f"refused-{name}")
        os.makedirs(os.path.join(folder, "Grimhollow"))
        path = settings_path(folder)
        if name == "pipe":
            os.mkfifo(path)
        else:
            with open(path, "wb") as f:
                f.write(b"[Game]\r\nLastLevel=5\r\n")
                f.truncate(17 << 20)
        before = os.lstat(path)
        log = os.path.join(artefacts, f"refused-{name}.log")
        with Game(exe, folder, log) as game:
            game.wait_for_caption()
            send_close_request(game.window)
            code = game.wait_for_exit()
        check(code == 1, f"exit code {code} after running without the {name} settings file")
        after = os.lstat(path)
        check((after.st_mode, after.st_size, after.st_ino, after.st_mtime) ==
              (before.st_mode, before.st_size, before.st_ino, before.st_mtime), f"the {name} settings file changed")
        with open(log, errors="replace") as f:
            lines = [line for line in f if "settings" in line]
        check(len(lines) == 1 and "cannot use the settings file" in lines[0], f"the {name} file: {lines}")
        print(lines[0].strip())


def main():
    return run_stages(__doc__, "settings", [sigterm_while_loading, kills_while_saving, file_in_place_of_the_folder,
                                            refused_settings_file],
                      "big settings file, SIGTERM while loading, kills while saving, blocked folder: ok")


if __name__ == "__main__":
    sys.exit(main())
