#!/usr/bin/python3
"""Mock screens of each media set: the pictures with the game's texts printed over them in the
places the screens print them, using the generated fonts. For checking that text stays readable.
Writes docs/screens-art/<set>.png, one page of mock screens per set. Usage: mockups.py [set name ...]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image   # noqa: E402

import game_texts                     # noqa: E402
from font_metrics import BitmapFont   # noqa: E402
from layouts import LAYOUTS, REPO     # noqa: E402

OUT = os.path.join(REPO, 'docs', 'screens-art')

# The game's own texts, read from its sources (tools/gfx/game_texts.py).
PAGE1 = game_texts.string('howtoplay.cpp', 'help_text_1')
KEYS = dict(enumerate(game_texts.table('howtoplay.cpp', 'key_texts'), 1))
MENU = game_texts.table('menu.cpp', 'item_texts')
NEW_GAME_QUESTION = game_texts.table('menu.cpp', 'question_lines')
CREDITS = game_texts.table('credits.cpp', 'credits_lines')


def rules_place(lay):
    """First line, bounds and line step of the rules pages, as the how-to-play screen has them."""
    s, H = lay.s, lay.h
    if H == 600:
        return 40 * s, 80 * s, 310 * s, 12 * s
    if H == 272:
        return 40 * s, 112 * s, 368 * s, 16 * s
    if H == 320 * s:
        return 24 * s, 20 * s, 220 * s, 12 * s
    return 4 * s, 30 * s, 180 * s, 12 * s


# A sample board: count cells, arrows, teleports, start and goal (cell codes, row by row).
BOARD = [
    '0 0 0 0 0 0 0 0 0 0', '0 14 2 3 10 1 1 13 0 0', '0 0 0 0 0 0 0 1 0 0', '0 16 5 9 0 0 0 4 0 0',
    '0 0 0 1 0 17 6 7 0 0', '0 19 2 11 0 0 0 1 0 0', '0 0 0 0 0 20 8 12 0 0', '0 0 18 1 1 21 0 0 0 0',
    '0 0 0 0 0 0 0 15 0 0', '0 0 0 0 0 0 0 0 0 0']


def load(path):
    img = Image.open(path)
    img.load()
    return img.convert('RGB')


def paragraph(f, canvas, text, x, y, step, mode, a, b):
    """Line breaking as the game does it: double spaces force a break, full lines break at a space."""
    W = canvas.size[0]
    avail = (b if b else W) - a
    n = len(text)
    p = 0
    while p < n:
        i = p
        acc = 0
        cut = None
        line_mode = mode
        while True:
            c = text[i]
            if c == ' ' and i + 1 < n and text[i + 1] == ' ':
                i += 2
                line_mode = 0 if mode == 3 else mode
                cut = n if i == n else (i if text[i] == ' ' else next((j for j in range(i - 1, 0, -1) if text[j] == ' '), 0))
                break
            acc += f.space if c == ' ' else f.rects[f.index[ord(c)]][2] + 1
            if acc > avail:
                line_mode = mode
                cut = 0 if i == 0 else (i if text[i] == ' ' else next((j for j in range(i - 1, 0, -1) if text[j] == ' '), 0))
                break
            i += 1
            if i == n:
                cut = n
                break
        line = text[p:cut] if cut > p else ''
        if line_mode == 3:
            w = f.width(line)
            spaces = line.count(' ')
            if w * 1.6 < avail or spaces == 0:
                f.draw(canvas, a or x, y, line)
            else:
                extra = (avail - w) / spaces
                xx = a
                accf = 0.0
                for word_i, word in enumerate(line.split(' ')):
                    f.draw(canvas, xx, y, word)
                    xx += f.width(word)
                    e = int(extra)
                    accf += extra - e
                    xx += e + f.space + int(accf)
                    if accf >= 1:
                        accf -= 1
        else:
            f.draw(canvas, x, y, line, align=line_mode, a=a, b=b)
        p = n + 1 if i >= n else cut + 1
        y += step


def underline(canvas, x, y, width, step, s):
    """The bar the game draws under a chosen item (src/screens/screen_common.cpp)."""
    from PIL import ImageDraw
    d = ImageDraw.Draw(canvas)
    bottom = y + step
    d.rectangle((x - s, bottom - 4 * s, x + width - 1 + s - 1, bottom - 1), fill=(14, 10, 24))
    d.rectangle((x, bottom - 3 * s, x + width - 2, bottom - 3 * s + 2 * s - 1), fill=(255, 206, 80))


def mock_set(lay):
    m = lay.path
    s, W, H = lay.s, lay.w, lay.h
    pic = lambda n: load(os.path.join(m, n))   # noqa: E731
    f12 = BitmapFont(os.path.join(m, 'verdana12.bmp'), os.path.join(m, 'verdana12.txt'), 5 * s, 19 * s)
    f10 = BitmapFont(os.path.join(m, 'verdana10.bmp'), os.path.join(m, 'verdana10.txt'), 4 * s, 16 * s)
    f7 = BitmapFont(os.path.join(m, 'verdana7.bmp'), os.path.join(m, 'verdana7.txt'), 3 * s, 11 * s)
    f80 = BitmapFont(os.path.join(m, 'bravo80.bmp'), os.path.join(m, 'bravo80.txt'), 5 * s, 0)
    wide = H in (600, 272)
    shots = {}

    c = pic('intro.jpg')
    for k, t in enumerate(MENU):
        x, w = f12.draw(c, lay.menu_x, (20 + 30 * k) * s, t, 1 if k == 1 else 0)
        if k == 1:
            underline(c, x, (20 + 30 * k) * s, w, f12.step, s)
    shots['menu'] = c

    c = pic('intro.jpg')
    for k, t in enumerate(NEW_GAME_QUESTION):
        f12.draw(c, 0, (30 + 22 * k) * s, t, 0, 1)
    underline(c, *f12.draw(c, lay.yes_x, 96 * s, 'YES', 1)[:1], 96 * s, f12.width('YES'), f12.step, s)
    f12.draw(c, lay.yes_x + 64 * s, 96 * s, 'NO', 0)
    shots['newgame'] = c

    c = pic('intro.jpg')
    lx = (80 if wide else 36) * s
    f10.draw(c, 168 * s if H == 600 else (180 * s if H == 272 else 130 * s), 70 * s, 'YES')
    for k, t in enumerate(['Music Vol:', 'Sfx Vol:', 'FullScreen:' if H == 600 else 'Fade effects']):
        x, w = f10.draw(c, lx, (30 + 20 * k) * s, t, 1 if k == 0 else 0)
        if k == 0:
            underline(c, x, (30 + 20 * k) * s, w, f10.step, s)
    for k, v in enumerate(('5', '8')):
        f10.draw(c, lx + 72 * s, (30 + 20 * k) * s, '<', 1 if k == 0 else 0)
        f10.draw(c, lx + 94 * s, (30 + 20 * k) * s, v, 1 if k == 0 else 0)
        f10.draw(c, lx + 112 * s, (30 + 20 * k) * s, '>', 1 if k == 0 else 0)
    f12.draw(c, lx, 170 * s, 'Exit')
    shots['options'] = c

    c = pic('intro.jpg')
    top, a, b, step = rules_place(lay)
    paragraph(f7, c, PAGE1, a, top, step, 3, a, b)
    f7.draw(c, 0, 180 * s, 'Click on the screen or press any', 0, 1)
    f7.draw(c, 0, 192 * s, 'button key to continue', 0, 1)
    shots['howto1'] = c

    c = pic('intro.jpg')
    x3, top3 = ((80 if wide else 30) * s, (40 if wide else 4) * s) if H != 320 * s else (20 * s, 24 * s)
    paragraph(f7, c, KEYS.get(lay.profile, ''), x3, top3, 12 * s, 0, 0, 0)
    f7.draw(c, 0, 180 * s, 'Click on the screen or press any', 0, 1)
    f7.draw(c, 0, 192 * s, 'button key to continue', 0, 1)
    shots['howto3'] = c

    c = pic('intro.jpg')
    for k, t in enumerate(CREDITS):
        f12.draw(c, (80 if wide else 36) * s, (20 + 22 * k) * s, t)
    shots['credits'] = c

    c = pic('level.jpg')
    f80.draw(c, 0, 120 * s, '37', 0, 1)
    shots['level'] = c

    # The play screen: backdrop strip, board background, cells, marker, sound text.
    c = Image.new('RGB', (W, H), (0, 0, 0))
    gra = pic('gra.jpg')
    ox, oy = lay.board_origin
    if H == 600 or (H == 272 and W == 480):
        c.paste(gra, (0, 0))
    elif W == 320 and H == 240:
        c.paste(gra.crop((240 * s, 0, 320 * s, 240 * s)), (240 * s, 0))
    elif H == 320 * s:
        c.paste(gra.crop((0, 240 * s, 240 * s, 320 * s)), (0, 240 * s))
    c.paste(pic('3.jpg'), (ox, oy))
    cells = pic('klocki3.jpg')
    cs = 24 * s
    cols = cells.size[0] // cs
    for y, row in enumerate(BOARD):
        for x, v in enumerate(int(t) for t in row.split()):
            if v:
                fr = v - 1
                c.paste(cells.crop(((fr % cols) * cs, (fr // cols) * cs, (fr % cols + 1) * cs, (fr // cols + 1) * cs)),
                        (ox + x * cs, oy + y * cs))
    mk = Image.open(os.path.join(m, 'ja.bmp'))
    key = mk.getpixel((0, 0))
    mask = Image.new('L', mk.size)
    mask.putdata([0 if i == key else 255 for i in mk.getdata()])
    fr = 11
    mrgb = mk.convert('RGB')
    c.paste(mrgb.crop(((fr % 5) * cs, (fr // 5) * cs, (fr % 5 + 1) * cs, (fr // 5 + 1) * cs)), (ox + 1 * cs, oy + 2 * cs),
            mask.crop(((fr % 5) * cs, (fr // 5) * cs, (fr % 5 + 1) * cs, (fr // 5 + 1) * cs)))
    if lay.profile in (1, 4):
        if H == 600:
            f10.draw(c, 310 * s, 70 * s, 'Sound Off', 0)
        elif H == 240 * s:
            f10.draw(c, 0, 225 * s, 'Sound On', 1, 2)
        else:
            f10.draw(c, 0, 305 * s, 'Sound On', 0, 2)
    if lay.profile == 1:
        f7.draw(c, s, s, '_', 1, 2, 10, 228 * s)
        f7.draw(c, s, s, 'X', 1, 2)
    shots['play'] = c

    c = pic('areyou.jpg')
    for k, t in enumerate(['Save & Quit', 'ARE YOU SURE???', ' ', '/', ' ']):
        f12.draw(c, 0, (80 + 22 * k) * s, t, 0, 1)
    underline(c, *f12.draw(c, lay.yes_x, 146 * s, 'YES', 1)[:1], 146 * s, f12.width('YES'), f12.step, s)
    f12.draw(c, lay.yes_x + 64 * s, 146 * s, 'NO', 0)
    shots['question'] = c

    shots['bad'] = pic('bad.jpg')
    for name, banner in (('endB', 'end3.jpg'), ('endC', 'end4.jpg')):
        c = pic('end1.jpg')
        orn = pic('end2.jpg')
        c.paste(orn, (0, 0))
        c.paste(orn, (lay.end_right, 0))
        c.paste(pic(banner), (0, 0))
        shots[name] = c
    # One page per set: every mock screen at up to 400 pixels wide, four to a row.
    f = min(1.0, 400 / W)
    tw, th = int(W * f), int(H * f)
    cols = 4
    rows = (len(shots) + cols - 1) // cols
    page = Image.new('RGB', (cols * (tw + 6) + 6, rows * (th + 6) + 6), (255, 255, 255))
    for i, img in enumerate(shots.values()):
        page.paste(img.resize((tw, th), Image.LANCZOS) if f < 1 else img,
                   (6 + (i % cols) * (tw + 6), 6 + (i // cols) * (th + 6)))
    os.makedirs(OUT, exist_ok=True)
    page.quantize(256, method=Image.Quantize.MEDIANCUT).save(os.path.join(OUT, '%s.png' % lay.name), optimize=True)
    return shots


def main(argv):
    for lay in LAYOUTS:
        if len(argv) > 1 and lay.name not in argv[1:]:
            continue
        mock_set(lay)


if __name__ == '__main__':
    main(sys.argv)
