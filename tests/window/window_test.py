#!/usr/bin/env python3
"""The real game in a real X window (under Xvfb): keys sent with xdotool, screenshots compared.

Checks that the menu appears, that "New game" leads to level 1's title and then to the board,
that H shows a hint (the arrow blinking on a cell) and that following the hints wins level 1,
that a move changes the picture, that the options' Exit writes opt.tll, and that the menu's Exit
ends the process with status 0. With --installed PREFIX it runs the installed `kelvaro` command
instead and checks that the saves land in the player's own folder, not in the shared media.
Further cases (--case): "motion", keys acted on at once while the pointer moves all the time;
"keys", Escape, F11 and a click on a cell; "scale", the window at --scale 2; "cover", another
window over the game's and gone again.
Waits are polls with deadlines on what the screen or the files show, never fixed sleeps. The X
server runs with -noreset (a server without it resets when its last client leaves, and a probe
that connects and leaves just before the game can take the game's connection with it) and is
probed until it answers; nothing is retried, and a failure prints the server's and the game's
output.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

DEADLINE = 30.0  # seconds for any one thing to happen


class Fail(Exception):
    pass


def run(cmd, env, check=True):
    return subprocess.run(cmd, env=env, check=check, capture_output=True, text=True)


def start_xvfb(env, log_path):
    # Xvfb picks a free display itself and tells its number through a pipe. (Two started at the
    # same moment were seen to settle on one number: the test runner runs these tests one at a
    # time.)
    read_end, write_end = os.pipe()
    log = open(log_path, "wb")
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=log, stderr=subprocess.STDOUT)
    log.close()
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        proc.kill()
        raise Fail("Xvfb did not start")
    env["DISPLAY"] = ":" + number.decode().strip()
    # Polled until it answers (with -noreset the probe's leaving does not reset it).
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        if run(["xdpyinfo"], env, check=False).returncode == 0:
            return proc
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    proc.kill()
    raise Fail("Xvfb did not answer")


def screenshot(env, path):
    run(["import", "-window", "root", path], env)
    return Image.open(path).convert("RGB")


class Game:
    def __init__(self, env, cmd, cwd, shots, log_path, prefix="", closed_stderr=False):
        self.env, self.shots = env, shots
        # Its output goes to a file: a pipe nobody reads could fill and stop the game.
        with open(log_path, "ab") as log:
            if closed_stderr:  # as `kelvaro 2>&-`: the display connection must not become stderr
                self.proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=log,
                                             preexec_fn=lambda: os.close(2))
            else:
                self.proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=log, stderr=subprocess.STDOUT)
        self.window = None
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end and self.window is None:
            r = run(["xdotool", "search", "--name", "^Kelvaro$"], env, check=False)
            if r.returncode == 0 and r.stdout.split():
                self.window = r.stdout.split()[0]
            elif self.proc.poll() is not None:
                raise Fail(f"the game ended at start with status {self.proc.returncode}")
            else:
                time.sleep(0.05)
        if self.window is None:
            running = self.proc.poll() is None
            self.proc.kill()
            self.proc.wait()
            listed = run(["xdotool", "search", "--name", "."], env, check=False).stdout.split()
            names = [run(["xdotool", "getwindowname", w], env, check=False).stdout.strip() for w in listed]
            raise Fail(f"no window titled Kelvaro (game {'still running' if running else 'ended'}; "
                       f"windows: {names})")
        self.count = 0
        self.prefix = prefix

    def find_window(self):
        """The game's window again, after a switch to or from full screen (the media layer may
        have made a new one)."""
        def found():
            r = run(["xdotool", "search", "--onlyvisible", "--name", "^Kelvaro$"], self.env, check=False)
            self.window = r.stdout.split()[0] if r.returncode == 0 and r.stdout.split() else None
            return self.window is not None
        wait_for(found, "the game's window")

    def shot(self, name):
        self.count += 1
        return screenshot(self.env, os.path.join(self.shots, f"{self.prefix}{self.count:02d}-{name}.png"))

    def geometry(self, fields=("WIDTH", "HEIGHT")):
        """The window's size (or other fields) as the X server has it."""
        out = run(["xdotool", "getwindowgeometry", "--shell", self.window], self.env).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[f]) for f in fields)

    def to_corner(self):
        """Puts the window at the screen's top left corner, where a window manager would place
        it: without one, the newer media layer centres its window, and its full screen stays
        where the window was."""
        run(["xdotool", "windowmove", self.window, "0", "0"], self.env)
        wait_for(lambda: self.geometry(("X", "Y")) == (0, 0), "the window in the corner")

    def click(self, x, y):
        run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], self.env)
        time.sleep(0.15)  # the press and the release each take their frame

    def ended(self):
        try:
            return self.proc.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise Fail("the game did not end")

    def key(self, name):
        run(["xdotool", "key", "--window", self.window, name], self.env)
        time.sleep(0.15)  # one event per frame: let the key's press and release be read

    def settle(self, name, minimum_changes=0):
        """Waits until the picture stops changing; returns the still picture."""
        last = self.shot(name)
        end = time.monotonic() + DEADLINE
        still = 0
        while time.monotonic() < end:
            time.sleep(0.25)
            now = self.shot(name)
            if ImageChops.difference(now, last).getbbox() is None:
                still += 1
                if still >= 2:
                    return now
            else:
                still = 0
            last = now
        raise Fail(f"the picture never settled ({name})")


