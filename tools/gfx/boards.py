"""The eight level groups: board backgrounds ("1.jpg" .. "8.jpg") and tile sheets ("klocki*.jpg").

Tile frames, in sheet order: 0..8 count cells 1..9, 9..12 arrows right, up, left, down, 13 start,
14 goal, 15..17 the first ends of teleport pairs 1..3, 18..20 their second ends.
"""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import paint
from paint import INK, mix, shade

FRAMES = 21
SHEET_COLUMNS = 7

# Per group: board mood (background colours and motif) and tile colours.
THEMES = [
    dict(name='Meadow', bg=((34, 62, 40), (20, 40, 28)), motif='blots', slot=(18, 34, 22),
         count=(232, 124, 16), arrow=(16, 136, 248), grout=(24, 30, 20)),
    dict(name='Lagoon', bg=((22, 52, 92), (12, 30, 60)), motif='waves', slot=(10, 28, 54),
         count=(192, 160, 72), arrow=(200, 104, 112), grout=(14, 22, 36)),
    dict(name='Dunes', bg=((92, 64, 36), (58, 38, 22)), motif='dunes', slot=(52, 34, 20),
         count=(40, 168, 120), arrow=(224, 80, 168), grout=(36, 24, 16)),
    dict(name='Dusk', bg=((58, 32, 84), (30, 16, 52)), motif='stars', slot=(28, 14, 44),
         count=(240, 80, 128), arrow=(48, 168, 152), grout=(26, 14, 36)),
    dict(name='Ember', bg=((60, 22, 18), (28, 12, 12)), motif='cracks', slot=(30, 12, 10),
         count=(216, 140, 56), arrow=(8, 144, 248), grout=(24, 12, 10)),
    dict(name='Glacier', bg=((40, 84, 110), (20, 46, 70)), motif='facets', slot=(18, 40, 60),
         count=(88, 152, 248), arrow=(216, 112, 48), grout=(16, 30, 44)),
    dict(name='Grove', bg=((24, 52, 36), (10, 28, 20)), motif='leaves', slot=(10, 28, 18),
         count=(184, 112, 88), arrow=(200, 160, 64), grout=(14, 22, 14)),
    dict(name='Starlight', bg=((20, 22, 56), (8, 8, 28)), motif='night', slot=(8, 8, 30),
         count=(208, 144, 48), arrow=(160, 136, 240), grout=(12, 12, 28)),
]

PAIR_COLOURS = [(64, 248, 248), (184, 24, 32), (112, 32, 200)]
START_COLOUR = (184, 232, 168)
GOAL_COLOUR = (240, 240, 24)


def _face(d, ss, size, colour, grout, inset=1.0):
    """Bevelled rounded face filling the tile square; returns the face box."""
    n = size * ss
    d.rectangle((0, 0, n, n), fill=grout)
    m = inset * ss
    r = n * 0.16
    d.rounded_rectangle((m, m, n - m - 1, n - m - 1), r, fill=shade(colour, 0.55))
    b = n * 0.07
    d.rounded_rectangle((m, m, n - m - 1 - b * 0.6, n - m - 1 - b * 0.6), r, fill=shade(colour, 1.35))
    d.rounded_rectangle((m + b * 0.6, m + b * 0.6, n - m - 1 - b * 0.6, n - m - 1 - b * 0.6), r * 0.8,
                        fill=colour)
    return (m + b, m + b, n - m - b, n - m - b)


def _gloss(img, ss, size):
    """A faint light sheen over the upper half of a tile."""
    n = size * ss
    g = paint.ramp((n, n), [(0, (255, 255, 255)), (0.5, (255, 255, 255))])
    a = paint.ramp((n, n), [(0, (60, 60, 60)), (0.55, (0, 0, 0)), (1, (0, 0, 0))]).convert('L')
    layer = g.convert('RGBA')
    layer.putalpha(a)
    img.alpha_composite(layer)


def _digit(img, ss, size, n):
    f = paint.font(paint.BOLD, size * ss * 0.78)
    lay = paint.lettering(str(n), f, (255, 255, 255), (226, 232, 246), INK, stroke=max(2, int(size * ss * 0.07)))
    paint.paste_centered(img, lay, size * ss / 2, size * ss / 2 + size * ss * 0.01)


