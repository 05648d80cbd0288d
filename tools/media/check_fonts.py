#!/usr/bin/python3
"""Checks every font of every media set the way the game reads it: the metrics parse byte for
byte, every character the game prints has a glyph, every glyph lies inside the picture in both
style rows, and the picture is an 8-bit palette picture with its key in the top-left pixel."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gfx'))
from PIL import Image   # noqa: E402

from font_metrics import read_metrics   # noqa: E402
from layouts import LAYOUTS             # noqa: E402

PRINTABLE = [chr(c) for c in range(33, 127)]
# name: (style step in units of scale, characters that must have a glyph)
FONTS = {'verdana12': (19, PRINTABLE), 'verdana10': (16, PRINTABLE), 'verdana7': (11, PRINTABLE),
         'bravo80': (0, list('0123456789'))}


def check_font(folder, name, s):
    step_units, needed = FONTS[name]
    step = step_units * s
    with open(os.path.join(folder, name + '.txt'), 'rb') as f:
        index, rects, _, chars = read_metrics(f.read())
    pic = Image.open(os.path.join(folder, name + '.bmp'))
    problems = []
    if pic.mode != 'P':
        problems.append('picture is %s, not 8-bit palette' % pic.mode)
    w, h = pic.size
    key = pic.getpixel((0, 0))
    for ch in needed:
        g = index[ord(ch)]
        x, y, gw, gh = rects[g]
        if ord(ch) not in chars:
            problems.append('no glyph for %r' % ch)
            continue
        rows = 2 if step else 1
        if x < 0 or y < 0 or gw <= 0 or gh <= 0 or x + gw > w or y + gh + step * (rows - 1) > h:
            problems.append('glyph %r (%d %d %d %d) outside the %dx%d picture' % (ch, x, y, gw, gh, w, h))
        if step and gh > step:
            problems.append('glyph %r is %d high, more than the style step %d' % (ch, gh, step))
        if ch != ' ':
            box = pic.crop((x, y, x + gw, y + gh))
            if all(p == key for p in box.getdata()):
                problems.append('glyph %r is empty' % ch)
    return problems


def main():
    bad = 0
    for lay in LAYOUTS:
        for name in FONTS:
            problems = check_font(lay.path, name, lay.s)
            for p in problems:
                print('%s/%s: %s' % (lay.folder, name, p))
            bad += len(problems)
    print('fonts checked: %s' % ('all good' if not bad else '%d problems' % bad))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
