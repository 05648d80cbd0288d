"""The player's marker ("ja.bmp", 20 walking frames) and the particle sparkles ("particle.bmp").
Both are colour-keyed 8-bit pictures: palette index 0 is the key and fills the top-left pixel."""
import math

from PIL import Image, ImageDraw

import paint
from keyed import KEY_RGB, rgba_to_keyed
from paint import INK

BODY = (250, 250, 255)
BODY_SHADE = (196, 206, 232)
CAP = (226, 54, 62)
CAP_DARK = (150, 26, 40)
FOOT = (60, 46, 80)
EYE = (20, 16, 30)

# One walking cycle of five frames: (body bob, front foot offset, back foot offset) in 1/24 cell.
CYCLE = [(0.0, 0.0, 0.0), (-1.0, 3.2, -3.2), (0.0, 0.0, 0.0), (-1.0, -3.2, 3.2), (-0.4, 1.4, -1.4)]


def _marker_frame(direction, step, size, ss=4):
    """direction: 0 right, 1 left, 2 down, 3 up. Drawn facing right/down/up; left mirrors right."""
    n = size * ss
    u = n / 24.0
    img = Image.new('RGBA', (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    bob, fa, fb = CYCLE[step]
    cx, cy = 12 * u, (10.6 + bob) * u
    R = 7.3 * u
    ow = 1.3 * u
    face = 'side' if direction in (0, 1) else ('front' if direction == 2 else 'back')
    # Feet first, behind the body.
    if face == 'side':
        feet = [(12 + fa - 2.4, 20.2), (12 + fb + 2.4, 20.2)]
    else:
        feet = [(8.4, 20.0 + fa * 0.5), (15.6, 20.0 + fb * 0.5)]
    for fx, fy in feet:
        d.ellipse(((fx - 2.6) * u - ow, (fy - 1.7) * u - ow, (fx + 2.6) * u + ow, (fy + 1.7) * u + ow), fill=INK)
        d.ellipse(((fx - 2.6) * u, (fy - 1.7) * u, (fx + 2.6) * u, (fy + 1.7) * u), fill=FOOT)
    # Body: a round blob with a dark rim and a cool shade low on the right.
    d.ellipse((cx - R - ow, cy - R - ow, cx + R + ow, cy + R + ow), fill=INK)
    d.ellipse((cx - R, cy - R, cx + R, cy + R), fill=BODY_SHADE)
    d.ellipse((cx - R * 0.95, cy - R, cx + R * 0.8, cy + R * 0.82), fill=BODY)
    # Cap: a red dome on top, with the peak toward the walking side.
    cap_box = (cx - R * 0.92, cy - R * 1.08, cx + R * 0.92, cy + R * 0.55)
    d.chord(cap_box, 180, 360, fill=CAP, outline=INK, width=int(ow))
    d.line((cap_box[0] + ow, cy - R * 0.27, cap_box[2] - ow, cy - R * 0.27), fill=CAP_DARK, width=int(ow))
    if face == 'side':
        d.polygon([(cx + R * 0.5, cy - R * 0.32), (cx + R * 1.45, cy - R * 0.2), (cx + R * 0.5, cy - R * 0.08)],
                  fill=CAP_DARK, outline=INK)
        ex = cx + R * 0.5
        d.ellipse((ex - 1.4 * u, cy - 0.2 * u, ex + 1.4 * u, cy + 3.2 * u), fill=EYE)
        d.ellipse((ex - 0.1 * u, cy + 0.3 * u, ex + 0.9 * u, cy + 1.3 * u), fill=(255, 255, 255))
        # A cheek and a little arm swinging against the feet.
        d.ellipse((cx + R * 0.02, cy + R * 0.42, cx + R * 0.42, cy + R * 0.66), fill=(255, 170, 180))
    elif face == 'front':
        d.polygon([(cx - R * 0.55, cy - R * 0.28), (cx + R * 0.55, cy - R * 0.28), (cx, cy - R * 0.02)],
                  fill=CAP_DARK)
        for ex in (cx - 2.6 * u, cx + 2.6 * u):
            d.ellipse((ex - 1.3 * u, cy - 0.2 * u, ex + 1.3 * u, cy + 3.0 * u), fill=EYE)
            d.ellipse((ex - 0.1 * u, cy + 0.3 * u, ex + 0.8 * u, cy + 1.2 * u), fill=(255, 255, 255))
        d.arc((cx - 1.6 * u, cy + 2.6 * u, cx + 1.6 * u, cy + 4.8 * u), 20, 160, fill=INK, width=int(ow * 0.8))
    else:
        # Seen from behind: a pom-pom on the cap and a small backpack.
        d.ellipse((cx - 1.8 * u, cy - R * 1.05 - 1.8 * u, cx + 1.8 * u, cy - R * 1.05 + 1.8 * u), fill=(255, 230, 120),
                  outline=INK, width=int(ow * 0.8))
        d.rounded_rectangle((cx - 3.6 * u, cy + 0.8 * u, cx + 3.6 * u, cy + 5.8 * u), 1.4 * u,
                            fill=(110, 150, 220), outline=INK, width=int(ow * 0.8))
    img = img.resize((size, size), Image.LANCZOS)
    if direction == 1:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img


def marker_sheet(s):
    """5 columns (walking steps) x 4 rows (right, left, down, up), frames 24*s square."""
    size = 24 * s
    sheet = Image.new('RGBA', (size * 5, size * 4), (0, 0, 0, 0))
    for row in range(4):
        for step in range(5):
            sheet.alpha_composite(_marker_frame(row, step, size), (step * size, row * size))
    return rgba_to_keyed(sheet, colours=64, alpha_cut=110)


# Sparkles, drawn on a 5 x 5 grid: letters pick colours, dots are transparent.
SPARKS = [
    ['..w..', '.wyw.', 'wyWyw', '.wyw.', '..w..'],
    ['y...y', '.yoy.', '..W..', '.yoy.', 'y...y'],
    ['.....', '.ccc.', '.cWc.', '.ccc.', '.....'],
    ['..p..', '.ppp.', 'ppWpp', '.ppp.', '..p..'],
    ['..o..', '..y..', 'oyWyo', '..y..', '..o..'],
    ['.....', '..w..', '.wWw.', '..w..', '.....'],
]
SPARK_COLOURS = {'w': (220, 236, 255), 'W': (255, 255, 255), 'y': (255, 220, 80), 'o': (255, 150, 40),
                 'c': (90, 220, 255), 'p': (255, 120, 220)}


def particle_sheet(s):
    size = 5 * s
    img = Image.new('P', (size * 6, size), 0)
    names = list(SPARK_COLOURS)
    pal = list(KEY_RGB)
    for k in names:
        pal += list(SPARK_COLOURS[k])
    pal += [0] * (768 - len(pal))
    img.putpalette(pal)
    px = img.load()
    for f, rows in enumerate(SPARKS):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == '.':
                    continue
                for dy in range(s):
                    for dx in range(s):
                        px[f * size + x * s + dx, y * s + dy] = 1 + names.index(ch)
    return img
