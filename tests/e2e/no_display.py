#!/usr/bin/env python3
"""The real game where no display can be opened: DISPLAY unset, and DISPLAY naming an X
server that does not exist. Each time the game must print "Grimhollow needs a display: ..."
once, exit with code 1 and write nothing into the per-user folder, instead of running
unseen on SDL's offscreen driver.

Usage: no_display.py GRIMHOLLOW_EXECUTABLE"""
import os
import shutil
import subprocess
import sys
import tempfile

# Far more than the check needs; a game that runs unseen is still running when it ends.
LIMIT_SECONDS = 30


def unused_display():
    number = 4242
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


def describe(display):
    return "DISPLAY unset" if display is None else f"DISPLAY={display}"


def run_without_display(exe, display):
    """Answers a failure message, or None when the game behaved."""
    appdata = tempfile.mkdtemp(prefix="grimhollow-nodisplay-")
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        if display is not None:
            env["DISPLAY"] = display
        env["APPDATA"] = appdata
        env["GRIMHOLLOW_NO_MESSAGE_BOX"] = "1"
        try:
            result = subprocess.run([exe], env=env, capture_output=True, text=True, timeout=LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            return f"still running after {LIMIT_SECONDS} s"
        lines = [line for line in result.stderr.splitlines() if line.startswith("Grimhollow needs a display: ")]
        if result.returncode != 1:
            return f"exit code {result.returncode}, expected 1; stderr: {result.stderr!r}"
        if len(lines) != 1:
            return f"expected one 'Grimhollow needs a display: ...' line, stderr: {result.stderr!r}"
        if display is not None and display not in lines[0]:
            return f"the message does not name DISPLAY={display}: {lines[0]!r}"
        if os.listdir(appdata):
            return f"the per-user folder got {os.listdir(appdata)}"
        print(f"{describe(display)}: {lines[0]}")
        return None
    finally:
        shutil.rmtree(appdata, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    exe = os.path.abspath(sys.argv[1])
    failures = []
    for display in (None, unused_display()):
        failure = run_without_display(exe, display)
        if failure:
            failures.append(f"{describe(display)}: {failure}")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
