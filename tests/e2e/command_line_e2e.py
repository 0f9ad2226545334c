#!/usr/bin/env python3
"""The command line of the real executable: --help and --version answer without a display,
an unknown option prints the usage and exits 2, --pack and GRIMHOLLOW_DATA start the game
with a pack from elsewhere, and a missing or damaged pack, named by --pack or found in the
default place, stops the game with the same clear message.

Usage: command_line_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
Without a DISPLAY it runs itself again under xvfb-run."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from window_e2e import Failure, Game, check, game_env, run_stages


def run(exe, args, env, timeout=60):
    try:
        return subprocess.run([exe, *args], env=env, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"Grimhollow {' '.join(args)} did not end within {timeout} s")


def without_display(appdata):
    env = game_env(appdata)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def help_and_version(exe, appdata, artefacts):
    env = without_display(appdata)
    for option in ("--help", "-h"):
        r = run(exe, [option], env)
        check(r.returncode == 0, f"{option} exited {r.returncode}: {r.stderr}")
        check(r.stdout.startswith("usage: Grimhollow") and "--pack PATH" in r.stdout, f"{option} printed {r.stdout!r}")
    r = run(exe, ["--version"], env)
    check(r.returncode == 0 and re.fullmatch(r"Grimhollow \d+\.\d+\.\d+\n", r.stdout),
          f"--version exited {r.returncode} and printed {r.stdout!r}")
    for args, complaint in ((["--fullscreen"], 'unknown option "--fullscreen"'), (["--pack"], "--pack needs a value")):
        r = run(exe, args, env)
        check(r.returncode == 2, f"{args} exited {r.returncode}, expected 2")
        check(complaint in r.stderr and "usage: Grimhollow" in r.stderr, f"{args} printed {r.stderr!r}")
    check(not os.listdir(appdata), f"printing the usage wrote {os.listdir(appdata)}")


def lone_copy(exe, folder):
    """The executable alone in a folder: nothing beside it to find."""
    os.makedirs(folder, exist_ok=True)
    copy = os.path.join(folder, "Grimhollow")
    shutil.copy2(exe, copy)
    return copy


def bad_packs(exe, appdata, artefacts):
    work = tempfile.mkdtemp(prefix="grimhollow-packs-")
    try:
        garbage = b"this is not a resource pack\n" * 40
        damaged = os.path.join(work, "Damaged.scd")
        with open(damaged, "wb") as f:
            f.write(garbage)
        missing = os.path.join(work, "Missing.scd")
        alone = lone_copy(exe, os.path.join(work, "alone"))
        broken = lone_copy(exe, os.path.join(work, "broken"))
        with open(os.path.join(work, "broken", "Grimhollow.scd"), "wb") as f:
            f.write(garbage)
        gone = "The resource pack {} is missing or cannot be read."
        bad = "The resource pack {} is damaged: it is not a valid zlib stream."
        cases = [
            (exe, ["--pack", missing], gone.format(missing)),
            (alone, [], gone.format(os.path.join(work, "alone", "Grimhollow.scd"))),
            (exe, ["--pack", damaged], bad.format(damaged)),
            (broken, [], bad.format(os.path.join(work, "broken", "Grimhollow.scd"))),
        ]
        for program, args, message in cases:
            r = run(program, args, game_env(appdata))
            what = f"{os.path.relpath(program, work) if program != exe else 'Grimhollow'} {' '.join(args)}"
            check(r.returncode == 1, f"{what} exited {r.returncode}, expected 1")
            check(message in r.stderr, f"{what} printed {r.stderr!r}, expected {message!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def pack_from_elsewhere(exe, appdata, artefacts):
    work = tempfile.mkdtemp(prefix="grimhollow-mod-")
    try:
        mods = os.path.join(work, "mods")
        os.makedirs(mods)
        pack = os.path.join(mods, "Grimhollow.scd")
        shutil.copy2(os.path.join(os.path.dirname(exe), "Grimhollow.scd"), pack)
        alone = lone_copy(exe, os.path.join(work, "alone"))
        for args, env in ((["--pack", pack], {}), ([], {"GRIMHOLLOW_DATA": mods})):
            with Game(alone, appdata, os.path.join(artefacts, "pack-from-elsewhere.log"), args, **env) as game:
                game.wait_for_caption()
                game.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    return run_stages(__doc__, "command_line", [help_and_version, bad_packs, pack_from_elsewhere],
                      "--help, --version, unknown options, --pack, GRIMHOLLOW_DATA and bad packs: ok")


if __name__ == "__main__":
    sys.exit(main())
