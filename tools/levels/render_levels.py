#!/usr/bin/python3
"""Draws the levels of a level.txt as a picture, for people who would rather look than read.

    render_levels.py LEVEL_TXT OUT.png        all 80 levels, ten to a row (one row per world)
    render_levels.py LEVEL_TXT OUT.png N      level N alone, large

Needs PIL (Debian's /usr/bin/python3 has it).
"""
import sys

from PIL import Image, ImageDraw, ImageFont

LEVELS, SIDE = 80, 10
# The idea of each world of ten levels (docs/levels.md tells them in full).
WORLDS = ["Counts", "Arrows", "Crossroads", "Islands", "Chains", "Shortcuts", "Round trips",
          "Everything together"]

# Count cells shade from pale to deep with their number; the other kinds have their own colours.
COUNT_COLOURS = [(226, 232, 240), (203, 213, 225), (186, 200, 220), (165, 185, 215), (140, 165, 210),
                 (118, 145, 205), (96, 125, 196), (74, 104, 185), (52, 84, 170)]
ARROW = (240, 180, 60)
START = (70, 170, 90)
GOAL = (210, 70, 70)
TELEPORT = [(170, 90, 200), (40, 170, 180), (220, 120, 170)]
BACKGROUND = (30, 32, 40)
HOLE = (44, 47, 58)


def read_levels(path):
    with open(path, "rb") as f:
        data = f.read(LEVELS * SIDE * SIDE + 1)
    data = data[:LEVELS * SIDE * SIDE].ljust(LEVELS * SIDE * SIDE, b"\0")
    # File order: level, row, column.
    return [[[data[n * 100 + y * 10 + x] for x in range(SIDE)] for y in range(SIDE)] for n in range(LEVELS)]


def font(size):
    for name in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            pass
    return ImageFont.load_default()


def centred_text(draw, box, text, fnt, fill):
    x0, y0, x1, y1 = box
    l, t, r, b = draw.textbbox((0, 0), text, font=fnt)
    draw.text(((x0 + x1 - (r - l)) / 2 - l, (y0 + y1 - (b - t)) / 2 - t), text, font=fnt, fill=fill)


def draw_cell(draw, box, code, fnt):
    x0, y0, x1, y1 = box
    inset = max(1, (x1 - x0) // 12)
    inner = (x0 + inset, y0 + inset, x1 - inset, y1 - inset)
    if code == 0:
        draw.rectangle(box, fill=HOLE)
        return
    if 1 <= code <= 9:
        draw.rectangle(inner, fill=COUNT_COLOURS[code - 1])
        centred_text(draw, inner, str(code), fnt, (20, 24, 40) if code < 6 else (245, 245, 250))
    elif 10 <= code <= 13:
        draw.rectangle(inner, fill=ARROW)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        h = (x1 - x0) * 0.32
        points = {10: [(cx + h, cy), (cx - h, cy - h), (cx - h, cy + h)],   # right
                  11: [(cx, cy - h), (cx - h, cy + h), (cx + h, cy + h)],   # up
                  12: [(cx - h, cy), (cx + h, cy - h), (cx + h, cy + h)],   # left
                  13: [(cx, cy + h), (cx - h, cy - h), (cx + h, cy - h)]}   # down
        draw.polygon(points[code], fill=(60, 40, 10))
    elif code == 14:
        draw.rectangle(inner, fill=START)
        centred_text(draw, inner, "S", fnt, (255, 255, 255))
    elif code == 15:
        draw.rectangle(inner, fill=GOAL)
        centred_text(draw, inner, "G", fnt, (255, 255, 255))
    elif 16 <= code <= 21:
        pair = (code - 16) % 3
        draw.rectangle(inner, fill=HOLE)
        draw.ellipse(inner, fill=TELEPORT[pair])
        centred_text(draw, inner, "abc"[pair] if code < 19 else "ABC"[pair], fnt, (255, 255, 255))
    else:
        draw.rectangle(inner, fill=(255, 0, 255))
        centred_text(draw, inner, "?", fnt, (0, 0, 0))


def draw_level(draw, level, x, y, cell, fnt):
    for row in range(SIDE):
        for col in range(SIDE):
            box = (x + col * cell, y + row * cell, x + (col + 1) * cell - 1, y + (row + 1) * cell - 1)
            draw_cell(draw, box, level[row][col], fnt)


def render_all(levels, out):
    cell, gap, label, heading = 14, 12, 18, 20
    size = SIDE * cell
    width = 10 * size + 11 * gap
    height = 8 * (size + label + heading) + 9 * gap
    img = Image.new("RGB", (width, height), BACKGROUND)
    draw = ImageDraw.Draw(img)
    cell_font, label_font, heading_font = font(10), font(13), font(15)
    for n, level in enumerate(levels):
        col, row = n % 10, n // 10
        x = gap + col * (size + gap)
        y = gap + row * (size + label + heading + gap)
        if col == 0:
            draw.text((x, y), "World %d: %s" % (row + 1, WORLDS[row]), font=heading_font,
                      fill=(245, 214, 120))
        draw.text((x, y + heading), "%d" % (n + 1), font=label_font, fill=(230, 230, 235))
        draw_level(draw, level, x, y + heading + label, cell, cell_font)
    img.save(out)


def render_one(levels, number, out):
    cell = 48
    img = Image.new("RGB", (SIDE * cell + 40, SIDE * cell + 70), BACKGROUND)
    draw = ImageDraw.Draw(img)
    draw.text((20, 16), "Level %d" % number, font=font(24), fill=(230, 230, 235))
    draw_level(draw, levels[number - 1], 20, 50, cell, font(26))
    img.save(out)


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    levels = read_levels(argv[1])
    if len(argv) == 4:
        number = int(argv[3])
        if not 1 <= number <= LEVELS:
            sys.stderr.write("level must be 1..%d\n" % LEVELS)
            return 2
        render_one(levels, number, argv[2])
    else:
        render_all(levels, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
