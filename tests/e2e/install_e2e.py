#!/usr/bin/env python3
"""Installing the game: `cmake --install` into a fresh prefix lays out the executable, the
pack, the desktop entry, the icons, the metainfo and the man page; the metainfo, the
desktop entry and the man page pass their checkers; the installed game finds its pack
and opens its window; a prefix that cannot be written to fails with a plain message.
Then the .deb that CPack makes: its control data, its contents, lintian (when installed)
and the game unpacked from it.

Usage: install_e2e.py GRIMHOLLOW_EXECUTABLE ARTEFACT_FOLDER
The executable's folder is the build folder that is installed and packed. Without a DISPLAY it runs itself again under xvfb-run."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from window_e2e import Failure, Game, check, run_stages

APP_ID = "org.grimhollow.Grimhollow"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def run(args, timeout=300, **kwargs):
    try:
        return subprocess.run([str(a) for a in args], capture_output=True, text=True, timeout=timeout, **kwargs)
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(map(str, args))} did not end within {timeout} s")


def layout():
    """The installed files, relative to the prefix."""
    files = ["bin/Grimhollow", "share/games/grimhollow/Grimhollow.scd", f"share/applications/{APP_ID}.desktop",
             f"share/metainfo/{APP_ID}.metainfo.xml", "share/man/man6/Grimhollow.6.gz",
             "share/mime/packages/grimhollow.xml"]
    files += [f"share/icons/hicolor/{s}x{s}/apps/grimhollow.png" for s in ICON_SIZES]
    return files


def check_installed_tree(root):
    for rel in layout():
        check(os.path.isfile(os.path.join(root, rel)), f"{rel} was not installed")
    check(os.access(os.path.join(root, "bin", "Grimhollow"), os.X_OK), "the installed game is not executable")
    for size in ICON_SIZES:
        with open(os.path.join(root, f"share/icons/hicolor/{size}x{size}/apps/grimhollow.png"), "rb") as f:
            head = f.read(24)
        check(head[:8] == b"\x89PNG\r\n\x1a\n", f"the {size} px icon is not a PNG")
        check(struct.unpack(">II", head[16:24]) == (size, size), f"the {size} px icon is {struct.unpack('>II', head[16:24])}")
    r = run(["appstreamcli", "validate", "--no-net", os.path.join(root, f"share/metainfo/{APP_ID}.metainfo.xml")])
    check(r.returncode == 0, f"appstreamcli rejects the metainfo:\n{r.stdout}{r.stderr}")
    if shutil.which("man"):
        r = run(["man", "--warnings", "-l", os.path.join(root, "share/man/man6/Grimhollow.6.gz")],
                env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"))
        check(r.returncode == 0 and not r.stderr.strip() and "GRIMHOLLOW_DATA" in r.stdout, f"man: {r.stderr}")
    with open(os.path.join(root, f"share/applications/{APP_ID}.desktop")) as f:
        entry = f.read()
    check("MimeType=application/x-grimhollow-level;" in entry and "Exec=Grimhollow %f" in entry,
          "the desktop entry does not open shared levels")
    with open(os.path.join(root, "share/mime/packages/grimhollow.xml")) as f:
        mime = f.read()
    check('type="application/x-grimhollow-level"' in mime and 'pattern="*.grimlevel"' in mime,
          "the shared-mime-info entry does not name .grimlevel files")
    if shutil.which("update-mime-database"):
        mime_root = tempfile.mkdtemp(prefix="grimhollow-mime-")
        try:
            os.makedirs(os.path.join(mime_root, "packages"))
            shutil.copy2(os.path.join(root, "share/mime/packages/grimhollow.xml"), os.path.join(mime_root, "packages"))
            r = run(["update-mime-database", mime_root])
            check(r.returncode == 0 and os.path.isfile(os.path.join(mime_root, "application/x-grimhollow-level.xml")),
                  f"update-mime-database does not take the entry: {r.stdout}{r.stderr}")
        finally:
            shutil.rmtree(mime_root, ignore_errors=True)
    if shutil.which("desktop-file-validate"):
        r = run(["desktop-file-validate", os.path.join(root, f"share/applications/{APP_ID}.desktop")])
        check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")


def play_installed(exe, appdata, artefacts, name):
    """The installed game starts from its own folder, finds its pack and shows its window."""
    with Game(exe, appdata, os.path.join(artefacts, f"{name}.log")) as game:
        caption = game.wait_for_caption()
        print(f"{name}: {caption}")
        game.close()


def install_into_prefix(exe, appdata, artefacts):
    build = os.path.dirname(exe)
    prefix = tempfile.mkdtemp(prefix="grimhollow-prefix-")
    try:
        r = run(["cmake", "--install", build, "--prefix", prefix])
        check(r.returncode == 0, f"cmake --install failed:\n{r.stdout}{r.stderr}")
        check_installed_tree(prefix)
        play_installed(os.path.join(prefix, "bin", "Grimhollow"), appdata, artefacts, "installed")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    # /proc takes no new folders, not even from root.
    r = run(["cmake", "--install", build, "--prefix", "/proc/grimhollow-prefix"])
    check(r.returncode != 0, "installing into /proc succeeded")
    check("Cannot install Grimhollow into /proc/grimhollow-prefix" in r.stdout + r.stderr,
          f"the unwritable prefix gave:\n{r.stdout}{r.stderr}")


def debian_package(exe, appdata, artefacts):
    work = tempfile.mkdtemp(prefix="grimhollow-deb-")
    try:
        r = run(["cpack", "-G", "DEB", "--config", os.path.join(os.path.dirname(exe), "CPackConfig.cmake"), "-B", work])
        check(r.returncode == 0, f"cpack failed:\n{r.stdout}{r.stderr}")
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        check(len(debs) == 1, f"cpack made {debs}")
        deb = os.path.join(work, debs[0])
        shutil.copy2(deb, artefacts)
        info = run(["dpkg-deb", "--info", deb])
        check(info.returncode == 0, f"dpkg-deb --info: {info.stderr}")
        for field in ("Package: grimhollow", "Section: games", "Maintainer:", "Description:", "libsdl2"):
            check(field in info.stdout, f"the control data lacks {field!r}:\n{info.stdout}")
        if shutil.which("lintian"):
            lint = run(["lintian", "--allow-root", deb])
            complaints = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:")]
            check(lint.returncode == 0 and not complaints, f"lintian ({lint.returncode}): {lint.stdout}{lint.stderr}")
        root = os.path.join(work, "root")
        r = run(["dpkg-deb", "--extract", deb, root])
        check(r.returncode == 0, f"dpkg-deb --extract: {r.stderr}")
        check_installed_tree(os.path.join(root, "usr"))
        play_installed(os.path.join(root, "usr", "bin", "Grimhollow"), appdata, artefacts, "from-package")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    return run_stages(__doc__, "install", [install_into_prefix, debian_package],
                      "install layout, validators, installed game, unwritable prefix and .deb: ok")


if __name__ == "__main__":
    sys.exit(main())