def _arrow(img, ss, size, direction):
    n = size * ss
    c = n / 2
    L = n * 0.34   # half length
    T = n * 0.17   # half shaft thickness
    H = n * 0.30   # half head width
    hl = n * 0.26  # head length
    pts = [(-L, -T), (L - hl, -T), (L - hl, -H), (L, 0), (L - hl, H), (L - hl, T), (-L, T)]
    ang = {0: 0, 1: -90, 2: 180, 3: 90}[direction]
    a = math.radians(ang)
    rot = [(c + x * math.cos(a) - y * math.sin(a), c + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    d = ImageDraw.Draw(img)
    w = max(2, int(n * 0.06))
    sh = [(x + w * 0.6, y + w * 0.6) for x, y in rot]
    d.polygon(sh, fill=(0, 0, 0, 90))
    d.polygon(rot, fill=(255, 255, 255), outline=INK, width=w)


def _start(img, ss, size):
    n = size * ss
    d = ImageDraw.Draw(img)
    w = max(2, int(n * 0.06))
    # A small house: the marker's home cell.
    c = n / 2
    body = (c - n * 0.22, c - n * 0.02, c + n * 0.22, c + n * 0.28)
    roof = [(c - n * 0.32, c + n * 0.01), (c, c - n * 0.30), (c + n * 0.32, c + n * 0.01)]
    d.polygon(roof, fill=(255, 255, 255), outline=INK, width=w)
    d.rectangle(body, fill=(255, 255, 255), outline=INK, width=w)
    d.rectangle((c - n * 0.07, c + n * 0.08, c + n * 0.07, c + n * 0.28), fill=shade(START_COLOUR, 0.6),
                outline=INK, width=max(1, w // 2))


def _goal(img, ss, size):
    n = size * ss
    d = ImageDraw.Draw(img)
    # Chequered inner square, then a star on top: the finish.
    m = n * 0.16
    q = (n - 2 * m) / 4
    for i in range(4):
        for j in range(4):
            col = shade(GOAL_COLOUR, 1.45) if (i + j) % 2 == 0 else GOAL_COLOUR
            d.rectangle((m + i * q, m + j * q, m + (i + 1) * q, m + (j + 1) * q), fill=col)
    d.rectangle((m, m, n - m, n - m), outline=INK, width=max(2, int(n * 0.04)))
    c = n / 2
    pts = []
    for k in range(10):
        r = n * (0.30 if k % 2 == 0 else 0.13)
        a = math.radians(-90 + k * 36)
        pts.append((c + r * math.cos(a), c + n * 0.02 + r * math.sin(a)))
    d.polygon(pts, fill=(255, 255, 255), outline=INK, width=max(2, int(n * 0.05)))


# Each teleport pair has a shape of its own, so that the pairs differ by more than colour:
# pair 1 a circle, pair 2 a diamond, pair 3 a triangle. The entry is the shape filled, the exit
# the same shape hollow.
PAIR_SHAPES = ['circle', 'diamond', 'triangle']


def _shape_points(kind, c, r):
    if kind == 'diamond':
        return [(c, c - r * 1.12), (c + r * 1.12, c), (c, c + r * 1.12), (c - r * 1.12, c)]
    if kind == 'triangle':
        # Its centre of area sits on the tile's centre.
        return [(c, c - r * 1.15), (c + r * 1.15, c + r * 0.82), (c - r * 1.15, c + r * 0.82)]
    return None


def _draw_shape(d, kind, c, r, fill, outline, width):
    pts = _shape_points(kind, c, r)
    if pts is None:
        d.ellipse((c - r, c - r, c + r, c + r), fill=fill, outline=outline, width=width)
    else:
        d.polygon(pts, fill=fill, outline=outline, width=width)


def _teleport(img, ss, size, pair, second):
    n = size * ss
    c = n / 2
    d = ImageDraw.Draw(img)
    w = max(2, int(n * 0.06))
    kind = PAIR_SHAPES[pair]
    R = n * 0.30
    # A dark halo behind the shape keeps it apart from the coloured face.
    _draw_shape(d, kind, c, R + w * 1.2, shade(PAIR_COLOURS[pair], 0.55), None, 0)
    if not second:
        # The entry: the shape filled.
        _draw_shape(d, kind, c, R, (255, 255, 255), INK, w)
    else:
        # The exit: the shape hollow, a dark hole inside a thick rim.
        _draw_shape(d, kind, c, R, (255, 255, 255), INK, w)
        _draw_shape(d, kind, c, R * 0.52, (22, 16, 34), INK, w)


def tile(frame, theme, size, ss=4):
    """One tile frame as an RGB picture size x size."""
    big = Image.new('RGBA', (size * ss, size * ss), (0, 0, 0, 255))
    d = ImageDraw.Draw(big)
    grout = theme['grout']
    if frame <= 8:
        n = frame + 1
        # One colour for every count: the digit tells them apart, and a colour of their own
        # keeps them apart from the other kinds for colour-blind players too.
        _face(d, ss, size, theme['count'], grout)
        _gloss(big, ss, size)
        _digit(big, ss, size, n)
    elif frame <= 12:
        _face(d, ss, size, theme['arrow'], grout)
        _gloss(big, ss, size)
        _arrow(big, ss, size, frame - 9)
    elif frame == 13:
        _face(d, ss, size, START_COLOUR, grout)
        _gloss(big, ss, size)
        _start(big, ss, size)
    elif frame == 14:
        _face(d, ss, size, GOAL_COLOUR, grout)
        _goal(big, ss, size)
    else:
        pair = (frame - 15) % 3
        second = frame >= 18
        _face(d, ss, size, PAIR_COLOURS[pair], grout)
        _gloss(big, ss, size)
        _teleport(big, ss, size, pair, second)
    return big.resize((size, size), Image.LANCZOS).convert('RGB')


def tile_sheet(theme, s):
    size = 24 * s
    rows = (FRAMES + SHEET_COLUMNS - 1) // SHEET_COLUMNS
    sheet = Image.new('RGB', (size * SHEET_COLUMNS, size * rows), theme['grout'])
    for f in range(FRAMES):
        sheet.paste(tile(f, theme, size), ((f % SHEET_COLUMNS) * size, (f // SHEET_COLUMNS) * size))
    return sheet


def _motif(base, theme, group, s):
    w, h = base.size
    rnd = random.Random(1000 + group)
    img = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    top, bot = theme['bg']
    light = shade(top, 1.35)
    kind = theme['motif']
    if kind in ('blots', 'leaves'):
        for _ in range(40 if kind == 'blots' else 70):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            r = rnd.uniform(3, 10) * s
            if kind == 'leaves':
                a = rnd.uniform(0, math.pi)
                pts = [(x + math.cos(a) * r * 1.4, y + math.sin(a) * r * 1.4),
                       (x + math.cos(a + 1.57) * r * 0.5, y + math.sin(a + 1.57) * r * 0.5),
                       (x - math.cos(a) * r * 1.4, y - math.sin(a) * r * 1.4),
                       (x - math.cos(a + 1.57) * r * 0.5, y - math.sin(a + 1.57) * r * 0.5)]
                d.polygon(pts, fill=light + (rnd.randint(14, 30),))
            else:
                d.ellipse((x - r, y - r, x + r, y + r), fill=light + (rnd.randint(10, 24),))
    elif kind == 'waves':
        for k in range(22):
            y0 = k * h / 20
            pts = [(x, y0 + math.sin(x / (14 * s) + k) * 3 * s) for x in range(0, w + 1, 2)]
            d.line(pts, fill=light + (26,), width=max(1, s))
    elif kind == 'dunes':
        for k in range(12):
            y0 = k * h / 10
            pts = [(x, y0 + math.sin(x / (40 * s) + k * 0.7) * 8 * s) for x in range(0, w + 1, 2)]
            d.line(pts, fill=light + (30,), width=2 * s)
    elif kind == 'cracks':
        for _ in range(14):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            pts = [(x, y)]
            for _ in range(8):
                x += rnd.uniform(-12, 12) * s
                y += rnd.uniform(-12, 12) * s
                pts.append((x, y))
            d.line(pts, fill=(255, 110, 40, 40), width=max(1, s))
    elif kind == 'facets':
        for _ in range(30):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            r = rnd.uniform(10, 30) * s
            pts = [(x + rnd.uniform(-r, r), y + rnd.uniform(-r, r)) for _ in range(3)]
            d.polygon(pts, fill=(220, 240, 255, rnd.randint(8, 20)))
    if kind in ('stars', 'night'):
        paint.stars(img, 90 if kind == 'night' else 50, 2000 + group, maxr=0.9 * s,
                    colours=((255, 255, 255), (255, 230, 170), (190, 210, 255)))
    base.alpha_composite(img)


def background(group, s):
    """Board background of group 1..8: 240*s square, calm, with the 10x10 cell slots faintly shown."""
    theme = THEMES[group - 1]
    size = 240 * s
    top, bot = theme['bg']
    img = paint.ramp((size, size), [(0, top), (1, bot)]).convert('RGBA')
    n = paint.noise((size, size), 6, 500 + group)
    img.alpha_composite(paint.tint(n.point(lambda v: v // 5), shade(top, 1.5)))
    img.alpha_composite(paint.tint(n.point(lambda v: (255 - v) // 5), shade(bot, 0.5)))
    _motif(img, theme, group, s)
    # Cell slots: a soft recessed square under every cell position.
    cell = 24 * s
    slots = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(slots)
    for cy in range(10):
        for cx in range(10):
            x0, y0 = cx * cell + 2 * s, cy * cell + 2 * s
            x1, y1 = x0 + cell - 4 * s - 1, y0 + cell - 4 * s - 1
            d.rounded_rectangle((x0, y0, x1, y1), 3 * s, fill=theme['slot'] + (70,))
            d.line((x0 + 2 * s, y1, x1 - 2 * s, y1), fill=(255, 255, 255, 18), width=s)
    img.alpha_composite(slots)
    paint.vignette(img, 0.45)
    return img.convert('RGB')
