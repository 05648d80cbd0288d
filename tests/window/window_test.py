#!/usr/bin/env python3
"""The real game in a real X window (under Xvfb): keys sent with xdotool, screenshots compared.

Checks that the menu appears, that "New game" leads to level 1's title and then to the board,
that H shows a hint (the arrow blinking on a cell) and that following the hints wins level 1,
that a move changes the picture, that the options' Exit writes opt.tll, and that the menu's Exit
ends the process with status 0. With --installed PREFIX it runs the installed `kelvaro` command
instead and checks that the saves land in the player's own folder, not in the shared media.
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
    def __init__(self, env, cmd, cwd, shots, log_path, closed_stderr=False):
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

    def shot(self, name):
        self.count += 1
        return screenshot(self.env, os.path.join(self.shots, f"{self.count:02d}-{name}.png"))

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
    """The direction key of the arrow blinking in shot (compared with the board at rest), or None."""
    box = ImageChops.difference(shot, rest).getbbox()
    if box is None:
        return None
    cx, cy = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
    col, row = (cx - BOARD_X) // CELL, (cy - BOARD_Y) // CELL
    if not (0 <= col < 10 and 0 <= row < 10):
        return None
    ox, oy = BOARD_X + col * CELL, BOARD_Y + row * CELL
    best, best_score = None, 0.0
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
        if os.path.exists(cont) and open(cont).read().strip() == "2":
            return step
        rest = game.settle(f"rest-{step}")
        key = None
        for attempt in range(3):  # the arrow blinks for a second: a late look asks again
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
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "xdpyinfo"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            return 0
    work = tempfile.mkdtemp(prefix="kelvaro-window-")
    shots = args.shots or os.path.join(work, "shots")
    os.makedirs(shots, exist_ok=True)
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = "dummy"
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
        return 1
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
        if not args.shots and not os.environ.get("KELVARO_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
