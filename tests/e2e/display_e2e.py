#!/usr/bin/env python3
"""The window on displays of other sizes, each on its own X server: a 1366 x 768 display
opens the largest 4:3 window that fits, centred; closing it in full screen stores the
windowed place, and the next start opens there; a display smaller than 640 x 480 opens a
640 x 480 window; on a 1280 x 1024 display the sight follows the pointer through absolute
jumps only (what tablets, touch screens and remote desktops send).

Usage: display_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER"""
import os
import struct
import subprocess
import sys
import time

from window_e2e import Failure, Game, check, geometry, screenshot, stored, wait_for, xdotool

MENU_READY = 6.0  # the menu's get-ready cutscene, with room for a slow software renderer


class XServer:
    """A private Xvfb of the given size; DISPLAY points at it while the block runs."""

    def __init__(self, width, height):
        self.size = f"{width}x{height}x24"

    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", self.size, "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise Failure(f"Xvfb {self.size} did not start")
        self.old = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = f":{number}"
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()
        if self.old is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.old


def write_settings(appdata, text):
    folder = os.path.join(appdata, "Grimhollow")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Settings.ini"), "w", encoding="latin-1") as f:
        f.write(text)


def laptop_display(exe, appdata, artefacts):
    # 768 / 6 = 128 steps: 1024 x 768, centred on the 1366 pixels.
    fitted = (171, 0, 1024, 768)
    with XServer(1366, 768):
        with Game(exe, appdata, os.path.join(artefacts, "laptop.log")) as game:
            game.wait_for_caption()
            check(geometry(game.window) == fitted, f"window at {geometry(game.window)}, expected {fitted}")
            _, data = screenshot(game, os.path.join(appdata, "Grimhollow"), artefacts, "laptop")
            check(len(data) == 54 + 1024 * 768 * 3, f"the 1024 x 768 window's screenshot holds {len(data)} bytes")
            xdotool("windowfocus", "--sync", game.window)
            xdotool("key", "--clearmodifiers", "alt+Return")
            wait_for("the full-screen form", lambda: geometry(game.window) == (0, 0, 1366, 768), timeout=10)
            game.close()
        window = stored(appdata, "Window")
        check((window.get("Left"), window.get("Top"), window.get("Width"), window.get("Height")) == ("171", "0", "1024", "768"),
              f"closing in full screen stored {window}, expected the windowed place")
        write_settings(appdata, "[Window]\nLeft=40\nTop=0\n")
        with Game(exe, appdata, os.path.join(artefacts, "laptop-again.log")) as game:
            game.wait_for_caption()
            check(geometry(game.window) == (40, 0, 1024, 768), f"a stored place that fits: window at {geometry(game.window)}")
            game.close()


def tiny_display(exe, appdata, artefacts):
    write_settings(appdata, "")
    with XServer(600, 400):
        with Game(exe, appdata, os.path.join(artefacts, "tiny.log")) as game:
            game.wait_for_caption()
            check(geometry(game.window) == (0, 0, 640, 480), f"on 600 x 400 the window is at {geometry(game.window)}")
            game.close()


def pixels(data):
    """The BMP's pixels as a function of (x, y), top-left origin."""
    width, height = struct.unpack("<ii", data[18:26])

    def pixel(x, y):
        i = 54 + ((height - 1 - y) * width + x) * 3
        return data[i:i + 3]

    return pixel


def changed_near(a, b, x, y, reach=16):
    """How many pixels differ clearly between two screenshots around (x, y)."""
    pa, pb = pixels(a), pixels(b)
    return sum(1 for py in range(y - reach, y + reach) for px in range(x - reach, x + reach)
               if max(abs(c - d) for c, d in zip(pa(px, py), pb(px, py))) >= 24)


def pointer_aims(exe, appdata, artefacts):
    """Three absolute jumps between quiet spots of the menu's walls: between two screenshots
    the sights leave one spot and arrive at the next, and the third spot stays as it was."""
    write_settings(appdata, "[Game]\nShowIntro=0\n")
    spots = [(120, 150), (420, 200), (250, 400)]  # logical units; the window shows them doubled
    with XServer(1280, 1024):
        with Game(exe, appdata, os.path.join(artefacts, "pointer.log")) as game:
            game.wait_for_caption()
            left, top, w, h = geometry(game.window)
            check((w, h) == (1280, 960), f"window {w}x{h} on a 1280 x 1024 display")
            time.sleep(MENU_READY)
            shots = []
            for i, (lx, ly) in enumerate(spots):
                xdotool("mousemove", left + 2 * lx, top + 2 * ly)
                time.sleep(0.8)
                bmp, data = screenshot(game, os.path.join(appdata, "Grimhollow"), artefacts, f"pointer-{i}")
                os.remove(bmp)
                shots.append(data)
                time.sleep(2.2)  # Print Screen answers once per 120 ticks
            game.close()
    for i in range(len(spots)):
        j, k = (i + 1) % len(spots), (i + 2) % len(spots)
        (fx, fy), (tx, ty), (qx, qy) = spots[i], spots[j], spots[k]
        left_behind = changed_near(shots[i], shots[j], 2 * fx, 2 * fy)
        arrived = changed_near(shots[i], shots[j], 2 * tx, 2 * ty)
        quiet = changed_near(shots[i], shots[j], 2 * qx, 2 * qy)
        check(left_behind >= 40 and arrived >= 40 and quiet < 10,
              f"pointer from {spots[i]} to {spots[j]}: {left_behind} pixels changed where it was, "
              f"{arrived} where it went, {quiet} at {spots[k]} where it never was between the two")
        print(f"pointer {spots[i]} -> {spots[j]}: {left_behind} / {arrived} / {quiet} pixels changed")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    from window_e2e import run_stages
    os.environ.setdefault("DISPLAY", ":none")  # every stage brings its own X server
    return run_stages(__doc__, "display", [laptop_display, tiny_display, pointer_aims],
                      "fitted window, full-screen place, 640 x 480 floor and absolute pointer aim: ok")


if __name__ == "__main__":
    sys.exit(main())
