"""Bitmap fonts of the game: glyph sheets (8-bit, colour-keyed) and their metrics files.

Every glyph sits in a box as high as the font's style step; the highlighted style row lies exactly
one style step below the normal row. Anti-aliasing is baked in as shades between the glyph colour
and a dark outline, because a colour-keyed picture has no partial transparency.
"""
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from keyed import KEY_RGB, save_keyed_bmp

DEJAVU = '/usr/share/fonts/truetype/dejavu/'

# Metrics file labels; their byte lengths are part of the format the game reads.
HEADING = b'KELVARO FONT\n'           # 13 bytes
LABEL_CHARS = b'\nglyph characters\n'  # 18 bytes, right after the glyph count's last digit
LABEL_ADVANCE = b'glyph advance list\n'  # 19 bytes
LABEL_RECTS = b'glyph rectangles:\n'   # 18 bytes
assert (len(HEADING), len(LABEL_CHARS), len(LABEL_ADVANCE), len(LABEL_RECTS)) == (13, 18, 19, 18)

PRINTABLE = ' ' + ''.join(chr(c) for c in range(33, 127))
DIGITS = ' 0123456789'

OUTLINE = (14, 10, 24)
LEVELS = 8        # shades from outline to full glyph colour
BANDS = 4         # vertical colour bands of a glyph's gradient

# Glyph colours per style row: (top, bottom) of the vertical gradient.
STYLE_COLOURS = [
    ((255, 255, 255), (196, 214, 238)),   # normal: white to cool grey
    ((255, 238, 150), (244, 160, 28)),    # highlighted: gold
]
DISPLAY_COLOURS = ((255, 250, 210), (255, 170, 40))   # the level number


class FontDesign:
    def __init__(self, name, face, size, step, space, chars, outline, shadow, colours, box_h=None):
        self.name = name          # file stem: "verdana12"
        self.face = face          # DejaVu file name
        self.size = size          # pixel size handed to the rasteriser
        self.step = step          # style_step the game passes (0: one row)
        self.space = space        # space_width the game passes
        self.chars = chars
        self.outline = outline    # outline radius in pixels (all around)
        self.shadow = shadow      # extra shadow offset down-right in pixels
        self.colours = colours    # list of (top, bottom) per style row
        self.box_h = box_h or step
        self.crisp = False


def designs(s):
    """The four fonts for layout scale s. Sizes were chosen so that every glyph, outline included,
    fits its style step, and the option labels end before the "<" that the options screen puts
    72*s to their right. At scale 1 the two small fonts are rendered as hinted one-bit glyphs,
    which stay sharper than anti-aliased ones at 8 to 10 pixels."""
    out = [
        FontDesign('verdana12', 'DejaVuSans.ttf', 13 * s, 19 * s, 5 * s,
                   PRINTABLE, s, 0, STYLE_COLOURS),
        FontDesign('verdana10', 'DejaVuSans.ttf', 10 if s == 1 else 19 * s // 2, 16 * s, 4 * s,
                   PRINTABLE, s, 0, STYLE_COLOURS),
        FontDesign('verdana7', 'DejaVuSans.ttf', 8 * s, 11 * s, 3 * s,
                   PRINTABLE, s if s > 1 else 0, 1 if s == 1 else 0, STYLE_COLOURS),
        FontDesign('bravo80', 'DejaVuSans-Bold.ttf', 88 * s, 0, 5 * s,
                   DIGITS, 3 * s, 2 * s, [DISPLAY_COLOURS], box_h=80 * s),
    ]
    if s == 1:
        out[1].crisp = out[2].crisp = True
    return out


def _palette(d):
    """Index 0 key, 1 outline, then for each style row BANDS x LEVELS shades."""
    pal = list(KEY_RGB) + list(OUTLINE)
    for top, bot in d.colours:
        for b in range(BANDS):
            t = b / (BANDS - 1)
            fill = tuple(round(top[k] + (bot[k] - top[k]) * t) for k in range(3))
            for lv in range(1, LEVELS + 1):
                a = lv / LEVELS
                pal += [round(OUTLINE[k] + (fill[k] - OUTLINE[k]) * a) for k in range(3)]
    pal += [0] * (768 - len(pal))
    return pal


def _render_glyph(d, ftt, ch, baseline):
    """Coverage picture (L) of one character in a box d.box_h high; returns (coverage, left, right)
    with left/right the ink columns including outline and shadow."""
    pad = 4 * d.outline + d.size
    w = d.size * 2 + pad * 2
    cov = Image.new('L', (w, d.box_h), 0)
    draw = ImageDraw.Draw(cov)
    if d.crisp:
        draw.fontmode = '1'   # hinted one-bit glyphs stay sharp at the smallest sizes
    draw.text((pad, baseline), ch, font=ftt, fill=255, anchor='ls')
    return cov


