#!/usr/bin/env python3
"""Writes the scripts of the recorded replays (events and check frames, no checksums yet).

    tests/replays/make_scripts.py OUT_DIR LEVELTOOL
    build/tests/kelvaro_replay record OUT_DIR/NAME.replay tests/replays/NAME.replay

The moves come from the shipped levels' solutions (leveltool solve) or, for the stuck play, the
shortest play that leaves the marker stuck (leveltool stuck). Frames are main-loop passes from 0.
"""
import os
import subprocess
import sys

KEYS = {"R": 275, "L": 276, "D": 274, "U": 273, "enter": 13, "space": 32, "u": 117, "q": 113}


class Script:
    def __init__(self, comment, media="desktop", options=None, cont=None):
        self.lines = [f"# {comment}", "kelvaro-replay 2", f"media {media}"]
        if options:
            self.lines.append(f"options {options}")
        if cont:
            self.lines.append(f"cont {cont}")
        self.lines += ["levels 0", "seed 5"]
        self.frame = 0
        self.checks = []

    def press(self, key, gap=12):
        code = KEYS[key]
        self.lines.append(f"event {self.frame} key_down {code}")
        self.lines.append(f"event {self.frame + 1} key_up {code}")
        self.checks.append(self.frame + 1)
        self.frame += gap

    def wait(self, frames):
        self.frame += frames
        self.checks.append(self.frame)

    def text(self):
        body = self.lines + [f"check {f}" for f in sorted(set(self.checks))] + [f"end {self.frame}"]
        return "\n".join(body) + "\n"


def into_level(s, resume=False):
    s.wait(40)          # the menu's opening
    if resume:
        s.press("D")    # "Continue": the level in cont.tll
    s.press("enter")    # otherwise "New game": level 1
    s.wait(30)          # the title zooms in
    s.press("space")    # any key cuts the title short
    s.wait(50)          # backdrop and board come in


def ask(leveltool, command, level):
    here = os.path.dirname(os.path.abspath(__file__))
    levels = os.path.join(here, "..", "..", "media", "level.txt")
    return subprocess.run([leveltool, command, levels, str(level)], capture_output=True,
                          text=True, check=True).stdout.split()[0]


def solution(leveltool, level):
    return ask(leveltool, "solve", level)


def main():
    out, leveltool = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    scripts = {}

    s = Script("level 1 solved by keys, then level 2's title")
    into_level(s)
    for m in solution(leveltool, 1):
        s.press(m, gap=10)
    s.wait(60)
    scripts["solved-level"] = s

    s = Script("level 2: careless moves leave the marker stuck; a key tries again",
               media="console", cont="2")
    into_level(s, resume=True)
    for m in ask(leveltool, "stuck", 2):
        s.press(m, gap=10)
    s.wait(20)          # the "bad" picture fades in
    s.press("space")    # any key: the same level from its title
    s.wait(40)
    scripts["stuck-restart"] = s

    s = Script("level 2: steps taken back with undo and taken again", cont="2")
    into_level(s, resume=True)
    moves = solution(leveltool, 2)
    for m in moves[:3]:
        s.press(m, gap=10)
    for _ in range(3):
        s.press("u", gap=6)
    for m in moves:
        s.press(m, gap=10)
    s.wait(40)
    scripts["undo-heavy"] = s

    s = Script("the menus: how to play, options with volumes and fades, credits")
    s.wait(40)
    s.press("D"); s.press("enter")                        # How to play
    s.wait(20)
    for _ in range(3):
        s.press("space"); s.wait(15)                      # three pages, back to the menu
    s.wait(30)
    s.press("D"); s.press("enter")                        # Options (the highlight kept its place)
    s.wait(40)
    s.press("L"); s.press("L"); s.press("D"); s.press("R")  # music down twice, effects up
    s.press("D"); s.press("enter")                        # fades off
    s.press("D"); s.press("enter")                        # Exit: saves, back to the menu
    s.wait(10)
    s.press("D"); s.press("enter")                        # Credits
    s.wait(10)
    s.press("space")
    s.wait(20)
    scripts["menus-options"] = s

    for name, script in scripts.items():
        with open(os.path.join(out, f"{name}.replay"), "w") as f:
            f.write(script.text())


if __name__ == "__main__":
    main()
