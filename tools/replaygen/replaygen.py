#!/usr/bin/env python3
"""Generates the level replays of tests/sim/replays by playing the game through grimhollow-sim.

The runner is driven through standard input one tick at a time (--input -), so every input is
chosen after seeing the state the previous one led to. Each level has a route: a list of steps
such as "walk 400" (to that x), "jump 520" (and steer to that x in the air), "drop 300"
(down through one platform), "dive 300" (down through every platform), "shoot spider"
("shoot skeleton here": the one on the hero's own floor). The same routes play the single
levels (from --level N) and the whole game (from a fresh start through intro and menu), so a
changed level only needs its route checked and this script run again:

    tools/replaygen/replaygen.py --sim BUILD/tools/grimhollow-sim --pack BUILD/Grimhollow.scd \
        --out tests/sim/replays [--only 3] [--game] [--readme README.md]

or simply: cmake --build BUILD --target replays, which also writes the replays' times into the
README's level table. A step that fails names the level, the step
and how the hero died; fix the route (or the level) and run it again.
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROUTES = {
    # The first level: blocks, a three-cell lava pit, two spiders over the path, a skeleton.
    1: """
        walk 290 ; jump 360 ; walk 422 ; jump 540 ; shoot spider ; shoot spider ; walk 580 ; walk 720
        jump 840 ; jump 930 ; walk 1050 ; drop 1100 ; shoot skeleton ; walk 1776
    """,
    # Platform staircase, spiders under stubs and a low ceiling, drops through platforms, a shaft.
    2: """
        walk 430 ; shoot spider ; walk 656 ; walk 200 ; jump 220 ; jump 380 ; jump 210 ; jump 380
        walk 454 ; jump 530 ; walk 656 ; walk 780 ; drop 784 ; drop 910 ; walk 1000 ; shoot spider
        walk 1150 ; shoot spider ; walk 1200 ; shoot spider ; walk 1330 ; walk 1500 ; jump 1500
        jump 1530 ; jump 1500 ; jump 1530 ; dive 1550
    """,
    # Lava pits, a pillar, skeletons, platforms to a heart over an invisible bridge, a block to climb.
    3: """
        walk 195 ; jump 300 ; walk 370 ; walk 430 ; jump 480 ; walk 515 ; jump 620 ; shoot skeleton
        walk 656 ; jump 700 ; jump 800 ; jump 930 ; walk 975 ; walk 1100 ; shoot skeleton ; walk 1240
        jump 1330 ; jump 1360 ; jump 1400 ; walk 1440 ; jump 1490 ; walk 1550 ; walk 1590 ; jump 1680
        walk 1720 ; jump 1800 ; walk 1840
    """,
    # A tall cistern: acid, an invisible bridge, two spiders, platforms up three storeys.
    4: """
        walk 250 ; jump 350 ; walk 400 ; jump 480 ; jump 560 ; jump 490 ; jump 500 ; walk 570
        shoot spider ; walk 80 ; jump 80 ; jump 80 ; jump 80 ; jump 200 ; walk 280 ; jump 330
        walk 405 ; jump 450 ; walk 425 ; jump 350 ; jump 330 ; shoot spider ; walk 560 ; walk 218 ; jump 80
    """,
    # Bone halls: every enemy must die; aggressive skeletons, a spider, a ledge stair up, high hearts.
    5: """
        shoot skeleton ; walk 560 ; shoot spider ; shoot skeleton ; jump 680 ; walk 976 ; jump 1150
        walk 1095 ; jump 1000 ; walk 1050 ; jump 1150 ; jump 1160 ; shoot skeleton ; shoot skeleton ; dodge
        walk 960 ; jump 890 ; walk 950 ; jump 1030 ; walk 300 ; jump 300 ; walk 80
    """,
    # Haunted halls: ghosts through the walls, acid, a drop to the lower hall, every enemy must die.
    6: """
        walk 270 ; walk 815 ; walk 912 ; shoot ghost ; walk 690 ; jump 650 ; walk 560 ; walk 452
        shoot spider ; jump 370 ; shoot ghost ; walk 60 ; walk 310 ; jump 420 ; shoot skeleton
        jump 520 ; walk 600 ; jump 650 ; shoot skeleton ; walk 910
    """,
    # The deep: lava, acid, spiders under stubs, two ghosts, a long platform climb.
    7: """
        walk 215 ; shoot spider ; shoot skeleton ; jump 320 ; walk 540 ; jump 640 ; walk 784 ; jump 700
        shoot ghost ; shoot ghost ; walk 760 ; jump 830 ; walk 775 ; jump 700 ; walk 760 ; jump 830
        walk 890 ; jump 975 ; walk 1085 ; jump 1200 ; walk 1260 ; shoot skeleton ; shoot spider ; walk 1255
        jump 1150 ; walk 1010 ; walk 1175 ; jump 1265 ; walk 1424 ; walk 1520
    """,
    # The last level: three storeys, every kind of enemy, all of them must die.
    8: """
        shoot skeleton ; walk 285 ; jump 380 ; walk 600 ; walk 695 ; jump 800 ; shoot skeleton
        walk 1136 ; jump 1120 ; walk 1064 ; jump 960 ; walk 1015 ; jump 1100 ; jump 1100
        shoot skeleton ; walk 740 ; shoot ghost ; shoot ghost ; lure 600 ; shoot spider
        walk 460 ; jump 370 ; walk 176 ; jump 210 ; walk 170 ; jump 90 ; walk 140 ; jump 220
        walk 175 ; jump 80 ; jump 80 ; shoot skeleton ; dodge ; walk 200 ; jump 290 ; shoot spider
        walk 400 ; walk 848 ; walk 1200
    """,
    # The sunken crypt: acid channels, skeletons (one angry) between them, spiders in a vault, a ghost.
    9: """
        walk 390 ; jump 500 ; shoot skeleton ; walk 610 ; jump 688 ; walk 760 ; jump 840 ; jump 848
        walk 940 ; walk 998 ; jump 1110 ; shoot spider ; shoot spider ; walk 1488 ; walk 1670 ; jump 1790
        shoot skeleton ; dodge ; shoot skeleton ; dodge ; walk 2020 ; shoot ghost ; walk 2278 ; jump 2400
        walk 2480 ; jump 2540 ; jump 2670 ; jump 2560 ; shoot spider ; walk 2992
    """,
    # The well: sixty cells up, platform by platform; hearts under spiders at the walls.
    10: """
        walk 656 ; walk 300 ; jump 340 ; walk 469 ; jump 542 ; walk 522 ; jump 449 ; walk 298
        jump 225 ; walk 245 ; jump 318 ; walk 469 ; jump 542 ; shoot spider ; walk 720 ; walk 522
        jump 449 ; walk 298 ; jump 225 ; shoot spider ; walk 48 ; walk 245 ; jump 318 ; walk 368
        walk 469 ; jump 542 ; walk 522 ; jump 449 ; walk 298 ; jump 225 ; walk 245 ; jump 318
        walk 469 ; jump 542 ; shoot spider ; walk 720 ; walk 522 ; jump 449 ; walk 298 ; jump 225
        shoot spider ; walk 48 ; walk 245 ; jump 318 ; walk 469 ; jump 542 ; walk 522 ; jump 449
        walk 298 ; jump 225 ; walk 245 ; jump 318 ; walk 469 ; jump 542 ; shoot spider ; walk 720
        walk 522 ; jump 449 ; walk 298 ; jump 225 ; walk 245 ; jump 318 ; walk 298 ; jump 220
        walk 80
    """,
    # The ghost causeway: invisible causeways over a lava lake, gaps of open lava, ghosts.
    11: """
        walk 318 ; walk 518 ; jump 630 ; walk 880 ; walk 1158 ; jump 1270 ; shoot ghost ; shoot ghost ; walk 1330
        walk 1414 ; jump 1530 ; walk 1640 ; jump 1712 ; walk 1800 ; shoot ghost ; walk 2440 ; shoot skeleton ; walk 2704
        walk 2800
    """,
    # The ossuary: three halls over each other, every enemy must die, the way down through planks.
    12: """
        shoot skeleton here ; dodge ; walk 700 ; shoot spider ; walk 1000 ; shoot skeleton here ; walk 1424 ; walk 1648
        drop 1648 ; shoot skeleton here ; dodge ; walk 980 ; shoot skeleton here ; dodge ; walk 400 ; shoot spider
        walk 240 ; drop 240 ; shoot skeleton here ; walk 850 ; jump 1000 ; shoot skeleton here ; dodge ; walk 1552
        walk 1840
    """,
    # False walls: invisible steps and a pen the skeleton cannot leave; every enemy must die.
    13: """
        walk 290 ; jump 390 ; walk 454 ; jump 570 ; walk 620 ; jump 672 ; jump 768 ; jump 864
        walk 930 ; shoot skeleton here ; walk 940 ; jump 1010 ; walk 1232 ; walk 1260 ; jump 1340 ; shoot ghost
        shoot ghost ; walk 1414 ; jump 1560 ; shoot spider ; walk 1936 ; shoot skeleton here ; walk 1960 ; jump 2030
        walk 2120 ; jump 2256
    """,
    # The acid works: invisible bridges over acid canals, angry skeletons on the banks.
    14: """
        walk 378 ; jump 440 ; shoot skeleton here ; dodge ; walk 922 ; jump 1010 ; walk 1050 ; jump 1140
        walk 1200 ; shoot skeleton here ; dodge ; walk 1296 ; jump 1232 ; walk 1300 ; jump 1392 ; walk 1680
        shoot spider ; walk 1990 ; shoot skeleton here ; dodge ; shoot skeleton here ; dodge ; shoot spider ; walk 2448
        walk 2608
    """,
    # The descent: down a tower storey by storey through the planks; every enemy must die.
    15: """
        walk 336 ; shoot spider ; walk 688 ; drop 688 ; shoot skeleton here ; walk 592 ; walk 144 ; drop 144
        shoot ghost ; walk 208 ; walk 314 ; jump 440 ; walk 688 ; drop 688 ; shoot skeleton here ; dodge
        walk 464 ; walk 144 ; drop 144 ; shoot spider ; shoot ghost ; walk 378 ; jump 470 ; walk 528
        walk 688 ; drop 688 ; shoot skeleton here ; shoot skeleton here ; walk 208 ; walk 144 ; drop 144 ; shoot ghost
        walk 340 ; jump 400 ; walk 400 ; walk 688 ; drop 688 ; shoot skeleton here ; dodge ; walk 656
        walk 346 ; jump 230 ; walk 112
    """,
    # The last hall: three long storeys with every danger of the game; every enemy must die.
    16: """
        shoot spider ; walk 582 ; jump 700 ; walk 784 ; shoot spider ; walk 1300 ; shoot skeleton here ; dodge
        walk 1808 ; walk 2080 ; drop 2080 ; walk 1765 ; jump 1640 ; shoot ghost ; shoot ghost ; shoot ghost
        walk 1400 ; jump 1350 ; walk 1395 ; jump 1456 ; walk 1456 ; walk 1250
        shoot skeleton here ; shoot skeleton here ; walk 336 ; walk 176 ; drop 176 ; shoot skeleton here ; dodge
        shoot spider ; walk 1606 ; jump 1720
        walk 2000 ; walk 2224
    """,
}

CONTROL_ORDER = ["left", "right", "jump", "down", "fire", "reload", "pause", "print", "menu"]


class RouteFailed(Exception):
    pass


class RunnerEnded(Exception):
    """The game quit (the menu's exit): the runner stops reading input."""


class Sim:
    """One running grimhollow-sim, stepped tick by tick; records every input it was given."""

    def __init__(self, sim, pack, appdata, seed, level=None):
        args = [sim, "--pack", pack, "--appdata", appdata, "--seed", str(seed), "--input", "-", "--dump", "every", "--cells"]
        if level is not None:
            args += ["--level", str(level)]
        self.cells = None
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.state = self._read()
        self.ticks = []  # (controls, mouse) per tick
        self.mouse = (320, 240)

    def _read(self):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RunnerEnded()
            obj = json.loads(line)
            if "cells" not in obj:
                return obj
            self.cells = obj["cells"]

    def cell(self, x, y):
        c = self.cells
        cx, cy = int(x) // 32, int(y) // 32
        if x < 0 or y < 0 or cx >= c["width"] or cy >= c["height"]:
            return "liSolid"
        return c["rows"][cy][cx]["t"]

    def step(self, controls=(), mouse=None):
        if mouse is not None:
            self.mouse = (int(mouse[0]), int(mouse[1]))
        keys = ",".join(c for c in CONTROL_ORDER if c in controls) or "-"
        try:
            self.proc.stdin.write("1 %s mouse %d %d\n" % (keys, self.mouse[0], self.mouse[1]))
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise RunnerEnded()
        self.ticks.append((keys, self.mouse))
        try:
            self.state = self._read()
        except RunnerEnded:
            self.ticks.pop()
            raise
        return self.state

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()

    def script(self):
        out, last = [], None
        for keys, mouse in self.ticks:
            if last and last[0] == keys and last[1] == mouse:
                last[2] += 1
            else:
                last = [keys, mouse, 1]
                out.append(last)
        lines, shown = [], None
        for keys, mouse, count in out:
            part = "%d %s" % (count, keys)
            if mouse != shown:
                part += " mouse %d %d" % mouse
                shown = mouse
            lines.append(part)
        return "\n".join(lines) + "\n"


def screen(sim, x, y):
    ul = sim.state["camera"]["upperLeft"]
    return (x - ul[0], y - ul[1])


class Player:
    """Carries out route steps on one level; every step watches for the hero's death."""

    def __init__(self, sim, level):
        self.sim = sim
        self.level = level
        self.game_state = "gsMenu" if level == 0 else "gsGame"

    @property
    def p(self):
        return self.sim.state["player"]

    def check(self, what):
        st = self.sim.state
        if st["player"]["state"] == "psDiyng":
            near = [(e["type"], e["pos"]) for e in st["enemies"]
                    if abs(e["pos"][0] - st["player"]["pos"][0]) < 64 and abs(e["pos"][1] - st["player"]["pos"][1]) < 96]
            near += [(s["type"], [s["x"], s["y"]]) for s in st["shots"] if s["type"] == "stBone"
                     and abs(s["x"] - st["player"]["pos"][0]) < 32 and abs(s["y"] - st["player"]["pos"][1]) < 64]
            raise RouteFailed("level %d, %s: the hero died at %s (tick %d) near %s" % (
                self.level, what, st["player"]["pos"], st["tick"], near))

    def done(self):
        st = self.sim.state
        return st["level"]["number"] != self.level or st["game"]["state"] != self.game_state

    def tick(self, controls, mouse, what):
        self.sim.step(controls, mouse)
        if not self.done():
            self.check(what)

    def look(self, dx):
        # Any point on that side of the hero turns him that way; a fixed one keeps scripts short.
        sx = screen(self.sim, *self.p["pos"])[0]
        if dx > 0:
            return (639, 240) if sx < 600 else (sx + 30, 240)
        return (0, 240) if sx > 40 else (sx - 30, 240)

    def steer(self, target):
        x = self.p["pos"][0]
        if x < target - 1:
            return ["right"], 1
        if x > target + 1:
            return ["left"], -1
        return [], 0

    def walk(self, target, limit=3000):
        for _ in range(limit):
            if self.done():
                return
            keys, d = self.steer(target)
            if not keys and self.p["vstatus"] == "msLanded":
                return
            self.tick(keys, self.look(d or self.p["direction"] or 1), "walk %d" % target)
        raise RouteFailed("level %d: walk %d did not arrive (at %s)" % (self.level, target, self.p["pos"]))

    def jump(self, target, down=False, dive=False, limit=600):
        airborne = False
        for _ in range(limit):
            if self.done():
                return
            keys, d = self.steer(target)
            if self.p["vstatus"] != "msLanded":
                airborne = True
            elif airborne:
                # Landed: finish the walk to the target on the ground.
                return self.walk(target)
            if not airborne:
                keys = keys + (["down"] if down else ["jump"])
            elif dive:
                keys = keys + ["down"]
            self.tick(keys, self.look(d or self.p["direction"] or 1), "%s %d" % ("drop" if down else "jump", target))
        raise RouteFailed("level %d: jump %d never landed" % (self.level, target))

    def wait(self, n):
        for _ in range(n):
            if self.done():
                return
            self.tick([], None, "wait")

    def nearest(self, kind, same_floor=False):
        x, y = self.p["pos"]
        best = None
        for e in self.sim.state["enemies"]:
            if e["state"] in ("ensDeath", "ensDead"):
                continue
            # "here": only what walks the hero's own floor, not the hall under or over it.
            if same_floor and abs(e["pos"][1] - y) > 48:
                continue
            if kind != "any" and e["type"] != "enm" + kind.capitalize():
                continue
            d = math.hypot(e["pos"][0] - x, e["pos"][1] - y)
            if best is None or d < best[0]:
                best = (d, e)
        return best[1] if best else None

    def shoot(self, kind, same_floor=False, limit=1500):
        """Fires at the nearest living enemy of that kind (with "here", on the hero's floor) until
        it dies, reloading when empty, then waits until its body is gone (a dying enemy still
        kills on contact)."""
        target = self.nearest(kind, same_floor)
        if target is None:
            raise RouteFailed("level %d: no %s left to shoot" % (self.level, kind))
        for _ in range(limit):
            if self.done():
                return
            # Follow the same enemy from tick to tick: the one of its type nearest to where it was.
            same = [e for e in self.sim.state["enemies"] if e["type"] == target["type"]]
            e = min(same, key=lambda c: math.hypot(c["pos"][0] - target["pos"][0], c["pos"][1] - target["pos"][1]),
                    default=None)
            if e is None or math.hypot(e["pos"][0] - target["pos"][0], e["pos"][1] - target["pos"][1]) > 40:
                return  # its body is gone
            target = e
            if e["state"] in ("ensDeath", "ensDead"):
                self.tick([], None, "shoot %s" % kind)
                continue
            ex, ey = e["pos"]
            if e["type"] == "enmSkeleton":
                ey -= 20
            if self.p["ammo"] == 0:
                # The reload starts when R is let go: hold it for one tick, then wait.
                keys = [] if self.sim.ticks and "reload" in self.sim.ticks[-1][0] else ["reload"]
            else:
                keys = ["fire"]
            # The five pellets spread: stand close enough for most of them to hit, far enough
            # not to be touched, and, below a spider, where the gun can still point at it.
            px, py = self.p["pos"]
            dx = ex - px
            near, far = {"enmGhost": (90, 150), "enmSkeleton": (90, 260)}.get(e["type"], (40, 300))
            if e["type"] == "enmSpider":
                far = max(far, (py - 31 - ey) + 60)
                near = max(near, (py - 31 - ey) + 10)
            if self.p["vstatus"] == "msLanded":
                if abs(dx) > far and self.safe(1 if dx > 0 else -1):
                    keys.append("right" if dx > 0 else "left")
                elif abs(dx) < near and self.safe(-1 if dx > 0 else 1):
                    keys.append("left" if dx > 0 else "right")
            self.tick(keys, screen(self.sim, ex, ey), "shoot %s" % kind)
        raise RouteFailed("level %d: the %s would not die" % (self.level, kind))

    def lure(self, back, limit=600):
        """Walks under the nearest waiting spider until it drops, then back to x = back, where it
        can be shot on its way up."""
        spider = self.nearest("spider")
        if spider is None:
            raise RouteFailed("level %d: no spider to lure" % self.level)
        sx = spider["pos"][0]
        for _ in range(limit):
            if self.done():
                return
            if any(e["type"] == "enmSpider" and e["state"] == "ensAttacking" for e in self.sim.state["enemies"]):
                return self.walk(back)
            keys, d = self.steer(sx)
            self.tick(keys, self.look(d or 1), "lure")
        raise RouteFailed("level %d: the spider never dropped" % self.level)

    def dodge(self, limit=900):
        """Stays put until every bone in flight is gone, jumping over the ones that come close."""
        for _ in range(limit):
            if self.done():
                return
            px, py = self.p["pos"]
            bones = [b for b in self.sim.state["shots"] if b["type"] == "stBone"]
            if not bones:
                return
            close = any(abs(b["x"] - px) < 70 and abs(b["y"] - (py - 22)) < 40 for b in bones)
            self.tick(["jump"] if close else [], None, "dodge")
        raise RouteFailed("level %d: the bones never stopped flying" % self.level)

    def safe(self, d):
        """Whether a step that way keeps the hero's leading foot on a floor."""
        x, y = self.p["pos"]
        return self.sim.cell(x + d * 14, y + 1) in ("liSolid", "liPlatform", "liInvWall")

    def alive(self):
        return len([e for e in self.sim.state["enemies"] if e["state"] not in ("ensDeath", "ensDead")])

    def run(self, route):
        for step in [s.strip() for s in route.replace("\n", ";").split(";") if s.strip()]:
            self.run_step(step)
        self.finish()

    def run_step(self, step):
        if self.done():
            raise RouteFailed("level %d: left the level before \"%s\"" % (self.level, step))
        if True:
            words = step.split()
            op, args = words[0], words[1:]
            if op == "walk":
                self.walk(int(args[0]))
            elif op == "jump":
                self.jump(int(args[0]))
            elif op == "drop":
                self.jump(int(args[0]), down=True)
            elif op == "dive":
                self.jump(int(args[0]), down=True, dive=True)
            elif op == "wait":
                self.wait(int(args[0]))
            elif op == "dodge":
                self.dodge()
            elif op == "lure":
                self.lure(int(args[0]))
            elif op == "shoot":
                self.shoot(args[0], args[1:] == ["here"])
            else:
                raise RouteFailed("unknown route step \"%s\"" % step)

    def finish(self):
        # The route ends on the exit, or walks the last steps until the next level loads.
        for _ in range(120):
            if self.done():
                return
            self.tick([], None, "end")
        raise RouteFailed("level %d: the route ended without leaving the level (at %s, hearts %d/%d, enemies %d)" % (
            self.level, self.p["pos"], self.p["hearts"], self.sim.state["level"]["heartCount"], len(self.sim.state["enemies"])))


def wait_for_play(sim, limit=2000):
    for _ in range(limit):
        if sim.state["level"]["state"] == "lsPlay" and sim.state["player"]["enabled"]:
            return
        sim.step()
    raise RouteFailed("the level never became playable")


def trigger_x(sim, word):
    for row in sim.cells["rows"]:
        for i, c in enumerate(row):
            if c["trig"] == word:
                return i * 32 + 16
    raise RouteFailed("the menu has no %s door" % word)


def play_level(args, level):
    with tempfile.TemporaryDirectory() as appdata:
        sim = Sim(args.sim, args.pack, appdata, args.seed, level)
        try:
            wait_for_play(sim)
            Player(sim, level).run(ROUTES[level])
        finally:
            sim.close()
        st = sim.state
        print("level %d: %d ticks, next %s %d" % (level, len(sim.ticks), st["game"]["state"], st["level"]["number"]))
        return sim.script(), len(sim.ticks)


def play_game(args, levels):
    with tempfile.TemporaryDirectory() as appdata:
        sim = Sim(args.sim, args.pack, appdata, args.seed)
        try:
            # The intro: Esc skips to the fade-out, a second Esc skips the about screen.
            for _ in range(3000):
                if sim.state["game"]["state"] == "gsMenu":
                    break
                sim.step(["pause"])
                sim.step()
            wait_for_play(sim)
            menu = Player(sim, 0)
            menu.walk(trigger_x(sim, "%NewGame"))
            for level in levels:
                if sim.state["level"]["number"] != level:
                    raise RouteFailed("expected level %d, found %d" % (level, sim.state["level"]["number"]))
                start = len(sim.ticks)
                wait_for_play(sim)
                Player(sim, level).run(ROUTES[level])
                print("game: level %d took %d ticks" % (level, len(sim.ticks) - start))
            if sim.state["game"]["state"] != "gsMenu":
                raise RouteFailed("the last level did not lead back to the menu")
            wait_for_play(sim)
            # Down through the floor's platforms to the exit door, which quits the game.
            x, y = sim.state["player"]["pos"]
            row = sim.cells["rows"][(y + 1) // 32]
            holes = [i * 32 + 16 for i, c in enumerate(row) if c["t"] == "liPlatform"]
            menu.jump(min(holes, key=lambda h: abs(h - x)), down=True, dive=True)
            menu.walk(trigger_x(sim, "%Exit"))
            for _ in range(600):
                sim.step()
            raise RouteFailed("the game did not quit through the menu's exit")
        except RunnerEnded:
            pass
        finally:
            try:
                sim.close()
            except BrokenPipeError:
                pass
        return sim.script(), len(sim.ticks)


def replay_times(args, script, level=None):
    """The lines of grimhollow-sim --times for a replay: {level: ticks}, and "all" for a whole game."""
    cmd = [args.sim, "--pack", args.pack, "--seed", str(args.seed), "--input", script, "--times"]
    if level is not None:
        cmd += ["--level", str(level)]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    times = {}
    for line in out.splitlines():
        m = re.match(r"Level (\d+): \S+ \((\d+) ticks\)$", line)
        if m:
            times[int(m.group(1))] = int(m.group(2))
        m = re.match(r"All (\d+) levels: \S+ \((\d+) ticks\)$", line)
        if m:
            times["all"] = (int(m.group(1)), int(m.group(2)))
    return times


def format_ticks(ticks):
    hundredths = ticks * 8 // 5
    return "%d:%02d.%02d" % (hundredths // 6000, hundredths // 100 % 60, hundredths % 100)


def update_readme(args, levels):
    """Writes the replays' times into the README's level table, so that a slower route shows in review."""
    with open(args.readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    cells = {}
    for level in levels:
        ticks = replay_times(args, os.path.join(args.out, "Level%d.txt" % level), level)[level]
        cells[str(level)] = (format_ticks(ticks), ticks)
    whole = replay_times(args, os.path.join(args.out, "Game.txt")).get("all")
    if whole:
        cells["All %d levels" % whole[0]] = (format_ticks(whole[1]), whole[1])
    for i, line in enumerate(lines):
        parts = line.split("|")
        if len(parts) == 6 and parts[1].strip() in cells:
            time, ticks = cells.pop(parts[1].strip())
            parts[3] = " %s " % time
            parts[4] = " %d " % ticks
            lines[i] = "|".join(parts)
    if cells:
        raise RouteFailed("the README's level table has no row for " + ", ".join(sorted(cells)))
    with open(args.readme, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--only", type=int, action="append")
    ap.add_argument("--game", action="store_true", help="also write Game.txt, the whole game from a fresh start")
    ap.add_argument("--readme", help="README.md whose level table gets the replays' times")
    args = ap.parse_args()
    levels = sorted(ROUTES)
    ok = True
    for level in args.only or levels:
        try:
            script, ticks = play_level(args, level)
        except RouteFailed as e:
            print("FAILED:", e)
            ok = False
            continue
        with open(os.path.join(args.out, "Level%d.txt" % level), "w") as f:
            f.write("# Finishes level %d from its respawn point (seed %d, %d ticks); made by tools/replaygen.\n" % (level, args.seed, ticks))
            # The level it starts in, so that the runner and --play need no --level for it.
            f.write("# Level=%d\n" % level)
            f.write(script)
    if args.game:
        try:
            script, ticks = play_game(args, levels)
            with open(os.path.join(args.out, "Game.txt"), "w") as f:
                f.write("# The whole game from a fresh start: intro, menu, every level, back to the menu and out (seed %d, %d ticks); made by tools/replaygen.\n" % (args.seed, ticks))
                f.write(script)
            print("game: %d ticks" % ticks)
        except RouteFailed as e:
            print("FAILED (game):", e)
            ok = False
    if ok and args.readme:
        try:
            update_readme(args, levels)
        except RouteFailed as e:
            print("FAILED (README):", e)
            ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
