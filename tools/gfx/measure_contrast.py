#!/usr/bin/python3
"""Contrast of every text a player reads, as WCAG contrast ratios (relative luminance, 1:1 to
21:1): the texts the game prints over its pictures, measured on the real screens, and the texts
drawn into the pictures themselves. Needs Debian's python3-numpy and python3-scipy.

    /usr/bin/python3 tools/gfx/measure_contrast.py [--shots DIR | --render TOOL] [--check]

How a text is measured. Its pixels are found by difference: a screen against the bare picture
under it (screens rendered by build/tests/kelvaro_layout_shots), or a picture against the same
picture drawn again without that one text (texts in the pictures, drawn by tools/gfx). The text's
strokes are the 40 % of its pixels that stand furthest in luminance from its surroundings; the
surroundings are a ring 2 to 4 pixels outside the text, so an outline round the letters counts as
part of the text, not as what it stands on. The ratio compares the medians of the two.
Lines of printed text are told apart as the separate clusters of changed pixels.

With --check the script exits 1 when a text is below 4.5:1."""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw
from scipy import ndimage

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fonts as font_tools           # noqa: E402
import pictures                      # noqa: E402
from layouts import LAYOUTS, REPO    # noqa: E402

FLOOR = 4.5
# Screens of kelvaro_layout_shots and the picture each is printed over.
SCREENS = {'menu': 'intro.jpg', 'question': 'intro.jpg', 'options': 'intro.jpg',
           'howtoplay-1': 'intro.jpg', 'howtoplay-2': 'intro.jpg', 'howtoplay-3': 'intro.jpg',
           'credits': 'intro.jpg', 'play-question': 'areyou.jpg', 'play': 'gra.jpg'}


def luminance(rgb):
    c = np.asarray(rgb, dtype=float) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin @ np.array([0.2126, 0.7152, 0.0722])


def ratio(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def text_contrast(img, mask):
    """Contrast of the text covering mask (bool array) in img (H x W x 3)."""
    lum = luminance(img)
    near = ndimage.binary_dilation(mask, iterations=1)
    ring = ndimage.binary_dilation(mask, iterations=4) & ~near
    ring &= ~ndimage.binary_dilation(mask, iterations=1)
    if not ring.any() or not mask.any():
        return None
    around = float(np.median(lum[ring]))
    # The text's pixels fall into two groups (fill and outline, or fill and soft edge), split
    # where the luminance histogram parts best (Otsu, on the ratio scale); the strokes are the
    # group that stands further from the surroundings.
    inside = np.log(lum[mask] + 0.05)
    best, cut = -1.0, None
    for t in np.unique(np.quantile(inside, np.linspace(0.05, 0.95, 37))):
        lo, hi = inside[inside <= t], inside[inside > t]
        if not len(lo) or not len(hi):
            continue
        between = len(lo) * len(hi) * (lo.mean() - hi.mean()) ** 2
        if between > best:
            best, cut = between, t
    groups = [inside] if cut is None else [inside[inside <= cut], inside[inside > cut]]
    ref = np.log(around + 0.05)
    strokes = max(groups, key=lambda g: abs(np.median(g) - ref))
    return ratio(float(np.exp(np.median(strokes)) - 0.05), around)


def rgb565(img):
    """What a 16-bit screen keeps of each channel: 5, 6 and 5 bits."""
    a = np.asarray(img, dtype=np.int32).copy()
    a[..., 0] &= 0xF8
    a[..., 1] &= 0xFC
    a[..., 2] &= 0xF8
    return a


# ------------------------------------------------------------------ screens printed by the game

def board_box(lay):
    if lay.h == 600:
        return (60, 60, 540, 540)
    return (0, 0, 240 * lay.s, 240 * lay.s)


def screen_lines(lay, shot_path, picture_path, screen):
    shot = np.asarray(Image.open(shot_path).convert('RGB'), dtype=np.int32)
    under = Image.open(picture_path).convert('RGB')
    back = np.zeros_like(shot)
    pic = np.asarray(under, dtype=np.int32)
    if screen == 'play' and lay.h == 320 * lay.s:
        back[240 * lay.s:, :] = pic[240 * lay.s:shot.shape[0], :shot.shape[1]]
    elif screen == 'play' and lay.w == 320 and lay.h == 240:
        back[:, 240:] = pic[:, 240:320]
    else:
        h, w = min(pic.shape[0], shot.shape[0]), min(pic.shape[1], shot.shape[1])
        back[:h, :w] = pic[:h, :w]
    changed = np.abs(rgb565(shot) - rgb565(back)).max(-1) > 40
    if screen == 'play':
        x0, y0, x1, y1 = board_box(lay)
        changed[y0:y1, x0:x1] = False
    # One cluster per printed line: join the letters of a line, not the lines.
    joined = ndimage.binary_dilation(changed, structure=np.ones((3, 9 * lay.s), bool))
    labels, count = ndimage.label(joined)
    out = []
    for k in range(1, count + 1):
        mask = changed & (labels == k)
        if mask.sum() < 12 * lay.s:
            continue
        ys, xs = np.nonzero(mask)
        c = text_contrast(shot.astype(np.uint8), mask)
        if c is not None:
            out.append(((int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())), c))
    return out