def busy(img, box):
    """How many distinct colours a region shows: text and pictures show many, an empty screen one."""
    return len(set(img.crop(box).getdata()))


# The desktop layout's board: its top-left corner and the size of a cell.
BOARD_X, BOARD_Y, CELL = 60, 60, 48
ARROW_KEYS = ("Right", "Left", "Down", "Up")  # the frames of hint.bmp, in order


def arrow_frames(media):
    """The hint's four arrows as (x, y, colour) lists of their opaque pixels."""
    sheet = Image.open(os.path.join(media, "hint.bmp"))
    key = sheet.getpixel((0, 0))
    rgb = sheet.convert("RGB")
    frames = []
    for k in range(4):
        frames.append([(x, y, rgb.getpixel((k * CELL + x, y))) for y in range(CELL) for x in range(CELL)
                       if sheet.getpixel((k * CELL + x, y)) != key])
    return frames


def near(a, b):
    return all(abs(p - q) <= 12 for p, q in zip(a, b))  # the game's screen keeps 5 or 6 bits a colour


def shown_arrow(shot, rest, frames):
    """The direction key of the arrow blinking in shot (compared with the board at rest), or None.
    Every cell that changed is tried, so that something else moving on the screen at the same
    time (a burst dying down, the marker) cannot hide the arrow's cell."""
    diff = ImageChops.difference(shot, rest)
    if diff.getbbox() is None:
        return None
    best, best_score = None, 0.0
    for row in range(10):
        for col in range(10):
            ox, oy = BOARD_X + col * CELL, BOARD_Y + row * CELL
            if diff.crop((ox, oy, ox + CELL, oy + CELL)).getbbox() is None:
                continue
            for k, pixels in enumerate(frames):
                score = sum(near(shot.getpixel((ox + x, oy + y)), c) for x, y, c in pixels) / len(pixels)
                if score > best_score:
                    best, best_score = k, score
    return ARROW_KEYS[best] if best_score > 0.9 else None


def follow_hints(game, media, saves):
    """Asks for a hint with H, takes the step its arrow shows, and again, until level 1 is won
    (the saved game then names level 2)."""
    frames = arrow_frames(media)
    cont = os.path.join(saves, "cont.tll")
    for step in range(60):
        # Looked at once the screen is still: the last step's save is written when that step
        # ends, which on a slow run (the sanitizer build) comes well after the step has begun.
        rest = game.settle(f"rest-{step}")
        if os.path.exists(cont) and open(cont).read().strip() == "2":
            return step
        key = None
        # The arrow shows for two quarters of one second, and a screenshot of a loaded machine
        # can take most of a second: a look that misses it asks again, until one sees it.
        for attempt in range(12):
            game.key("h")
            end = time.monotonic() + 2.0
            while key is None and time.monotonic() < end:
                key = shown_arrow(game.shot(f"hint-{step}"), rest, frames)
            if key:
                break
        if key is None:
            raise Fail(f"no hint arrow after H (step {step})")
        game.key(key)
        wait_for(lambda: ImageChops.difference(game.shot(f"step-{step}"), rest).getbbox() is not None, "the step")
    raise Fail("following the hints did not win level 1")


def wait_for(pred, what):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        if pred():
            return
        time.sleep(0.1)
    raise Fail(f"timed out waiting for {what}")


def same(a, b, box):
    return ImageChops.difference(a.crop(box), b.crop(box)).getbbox() is None


def game_in(work, media, name):
    """A game folder of its own with a copy of a media set and none of a player's files."""
    folder = os.path.join(work, name)
    shutil.copytree(media, os.path.join(folder, "media"))
    for saved in ("opt.tll", "cont.tll"):
        if os.path.exists(os.path.join(folder, "media", saved)):
            os.remove(os.path.join(folder, "media", saved))
    return folder


