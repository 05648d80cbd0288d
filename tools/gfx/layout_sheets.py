#!/usr/bin/python3
"""Pages of the game's real screens, one per media set: the PNGs that kelvaro_layout_shots renders
through the game itself, laid out four to a row at their own size (at most 400 pixels wide).

    build/tests/kelvaro_layout_shots /tmp/shots
    /usr/bin/python3 tools/gfx/layout_sheets.py /tmp/shots [docs/screens-layouts]"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import paint                        # noqa: E402
from layouts import LAYOUTS, REPO   # noqa: E402

SCREENS = ['menu', 'question', 'options', 'howtoplay-1', 'howtoplay-2', 'howtoplay-3', 'credits',
           'play', 'play-question']


def sheet(shots, name):
    found = [(s, os.path.join(shots, '%s-%s.png' % (name, s))) for s in SCREENS]
    found = [(s, p) for s, p in found if os.path.exists(p)]
    if not found:
        return None
    pics = [(s, Image.open(p).convert('RGB')) for s, p in found]
    w, h = pics[0][1].size
    f = min(1.0, 400 / w)
    tw, th = int(w * f), int(h * f)
    cols, label = 4, 16
    rows = (len(pics) + cols - 1) // cols
    page = Image.new('RGB', (cols * (tw + 8) + 8, rows * (th + label + 8) + 8), (255, 255, 255))
    d = ImageDraw.Draw(page)
    small = paint.font(paint.SANS, 11)
    for i, (s, img) in enumerate(pics):
        x, y = 8 + (i % cols) * (tw + 8), 8 + (i // cols) * (th + label + 8)
        page.paste(img.resize((tw, th), Image.LANCZOS) if f < 1 else img, (x, y))
        d.text((x, y + th + 2), '%s, %s (%dx%d)' % (name, s, w, h), font=small, fill=(40, 40, 40))
    return page


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    out = argv[2] if len(argv) > 2 else os.path.join(REPO, 'docs', 'screens-layouts')
    os.makedirs(out, exist_ok=True)
    for lay in LAYOUTS:
        page = sheet(argv[1], lay.name)
        if page is None:
            continue
        path = os.path.join(out, '%s.png' % lay.name)
        page.quantize(256, method=Image.Quantize.MEDIANCUT).save(path, optimize=True)
        print('wrote', os.path.relpath(path, REPO))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