def measure_screens(shots):
    rows = []
    for lay in LAYOUTS:
        for screen, picture in SCREENS.items():
            path = os.path.join(shots, '%s-%s.png' % (lay.name, screen))
            if not os.path.exists(path):
                continue
            lines = screen_lines(lay, path, os.path.join(lay.path, picture), screen)
            if lines:
                box, worst = min(lines, key=lambda l: l[1])
                rows.append((lay.name, screen, len(lines), worst, box))
    return rows


# ------------------------------------------------------------------ texts drawn into pictures

class TextHook:
    """Records every text drawn with PIL while a picture is made, and can leave one out."""

    def __init__(self):
        self.original = ImageDraw.ImageDraw.text
        self.seen = []
        self.skip = None

    def __enter__(self):
        hook = self

        def text(draw, xy, text, *args, **kwargs):
            if text == hook.skip:
                return None
            if text.strip() and text not in hook.seen:
                hook.seen.append(text)
            return hook.original(draw, xy, text, *args, **kwargs)

        ImageDraw.ImageDraw.text = text
        return self

    def __exit__(self, *exc):
        ImageDraw.ImageDraw.text = self.original


def picture_makers(lay):
    made = {d.name: font_tools.build(d)[1] for d in font_tools.designs(lay.s) if d.name == 'verdana10'}
    made.update({'verdana12': font_tools.build(font_tools.designs(lay.s)[0])[1]})
    return {
        'loading.jpg': lambda: pictures.menu_backdrop(lay, loading=True),
        'gra.jpg': lambda: pictures.play_frame(lay, made),
        'level.jpg': lambda: pictures.level_title(lay),
        'bad.jpg': lambda: pictures.bad_screen(lay),
        'end1.jpg': lambda: pictures.end_picture(lay),
        'end3.jpg': lambda: pictures.end_banner(lay, 'Congratulations!'),
        'end4.jpg': lambda: pictures.end_banner(lay, 'Thanks for playing'),
    }


def measure_pictures():
    rows = []
    for lay in LAYOUTS:
        for name, make in picture_makers(lay).items():
            with TextHook() as hook:
                full = np.asarray(make().convert('RGB'), dtype=np.int32)
                # Single digits are the count cells' figures on the loose tiles that decorate
                # the pictures (white with a dark rim, like those on the board), not lines to read.
                texts = [t for t in hook.seen if not (len(t) == 1 and t.isdigit())]
                for t in texts:
                    hook.skip = t
                    without = np.asarray(make().convert('RGB'), dtype=np.int32)
                    hook.skip = None
                    mask = np.abs(full - without).max(-1) > 24
                    c = text_contrast(full.astype(np.uint8), mask)
                    if c is not None:
                        rows.append((lay.name, name, t.replace('\n', ' '), c))
    return rows


# ------------------------------------------------------------------ report

def report(screen_rows, picture_rows):
    out = ['Texts the game prints (the lowest line of each screen; every line is measured):\n',
           '| Set | Screen | Lines | Lowest ratio | Where (x0, y0, x1, y1) |', '|---|---|---|---|---|']
    for set_name, screen, n, worst, box in screen_rows:
        out.append('| %s | %s | %d | %.1f:1 | %s |' % (set_name, screen, n, worst, box))
    out += ['\nTexts drawn into the pictures:\n', '| Set | Picture | Text | Ratio |', '|---|---|---|---|']
    for set_name, pic, text, c in picture_rows:
        out.append('| %s | %s | %s | %.1f:1 |' % (set_name, pic, text, c))
    lows = [r[3] for r in screen_rows] + [r[3] for r in picture_rows]
    if lows:
        out.append('\nLowest of all: %.1f:1.\n' % min(lows))
    return '\n'.join(out) + '\n', (min(lows) if lows else None)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--shots', help='folder of kelvaro_layout_shots PNGs (rendered when missing)')
    ap.add_argument('--render', default=os.path.join(REPO, 'build', 'tests', 'kelvaro_layout_shots'))
    ap.add_argument('--check', action='store_true')
    args = ap.parse_args(argv)
    with tempfile.TemporaryDirectory() as tmp:
        shots = args.shots
        if not shots:
            shots = tmp
            env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
            subprocess.run([args.render, shots], check=True, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        screen_rows = measure_screens(shots)
    text, low = report(screen_rows, measure_pictures())
    sys.stdout.write(text)
    if args.check and (low is None or low < FLOOR):
        print('below %.1f:1' % FLOOR)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
