#!/usr/bin/env python3
"""The options screen of the real game under a real window manager (openbox): O in the menu
opens it, clicks on its "<" arrow step the volume down to 70 and Settings.ini holds Volume=70
at once, while ">" stops at 100;
on the Controls page J becomes a key of walking left, and D for jumping shows the clash with
walking right, which Enter swaps; Settings.ini holds the new keys at once. Then, in level 1,
activating another X window pauses the game, which an F12 screenshot shows (openbox may take
Print Screen for itself).

Usage: options_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
Where the rows lie comes from `grimhollow-sim --screens` ($GRIMHOLLOW_SIM, or tools/grimhollow-sim
beside the executable). Without a DISPLAY it runs itself again under xvfb-run."""
import json
import os
import shutil
import subprocess
import sys
import time

from window_e2e import Failure, Game, check, geometry, run_stages, screenshot, stored, tap, wait_for, xdotool

# The menu's get-ready and door cutscene take about 3 seconds; room for a slow renderer.
MENU_READY = 6.0


def start_window_manager():
    if not shutil.which("openbox"):
        raise Failure("openbox is not installed (scripts/prepare.sh installs it)")
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("openbox to manage the screen",
             lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
                 ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout,
             timeout=20)
    return wm


def write_settings(appdata, text):
    folder = os.path.join(appdata, "Grimhollow")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Settings.ini"), "w", newline="\r\n") as f:
        f.write(text)


def press(game, *keys):
    """Each key held and let go for long enough that a slow software renderer's ticks see both."""
    for key in keys:
        tap(game.window, key, hold=0.3)
        time.sleep(0.3)


def click(game, x, y):
    """A click at logical screen point x, y (640 x 480): the pointer moves there first, so that
    the row under it is chosen, and the button is held long enough for the ticks to see it."""
    _, _, width, _ = geometry(game.window)
    scale = width / 640
    xdotool("mousemove", "--window", game.window, int(x * scale), int(y * scale))
    time.sleep(0.4)
    xdotool("mousedown", 1)
    time.sleep(0.3)
    xdotool("mouseup", 1)
    time.sleep(0.4)


def screen_layout(exe):
    """Where the options screen's rows lie, as the game's own screen kit places them."""
    sim = os.environ.get("GRIMHOLLOW_SIM") or os.path.join(os.path.dirname(exe), "tools", "grimhollow-sim")
    return json.loads(subprocess.run([sim, "--screens"], capture_output=True, text=True, check=True).stdout)


# Points of the options list and of the Controls page, in logical screen units.
def option_row(layout, index):
    """On the label of row index."""
    rows = layout["list"]
    return rows["labelX"] + 8, rows["area"][1] + rows["step"] * index + rows["textTop"] + layout["glyph"][1] // 2


def volume_arrow(layout, lower, percent):
    """On the "<" or the ">" of the volume row showing "< percent% >"."""
    rows = layout["list"]
    x, y = rows["valueX"], option_row(layout, 1)[1]
    return (x + 4, y) if lower else (x + layout["glyph"][0] * len(f"< {percent}% >") - 4, y)


def option_rows(layout, data):
    """How many rows the options list shows, from a screenshot of it: rows whose label column
    holds light text."""
    width, _, brightness = bmp_pixels(data)
    scale = width / 640
    rows = layout["list"]
    count = 0
    while count < 16:
        top = rows["area"][1] + rows["step"] * count + rows["textTop"]
        if not any(brightness(int(x * scale), int(y * scale)) > 150
                   for x in range(rows["labelX"], rows["labelX"] + 156, 2) for y in range(top, top + 16)):
            break
        count += 1
    return count