def _glyph_cells(d, cov):
    """Turns coverage into palette offsets: 0 key, 1 outline, 2.. shade level (1..LEVELS) + band."""
    w, h = cov.size
    solid = cov.point(lambda v: 255 if v >= 96 else 0)
    edge = Image.new('L', (w, h), 0)
    if d.outline:
        edge = solid.filter(ImageFilter.MaxFilter(2 * d.outline + 1))
    if d.shadow:
        sh = Image.new('L', (w, h), 0)
        src = solid if not d.outline else edge
        for k in range(1, d.shadow + 1):
            sh.paste(src.crop((0, 0, w - k, h - k)), (k, k))
            edge = ImageChops.lighter(edge, sh)
    cpx = cov.load()
    epx = edge.load()
    cells = [[0] * w for _ in range(h)]
    for y in range(h):
        band = min(BANDS - 1, max(0, int((y - 0) * BANDS / max(1, h))))
        for x in range(w):
            c = cpx[x, y]
            if c >= 24:
                lv = max(1, min(LEVELS, round(c * LEVELS / 255)))
                cells[y][x] = ('g', band, lv)
            elif epx[x, y]:
                cells[y][x] = ('o',)
    return cells


def build(d):
    """Returns (picture 'P', list of (char, x, y, w, h, advance))."""
    # The largest size up to the design's whose every glyph, outline and shadow fit the box.
    for size in range(d.size, 4, -1):
        ftt = ImageFont.truetype(DEJAVU + d.face, size)
        tops = [ftt.getbbox(c, anchor='ls')[1] for c in d.chars if c != ' ']
        bots = [ftt.getbbox(c, anchor='ls')[3] for c in d.chars if c != ' ']
        ink_top, ink_bot = min(tops), max(bots)
        room = d.box_h - (ink_bot - ink_top) - 2 * d.outline - d.shadow
        if room >= 0:
            break
    d.size = size
    baseline = d.outline + room // 2 - ink_top
    glyphs = []
    for ch in d.chars:
        if ch == ' ':
            glyphs.append((ch, None, d.space))
            continue
        cov = _render_glyph(d, ftt, ch, baseline)
        cells = _glyph_cells(d, cov)
        cols = [x for x in range(cov.size[0]) if any(cells[y][x] for y in range(cov.size[1]))]
        left, right = cols[0], cols[-1] + 1
        glyphs.append((ch, [row[left:right] for row in cells], right - left))
    rows = len(d.colours)
    width = sum(g[2] + 1 for g in glyphs) + 1
    height = d.box_h * rows if d.step == 0 else d.step * rows
    img = Image.new('P', (width, height), 0)
    img.putpalette(_palette(d))
    px = img.load()
    out = []
    x = 0
    for ch, cells, gw in glyphs:
        if cells is not None:
            for r in range(rows):
                oy = r * d.step
                base = 2 + r * BANDS * LEVELS
                for y, row in enumerate(cells):
                    for cx, cell in enumerate(row):
                        if not cell:
                            continue
                        if cell[0] == 'o':
                            px[x + cx, oy + y] = 1
                        else:
                            px[x + cx, oy + y] = base + cell[1] * LEVELS + cell[2] - 1
        out.append((ch, x, 0, gw, d.box_h, gw + 1))
        x += gw + 1
    return img, out


def metrics_bytes(glyphs):
    n = len(glyphs)
    b = bytearray(HEADING)
    b += str(n).encode()
    b += LABEL_CHARS
    for g in glyphs:
        b += g[0].encode('latin-1') + b'\n'
    b += LABEL_ADVANCE
    for g in glyphs:
        b += str(g[5]).encode() + b'\n'
    b += LABEL_RECTS
    for g in glyphs:
        b += ('%d %d %d %d\n' % (g[1], g[2], g[3], g[4])).encode()
    return bytes(b)


def make_fonts(folder, s):
    """Writes every font of scale s into folder; returns {name: glyph list}."""
    import os
    made = {}
    for d in designs(s):
        img, glyphs = build(d)
        save_keyed_bmp(img, os.path.join(folder, d.name + '.bmp'))
        with open(os.path.join(folder, d.name + '.txt'), 'wb') as f:
            f.write(metrics_bytes(glyphs))
        made[d.name] = glyphs
    return made