def case_motion(env, args, work, shots):
    """The pointer moves over the window all the time (hundreds of events a second, as a real
    mouse sends them) while keys drive the menu: each key is acted on at once."""
    folder = game_in(work, args.media, "motion")
    game = Game(env, [args.game], folder, shots, os.path.join(work, "game.log"), "motion-")
    game.to_corner()
    wait_for(lambda: busy(game.shot("start"), (0, 0, 800, 600)) >= 50, "the first picture")
    items = (0, 0, 560, 600)  # the menu's items; the pointer moves to the right of them
    top = game.settle("menu")
    for _ in range(5):
        game.key("Down")
    bottom = game.settle("exit-highlighted")
    if same(top, bottom, items):
        raise Fail("Down did not move the highlight")
    for _ in range(5):
        game.key("Up")
    if not same(game.settle("back-up"), top, items):
        raise Fail("Up did not bring the highlight back")
    moves = []
    for i in range(3000):  # about 2 moves a millisecond's sleep apart: several seconds of motion
        moves += ["mousemove", "--window", game.window, str(600 + i % 180), str(300 + (i * 7) % 280),
                  "sleep", "0.002"]
    mouse = subprocess.Popen(["xdotool"] + moves, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        for _ in range(5):
            game.key("Down")
        end = time.monotonic() + 2.0  # it took seconds, or never happened, while motion queued
        while not same(game.shot("moving"), bottom, items):
            if time.monotonic() > end:
                raise Fail("keys sent during pointer motion were not acted on within 2 s")
            time.sleep(0.1)
        if mouse.poll() is not None:
            raise Fail("the pointer stopped moving before the keys were checked")
        game.key("Return")  # Exit, still during the motion
        try:
            code = game.proc.wait(timeout=2.0)
        except subprocess.TimeoutExpired:
            game.proc.kill()
            raise Fail("Return during pointer motion did not end the game within 2 s")
        if code != 0:
            raise Fail(f"the game ended with status {code}")
    finally:
        mouse.kill()
        mouse.wait()


def start_cell(media, level=1):
    """The start cell (code 14) of a level in level.txt, as (column, row)."""
    with open(os.path.join(media, "level.txt"), "rb") as f:
        cells = f.read()[(level - 1) * 100:level * 100]
    where = cells.index(bytes([14]))
    return where % 10, where // 10


def case_keys(env, args, work, shots):
    """Escape, F11, Y and a click on a cell next to the marker, on the desktop layout."""
    folder = game_in(work, args.media, "keys")
    opt = os.path.join(folder, "media", "opt.tll")
    game = Game(env, [args.game], folder, shots, os.path.join(work, "game.log"), "keys-")
    game.to_corner()
    wait_for(lambda: busy(game.shot("start"), (0, 0, 800, 600)) >= 50, "the first picture")
    menu = game.settle("menu")
    # F11: full screen at once, centred on the 1024 x 768 screen, and written down; F11 again:
    # the window as it was. (The media layer may make a new window for each: it is looked up.)
    game.key("F11")
    wait_for(lambda: os.path.exists(opt) and open(opt).read().split()[2:3] == ["1"], "opt.tll with full screen")
    game.find_window()
    game.to_corner()  # as a window manager puts a full-screen window
    centred = (112, 84, 912, 684)
    wait_for(lambda: same(game.shot("full-screen").crop(centred), menu.crop((0, 0, 800, 600)), (0, 0, 800, 600)),
             "the menu centred on the full screen")
    full = game.settle("full-screen")
    if full.getpixel((5, 5)) != (0, 0, 0) or full.getpixel((1018, 762)) != (0, 0, 0):
        raise Fail("the full screen's border is not black")
    game.key("F11")
    wait_for(lambda: open(opt).read().split()[2:3] == ["0"], "opt.tll without full screen")
    game.find_window()
    game.to_corner()
    wait_for(lambda: same(game.shot("windowed"), menu, (0, 0, 800, 600)), "the window again")
    # A level: Return (New game), any key past the title, then click the cells around the start
    # until one is entered.
    game.settle("menu-again")
    game.key("Return")
    wait_for(lambda: not same(game.shot("title"), menu, (0, 0, 800, 600)), "the title")
    game.key("space")
    board = game.settle("board")
    x, y = start_cell(os.path.join(folder, "media"))
    cell = 48  # the desktop layout: scale 2, the board at (60, 60)
    stepped = False
    for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1)):
        if not (0 <= x + dx < 10 and 0 <= y + dy < 10):
            continue
        game.click(60 + (x + dx) * cell + cell // 2, 60 + (y + dy) * cell + cell // 2)
        after = game.settle("clicked")
        if not same(after, board, (60, 60, 540, 540)):
            stepped = True
            break
    if not stepped:
        raise Fail("no click on a cell next to the marker moved it")
    board = after
    # Escape: the save-and-quit question; Escape again: "no", the board as it was.
    game.key("Escape")
    question = game.settle("question")
    if same(question, board, (0, 0, 800, 600)):
        raise Fail("Escape did not ask")
    game.key("Escape")
    if not same(game.settle("answered-no"), board, (60, 60, 540, 540)):
        raise Fail("Escape in the question did not go back to the board")
    game.key("Escape")
    game.settle("question-again")
    game.key("y")  # yes: saved, the menu
    game.settle("menu-after-quit")
    game.key("Escape")  # the menu: Escape goes to Exit, Return leaves
    game.key("Return")
    if game.ended() != 0:
        raise Fail("the game did not end with status 0")


def case_scale(env, args, work, shots):
    """The console layout at --scale 2: a 640 x 480 window, every game pixel a 2 x 2 block, and
    clicks in the window's pixels reach the game's."""
    folder = game_in(work, args.media_sets + "/console", "scale")
    game = Game(env, [args.game, "--scale", "2"], folder, shots, os.path.join(work, "game.log"), "scale-")
    game.to_corner()
    if game.geometry() != (640, 480):
        raise Fail(f"the window is {game.geometry()}, not 640 x 480")
    wait_for(lambda: busy(game.shot("start"), (0, 0, 640, 480)) >= 50, "the first picture")
    menu = game.settle("menu")
    blocks = [(x, y) for y in range(0, 480, 2) for x in range(0, 640, 2)]
    uneven = [(x, y) for x, y in blocks
              if len({menu.getpixel((x + i, y + j)) for i in (0, 1) for j in (0, 1)}) != 1]
    if uneven:
        raise Fail(f"{len(uneven)} 2 x 2 blocks are not one colour, the first at {uneven[0]}")
    # "Options", the fourth item, at (40, 110) and below in the game's pixels.
    game.click(2 * 50, 2 * 118)
    options = game.settle("options")
    if same(options, menu, (0, 0, 640, 480)):
        raise Fail("a click on Options in the enlarged window did nothing")
    game.proc.kill()
    game.proc.wait()


def case_cover(env, args, work, shots):
    """Another window covers part of the game's at rest and goes away: the game's picture comes
    back where it was covered. An X server keeps nothing under a window; the classic media layer
    repaints the uncovered part itself, the newer one asks the game to, and a game that shows
    only the rows that changed must then show them all."""
    folder = game_in(work, args.media, "cover")
    game = Game(env, [args.game], folder, shots, os.path.join(work, "game.log"), "cover-")
    game.to_corner()
    wait_for(lambda: busy(game.shot("start"), (0, 0, 800, 600)) >= 50, "the first picture")
    menu = game.settle("menu")
    box = (20, 20, 320, 220)
    with open(os.path.join(work, "cover.log"), "ab") as log:
        cover = subprocess.Popen(["xclock", "-geometry", "300x200+20+20", "-bg", "white"], env=env,
                                 stdout=log, stderr=subprocess.STDOUT)
    try:
        wait_for(lambda: not same(game.shot("covered"), menu, box), "the covering window")
    finally:
        cover.kill()
        cover.wait()
    wait_for(lambda: same(game.shot("uncovered"), menu, (0, 0, 800, 600)), "the menu shown again where it was covered")
    game.proc.kill()
    game.proc.wait()


CASES = {"motion": case_motion, "keys": case_keys, "scale": case_scale, "cover": case_cover}


def print_log(title, path):
    try:
        with open(path, "rb") as f:
            text = f.read().decode(errors="replace")
    except OSError:
        text = "(none)"
    print(f"--- {title} ---")
    print(text.rstrip() or "(nothing)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", help="the kelvaro executable")
    ap.add_argument("--media", help="a media folder to copy")
    ap.add_argument("--installed", help="an install prefix holding bin/kelvaro")
    ap.add_argument("--shots", default=None, help="keep screenshots here")
    ap.add_argument("--case", default="play", choices=["play"] + sorted(CASES))
    ap.add_argument("--media-sets", help="the media-sets folder (for --case scale)")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "xdpyinfo") + (("xclock",) if args.case == "cover" else ()):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return 0
    work = tempfile.mkdtemp(prefix="kelvaro-window-")
    shots = args.shots or os.path.join(work, "shots")
    os.makedirs(shots, exist_ok=True)
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = "dummy"
    failed = False
    server_log = os.path.join(work, "xvfb.log")
    game_log = os.path.join(work, "game.log")
    game = None
    try:
        xvfb = start_xvfb(env, server_log)
    except Fail as e:
        print(f"FAIL: {e}")
        print_log("the X server's output", server_log)
        return 1
    try:
        if args.case != "play":
            CASES[args.case](env, args, work, shots)
            print(f"window test ({args.case}) passed")
            return 0
        if args.installed:
            env["HOME"] = os.path.join(work, "home")
            env.pop("XDG_DATA_HOME", None)
            os.makedirs(env["HOME"])
            cmd, cwd = [os.path.join(args.installed, "bin", "kelvaro")], work
            saves = os.path.join(env["HOME"], ".local/share/kelvaro/desktop/media")
        else:
            shutil.copytree(args.media, os.path.join(work, "media"))
            for name in ("opt.tll", "cont.tll"):
                if os.path.exists(os.path.join(work, "media", name)):
                    os.remove(os.path.join(work, "media", name))
            cmd, cwd = [args.game], work
            saves = os.path.join(work, "media")
        game = Game(env, cmd, cwd, shots, game_log)
        # The board's cells are found at their place on the screen: the window in the corner.
        game.to_corner()
        # The window may stay black while the game loads: wait for a picture, then for the
        # menu's transitions to end.
        wait_for(lambda: busy(game.shot("start"), (0, 0, 800, 600)) >= 50, "the first picture")
        menu = game.settle("menu")
        if busy(menu, (0, 0, 800, 600)) < 50:
            raise Fail("the menu does not show")
        # New game (level 1, no saved game: no question) -> the level's title.
        game.key("Return")
        title = game.shot("title")
        wait_for(lambda: ImageChops.difference(game.shot("title"), menu).getbbox() is not None, "the title")
        game.key("space")  # any key cuts the title short
        board = game.settle("board")
        if ImageChops.difference(board, menu).getbbox() is None:
            raise Fail("the board never appeared")
        # The hint: H, its arrow, the step it shows, until level 1 is won; then level 2's board.
        media = os.path.join(args.installed, "share/kelvaro/media-sets/desktop") if args.installed else args.media
        follow_hints(game, media, saves)
        game.key("space")  # level 2's title
        board = game.settle("board-2")
        # A move: one of the four directions is possible from the start.
        moved = False
        for key in ("Right", "Down", "Left", "Up"):
            game.key(key)
            after = game.settle("move")
            if ImageChops.difference(after, board).getbbox() is not None:
                moved = True
                break
        if not moved:
            raise Fail("no move changed the picture")
        # Save and quit (q on the desktop), confirmed with Return -> the menu.
        game.key("q")
        game.settle("question")
        game.key("Return")
        game.settle("menu-again")
        # Options: Down three times, Return; then Down three times to Exit, Return.
        for _ in range(3):
            game.key("Down")
        game.key("Return")
        game.settle("options")
        opt = os.path.join(saves, "opt.tll")
        if os.path.exists(opt):
            os.remove(opt)
        for _ in range(3):
            game.key("Down")
        game.key("Return")
        wait_for(lambda: os.path.exists(opt), "opt.tll")
        game.settle("menu-after-options")
        # Exit: the last of six items.
        for _ in range(5):
            game.key("Down")
        game.key("Return")
        try:
            code = game.proc.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            game.proc.kill()
            raise Fail("Exit did not end the game")
        if code != 0:
            raise Fail(f"the game ended with status {code}")
        if not args.installed:
            # Started with stderr closed: the game still shows its window and ends on SIGTERM.
            closed = Game(env, cmd, cwd, shots, game_log, closed_stderr=True)
            wait_for(lambda: busy(closed.shot("closed-stderr"), (0, 0, 800, 600)) >= 50, "a picture with stderr closed")
            closed.proc.terminate()
            try:
                code = closed.proc.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                closed.proc.kill()
                raise Fail("with stderr closed the game ignored SIGTERM")
            if code != 0:
                raise Fail(f"with stderr closed the game ended with status {code}")
        if args.installed:
            share = os.path.join(args.installed, "share/kelvaro/media-sets/desktop")
            if os.path.exists(os.path.join(share, "opt.tll")):
                raise Fail("the options were written into the shared media")
            if not os.path.exists(os.path.join(saves, "opt.tll")):
                raise Fail("the options are not in the player's folder")
        print("window test passed")
        return 0
    except Fail as e:
        print(f"FAIL: {e} (screenshots in {shots})")
        if game is not None and game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
        print_log("the X server's output", server_log)
        print_log("the game's output", game_log)
        failed = True  # the screenshots named above stay for a look
        return 1
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
        if not failed and not args.shots and not os.environ.get("KELVARO_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