def control_cell(layout, row, slot):
    cells = layout["controls"]
    return (cells["valueX"] + layout["keyStep"] * slot + 16,
            cells["area"][1] + cells["step"] * row + cells["textTop"] + layout["glyph"][1] // 2)


def shot(game, appdata, artefacts, name):
    bmp, data = screenshot(game, os.path.join(appdata, "Grimhollow"), artefacts, name, key="F12")
    os.remove(bmp)
    return data


def bmp_pixels(data):
    """Width, height and a brightness function of a 24-bit bottom-up BMP."""
    width = int.from_bytes(data[18:22], "little")
    height = int.from_bytes(data[22:26], "little")
    stride = (width * 3 + 3) & ~3

    def brightness(x, y):
        at = 54 + (height - 1 - y) * stride + x * 3
        return sum(data[at:at + 3]) / 3

    return width, height, brightness


def caption_pixels(data):
    """White pixels where the pause screen writes its caption "-= PAUSE =-" (logical 280..368,
    8..24)."""
    width, _, brightness = bmp_pixels(data)
    scale = width / 640
    return sum(1 for x in range(int(280 * scale), int(368 * scale)) for y in range(int(8 * scale), int(24 * scale))
               if brightness(x, y) > 230)


def options_and_keys(exe, appdata, artefacts):
    write_settings(appdata, "[Game]\nShowIntro=0\nLanguage=en\n")
    with Game(exe, appdata, os.path.join(artefacts, "options.log")) as game:
        game.wait_for_caption()
        xdotool("windowactivate", "--sync", game.window)
        time.sleep(MENU_READY)
        press(game, "o")
        time.sleep(0.5)
        layout = screen_layout(exe)
        rows = option_rows(layout, shot(game, appdata, artefacts, "1-options"))
        check(rows >= 8, f"the options list shows {rows} rows")
        # Volume is the second row: ">" at 100 stays there, "<" steps it down by tens.
        click(game, *volume_arrow(layout, False, 100))
        time.sleep(0.3)
        check(stored(appdata, "Sound").get("Volume") in (None, "100"), "\">\" at 100 changed the volume")
        for percent in (100, 90, 80):
            click(game, *volume_arrow(layout, True, percent))
        wait_for("Volume=70 in Settings.ini", lambda: stored(appdata, "Sound").get("Volume") == "70", timeout=5)
        shot(game, appdata, artefacts, "2-volume-70")

        # Controls... is the row before Back, the last. Walk left, first slot: J.
        click(game, *option_row(layout, rows - 2))
        click(game, *control_cell(layout, 0, 0))
        press(game, "j")
        wait_for("Left=J, Left in Settings.ini", lambda: stored(appdata, "Keys").get("Left") == "J, Left", timeout=5)
        # Jump, first slot: D belongs to walking right; the clash shows before anything changes.
        click(game, *control_cell(layout, 2, 0))
        press(game, "d")
        time.sleep(2.2)  # the screenshot key answers once per 120 ticks
        shot(game, appdata, artefacts, "3-controls-clash")
        check(stored(appdata, "Keys").get("Jump") == "W, Space, Up", "the clash changed the keys before it was answered")
        press(game, "Return")
        wait_for("the swap in Settings.ini", lambda: stored(appdata, "Keys").get("Jump") == "D, Space, Up", timeout=5)
        keys = stored(appdata, "Keys")
        check(keys.get("Right") == "W, Right", f"the swap gave walking right {keys.get('Right')!r}")
        time.sleep(2.2)
        shot(game, appdata, artefacts, "4-controls-swapped")
        press(game, "Escape", "Escape")
        game.close()
    print(f"options: Volume={stored(appdata, 'Sound').get('Volume')}, keys {stored(appdata, 'Keys')}")


def pause_on_focus_loss(exe, appdata, artefacts):
    other = None
    with Game(exe, appdata, os.path.join(artefacts, "focus.log"), args=["--level", "1"]) as game:
        try:
            game.wait_for_caption()
            xdotool("windowactivate", "--sync", game.window)
            time.sleep(2.0)
            playing = caption_pixels(shot(game, appdata, artefacts, "5-playing"))
            time.sleep(2.5)  # the screenshot's notice is gone again
            other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another window"],
                                     stderr=subprocess.DEVNULL)
            window = wait_for("the other window",
                              lambda: xdotool("search", "--onlyvisible", "--classname", "xmessage", check=False).split(),
                              timeout=10)[0]
            xdotool("windowactivate", "--sync", window)
            time.sleep(1.0)
            xdotool("windowactivate", "--sync", game.window)
            time.sleep(1.0)
            paused = shot(game, appdata, artefacts, "6-paused-after-focus-loss")
        finally:
            if other:
                other.kill()
                other.wait()
        paused = caption_pixels(paused)
        check(playing < 20 and paused > 200,
              f"no pause caption after the focus went: {paused} white pixels where it stands, {playing} before")
        print(f"focus loss: {playing} white pixels where the pause caption stands while playing, {paused} after")
        game.close()


def main():
    wm = None

    def with_window_manager(exe, appdata, artefacts):
        nonlocal wm
        wm = start_window_manager()

    try:
        return run_stages(__doc__, "options", [with_window_manager, options_and_keys, pause_on_focus_loss],
                          "options screen, volume, key binding with a swap, pause on focus loss: ok")
    finally:
        if wm:
            wm.terminate()
            wm.wait()


if __name__ == "__main__":
    sys.exit(main())
