"""Full-screen pictures and play-screen frames of one layout: loading, menu backdrop, play frame,
level title, "bad" screen, question box and the ending. Positions the game prints text at are
taken from the layout, so those places stay calm."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import boards
import paint
import sprites
from paint import INK, mix, shade

NIGHT_TOP = (14, 16, 46)
NIGHT_MID = (30, 22, 70)
NIGHT_BOTTOM = (40, 26, 62)
GOLD = [(0, (255, 248, 200)), (0.45, (255, 206, 80)), (1, (222, 118, 24))]
LIGHT_GOLD = [(0, (255, 250, 214)), (1, (255, 214, 110))]   # small lettering keeps its contrast
SILVER = [(0, (255, 255, 255)), (1, (188, 204, 232))]


class Measure:
    """Widths of text in the game's own fonts, so pictures can size buttons to printed lines."""

    def __init__(self, glyphs, space):
        self.map = {g[0]: g for g in glyphs}
        self.space = space

    def width(self, text):
        return sum(self.space if c == ' ' else self.map[c][3] + 1 for c in text)


def fit(text, face, max_w, size, min_size=6):
    while size > min_size:
        f = paint.font(face, size)
        l, t, r, b = f.getbbox(text)
        if r - l <= max_w:
            return f
        size -= 1
    return paint.font(face, min_size)


def text_at(img, xy, text, fnt, fill=(255, 255, 255), anchor='la', stroke=1, stroke_fill=INK):
    layer = Image.new('RGBA', img.size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).text(xy, text, font=fnt, fill=fill, anchor=anchor, stroke_width=stroke,
                               stroke_fill=stroke_fill)
    paint.over(img, layer)


# ---------------------------------------------------------------------------- shared backdrops

def night(lay, seed, top=NIGHT_TOP, mid=NIGHT_MID, bottom=NIGHT_BOTTOM, star_count=None):
    """The game's night-sky backdrop: a deep gradient, soft nebula light and sparse stars."""
    W, H, s = lay.w, lay.h, lay.s
    img = paint.ramp((W, H), [(0, top), (0.55, mid), (1, bottom)]).convert('RGBA')
    n = paint.noise((W, H), 5, seed)
    img.alpha_composite(paint.tint(n.point(lambda v: max(0, v - 120) // 3), (110, 70, 170)))
    n2 = paint.noise((W, H), 4, seed + 7)
    img.alpha_composite(paint.tint(n2.point(lambda v: max(0, v - 140) // 3), (40, 140, 170)))
    paint.stars(img, star_count if star_count is not None else W * H // (900 * s * s), seed + 3,
                maxr=0.9 * s, colours=((255, 255, 255), (255, 236, 190), (190, 210, 255)))
    return img


def floating_tiles(img, lay, spots, seed, dim=0.0):
    """Draws loose tiles (frame, theme, cx, cy, size, angle) with soft shadows."""
    rnd = random.Random(seed)
    for frame, theme, cx, cy, size, angle in spots:
        t = boards.tile(frame, boards.THEMES[theme], int(size)).convert('RGBA')
        if dim:
            t = Image.blend(t, Image.new('RGBA', t.size, (20, 16, 40, 255)), dim)
        pad = int(size * 0.3)
        box = Image.new('RGBA', (t.size[0] + 2 * pad, t.size[1] + 2 * pad), (0, 0, 0, 0))
        box.paste(t, (pad, pad))
        box = box.rotate(angle, Image.BICUBIC)
        sh = box.getchannel('A').filter(ImageFilter.GaussianBlur(size * 0.12)).point(lambda v: v * 150 // 255)
        sx = int(cx - box.size[0] / 2 + size * 0.08)
        sy = int(cy - box.size[1] / 2 + size * 0.12)
        paint.over(img, paint.tint(sh, (0, 0, 0)), (sx, sy))
        paint.over(img, box, (int(cx - box.size[0] / 2), int(cy - box.size[1] / 2)))


def logo(height):
    """"Kelvaro" as one word of gold lettering (height: the cap height's box, as the callers size
    it), cropped to its ink so that callers place what shows."""
    f = paint.font(paint.BOLD, height * 0.95)
    stroke = max(1, int(round(height * 0.07)))
    word = paint.lettering('Kelvaro', f, GOLD if height >= 20 else LIGHT_GOLD, None, INK, stroke=stroke,
                           shadow=(max(1, int(height * 0.04)), max(1, int(height * 0.06))),
                           shadow_blur=max(1, int(height * 0.04)) if height >= 20 else 0,
                           highlight=(255, 255, 255, 150) if height >= 20 else None)
    return word.crop(word.getbbox())


def menu_backdrop(lay, loading=False):
    """"intro.jpg" and "loading.jpg": night sky, loose tiles on the right, the logo at the bottom.
    The left and centre stay calm for the menu, options, help pages and credits."""
    W, H, s = lay.w, lay.h, lay.s
    img = night(lay, 11)
    # A gentle light behind the text area keeps it calm but not flat.
    img.alpha_composite(paint.glow((W, H), (W * 0.32, H * 0.38), max(W, H) * 0.5, (70, 60, 140), 0.35))
    rnd = random.Random(77)
    spots = []
    if loading:
        lh = {'desktop': 120, 'console': 46, 'portrait': 40, 'wide': 56}[lay.name]
        lg = logo(lh)
        ring = [(0, 0), (4, 1), (9, 2), (13, 3), (14, 4), (15, 5), (18, 6), (8, 7), (2, 0), (11, 1)]
        cx, cy = W / 2, H * 0.42
        for i, (fr, th) in enumerate(ring):
            a = i / len(ring) * 2 * math.pi
            r = max(W, H) * 0.40
            x = cx + math.cos(a) * r * (W / max(W, H))
            y = cy + math.sin(a) * r * 0.62 * (H / max(W, H)) + H * 0.05
            spots.append((fr, th, x, y, 26 * s, rnd.uniform(-18, 18)))
        floating_tiles(img, lay, spots, 5, dim=0.25)
        img.alpha_composite(paint.glow((W, H), (cx, cy), lg.size[0] * 0.75, (255, 190, 90), 0.35, 0.5))
        paint.paste_centered(img, lg, cx, cy)
        f = paint.font(paint.BOLD, 9 * s)
        text_at(img, (W / 2, cy + lg.size[1] * 0.5 + 18 * s), 'Loading...', f, (220, 226, 250), 'mm', max(1, s))
        sub = paint.font(paint.BOLD, 8 * s)
        text_at(img, (W / 2, H - 10 * s), 'a puzzle of vanishing cells', sub, (220, 214, 246), 'mm', max(1, s))
        paint.vignette(img, 0.5)
        return img.convert('RGB')
    # Logo at the bottom right, under the lowest line the screens print (about y = 204*s).
    if lay.name == 'desktop':
        lg = logo(86)
        lx, ly = W - lg.size[0] - 24, H - lg.size[1] - 22
        col = (630, 780, 40, 400)      # free column for tiles: x0, x1, y0, y1
    elif lay.name == 'console':
        lg = logo(30)
        lx, ly = W - lg.size[0] - 6, H - lg.size[1] - 2
        col = (240, 316, 22, 196)
    elif lay.name == 'portrait':
        lg = logo(40)
        lx, ly = (W - lg.size[0]) // 2, 262
        col = None
    else:
        lg = logo(40)
        lx, ly = W - lg.size[0] - 10, H - lg.size[1] - 4
        col = (410, 476, 14, 196)
    img.alpha_composite(paint.glow((W, H), (lx + lg.size[0] / 2, ly + lg.size[1] / 2), lg.size[0] * 0.7,
                                   (255, 170, 70), 0.28, 0.45))
    frames = [4, 9, 15, 13, 2, 11, 18, 6, 14, 0, 12, 16]
    if col:
        x0, x1, y0, y1 = col
        size = {'desktop': 44, 'console': 21, 'wide': 22}[lay.name]
        rows = int((y1 - y0) / (size * 1.45))
        k = 0
        for r in range(rows):
            for c in range(2 if (x1 - x0) > size * 3 else 1):
                x = x0 + (x1 - x0) * ((c + 0.5) / (2 if (x1 - x0) > size * 3 else 1)) + rnd.uniform(-4, 4) * s
                y = y0 + (r + 0.5) * (y1 - y0) / rows + rnd.uniform(-3, 3) * s
                spots.append((frames[k % len(frames)], k % 8, x, y, size, rnd.uniform(-14, 14)))
                k += 1
    else:
        # Portrait: a few tiles around the logo below the text.
        for k, (x, y) in enumerate([(20, 232), (220, 234), (120, 228)]):
            spots.append((frames[k], k, x, y, 22, rnd.uniform(-15, 15)))
    floating_tiles(img, lay, spots, 9, dim=0.35)
    paint.over(img, lg, (lx, ly))
    paint.vignette(img, 0.45)
    return img.convert('RGB')


# ---------------------------------------------------------------------------- play screen frame

def button_font(labels, w, h, s):
    """The one face and size that fits every label of a row of buttons w wide, so that the
    labels of neighbouring buttons match."""
    sizes = [fit(label, paint.COND_BOLD, w - 8 * s, 11 * s if h >= 28 else 9).size for label in labels]
    return paint.font(paint.COND_BOLD, min(sizes))


def button(size, label, s, colour=(64, 72, 140), fnt=None):
    """A rounded button; label None leaves it bare for a text the game prints over it."""
    w, h = size
    b = paint.panel((w, h), colour, INK, max(3, h // 4), border_w=max(1, s), top_light=0.35)
    if label is None:
        return b
    f = fnt or button_font([label], w, h, s)
    layer = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(layer).text((w / 2, h / 2), label, font=f, fill=(255, 255, 255), anchor='mm',
                               stroke_width=max(1, s), stroke_fill=INK)
    b.alpha_composite(layer)
    return b


def keycap(text, h, s, colour=(220, 224, 236), text_colour=(30, 26, 50), min_w=None, round_=False):
    f = paint.font(paint.BOLD if len(text) <= 2 else paint.COND_BOLD, h * (0.62 if len(text) <= 2 else 0.5))
    l, t, r, b = f.getbbox(text)
    w = max(min_w or h, r - l + h // 2)
    m = Image.new('L', (w, h), 0)
    d = ImageDraw.Draw(m)
    if round_:
        d.ellipse((0, 0, w - 1, h - 1), fill=255)
    else:
        d.rounded_rectangle((0, 0, w - 1, h - 1), h // 4 if len(text) <= 2 else h // 2, fill=255)
    out = paint.tint(m, INK)
    inner = m.crop((0, 0, w, h)).resize((w - 2 * max(1, s), h - 2 * max(1, s)), Image.LANCZOS)
    body = paint.ramp(inner.size, [(0, shade(colour, 1.2)), (1, shade(colour, 0.8))]).convert('RGBA')
    body.putalpha(inner)
    out.alpha_composite(body, (max(1, s), max(1, s)))
    ImageDraw.Draw(out).text((w / 2, h / 2), text, font=f, fill=text_colour, anchor='mm')
    return out


def arrow_icon(h, direction, colour=(255, 255, 255)):
    """A small arrow (RGBA) pointing 0 right, 1 up, 2 left, 3 down."""
    ss = 4
    n = h * ss
    img = Image.new('RGBA', (n, n), (0, 0, 0, 0))
    c = n / 2
    L, T, Hh, hl = n * 0.36, n * 0.13, n * 0.32, n * 0.3
    pts = [(-L, -T), (L - hl, -T), (L - hl, -Hh), (L, 0), (L - hl, Hh), (L - hl, T), (-L, T)]
    a = math.radians({0: 0, 1: -90, 2: 180, 3: 90}[direction])
    rot = [(c + x * math.cos(a) - y * math.sin(a), c + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    ImageDraw.Draw(img).polygon(rot, fill=colour, outline=INK, width=max(2, n // 12))
    return img.resize((h, h), Image.LANCZOS)


def help_panel(size, s, title, rows, title_size=None):
    """A key-help panel: a title, then per row a key badge (RGBA) and what it does."""
    w, h = size
    p = paint.panel((w, h), (34, 30, 76), INK, 8 * s, border_w=max(1, s), top_light=0.25, alpha=235)
    d = ImageDraw.Draw(p)
    tf = paint.font(paint.BOLD, title_size or 11 * s)
    y = 6 * s
    d.text((w / 2, y), title, font=tf, fill=(255, 226, 140), anchor='mt', stroke_width=max(1, s), stroke_fill=INK)
    y += tf.size + 6 * s
    d.line((8 * s, y - 3 * s, w - 8 * s, y - 3 * s), fill=(120, 110, 190), width=max(1, s))
    return p, y


def _panel_rows(p, y, rows, s, row_h, badge_w, text_font, x0=None):
    x0 = x0 if x0 is not None else 6 * s
    for badge, text in rows:
        by = y + (row_h - badge.size[1]) // 2
        paint.over(p, badge, (x0 + (badge_w - badge.size[0]) // 2, by))
        layer = Image.new('RGBA', p.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((x0 + badge_w + 5 * s, y + row_h / 2), text, font=text_font,
                                   fill=(236, 236, 250), anchor='lm', stroke_width=max(1, s) if s > 1 else 0,
                                   stroke_fill=INK)
        p.alpha_composite(layer)
        y += row_h
    return y


# The kinds of cell, each as its tile (by shape, so any world's colours match) and what it does.
LEGEND = [(2, 'visits'), (9, 'one way'), (15, 'teleport'), (14, 'goal')]


def cell_legend(img, box):
    """A key to the cells across box (x0, y0, x1, y1): a small tile and a word for each kind."""
    x0, y0, x1, y1 = box
    size = min(16, y1 - y0 - 4)
    f = paint.font(paint.COND_BOLD, 10)
    widths = [size + 3 + int(f.getlength(word)) for _, word in LEGEND]
    gap = (x1 - x0 - sum(widths)) / (len(LEGEND) + 1)
    x = x0 + gap
    cy = (y0 + y1) / 2
    for (frame, word), w in zip(LEGEND, widths):
        t = boards.tile(frame, boards.THEMES[0], size).convert('RGBA')
        paint.over(img, t, (int(x), int(cy - size / 2)))
        text_at(img, (int(x) + size + 3, cy), word, f, (232, 228, 252), 'lm', 1)
        x += w + gap


def play_frame(lay, fonts):
    W, H, s = lay.w, lay.h, lay.s
    img = night(lay, 23, top=(12, 12, 36), mid=(22, 18, 52), bottom=(30, 20, 50), star_count=W * H // 1800)
    snd = Measure(fonts['verdana10'], 4 * s).width('Sound Off')
    if lay.name == 'desktop':
        bx, by, bw, bh = 60, 60, 480, 480
        # Frame around the board.
        fr = paint.panel((bw + 24, bh + 24), (56, 48, 110), INK, 12, border_w=2, top_light=0.4)
        paint.over(img, fr, (bx - 12, by - 12))
        ImageDraw.Draw(img).rectangle((bx - 2, by - 2, bx + bw + 1, by + bh + 1), fill=INK)
        lg = logo(30)
        paint.over(img, lg, (bx - 6, (by - 12 - lg.size[1]) // 2))
        # The pointer areas start at x 620 and are as wide as "Sound Off": each button holds one
        # with 8 pixels to spare on either side.
        labels = ('Restart', 'Save & Quit', 'Undo')
        bw = snd + 16
        bf = button_font(labels, bw, 32, s)
        for i, label in enumerate(labels):
            paint.over(img, button((bw, 32), label, s, (70, 60, 150) if i != 1 else (150, 60, 80), bf),
                       (612, 20 + 40 * i))
        # (620, 140): the game prints "Sound On"/"Sound Off" here, onto a button of its own.
        paint.over(img, button((bw, 32), None, s, (40, 92, 110)), (612, 140))
        rows = []
        kh = 28
        arrows = Image.new('RGBA', (57, 37), (0, 0, 0, 0))
        small = 17
        # All four arrows: up above, then left, down and right.
        for ax, ay, dirn in ((small + 3, 0, 1), (0, small + 3, 2), (small + 3, small + 3, 3),
                             (2 * (small + 3), small + 3, 0)):
            cap = keycap(' ', small, s)
            cap.alpha_composite(arrow_icon(small - 5, dirn, (30, 26, 50)), (2, 2))
            arrows.alpha_composite(cap, (ax, ay))
        rows = [(keycap('R', kh, s), 'restart'),
                (keycap('Esc', kh, s), 'save & quit'),
                (keycap('U', kh, s), 'undo'),
                (keycap('F11', kh, s), 'full screen'),
                (keycap('`', kh, s), 'minimize'),
                (arrows, 'move')]
        pw, ph = 178, 330
        p, y = help_panel((pw, ph), s, 'KEYS', rows)
        _panel_rows(p, y + 4, rows, s, 44, 58, paint.font(paint.COND_BOLD, 15), x0=4)
        paint.over(img, p, (606, 210))
        ImageDraw.Draw(img).text((694, 566), '80 levels in eight worlds', font=paint.font(paint.SANS, 12),
                                 fill=(214, 208, 246), anchor='mm')
    elif lay.name == 'console':
        # Only the strip x 240..319 is shown beside the board.
        x0 = 240
        strip = Image.new('RGBA', (80, 240), (0, 0, 0, 0))
        lg = logo(15)
        lgs = lg.resize((min(74, lg.size[0]), int(lg.size[1] * min(74, lg.size[0]) / lg.size[0])), Image.LANCZOS)
        paint.over(img, lgs, (x0 + (80 - lgs.size[0]) // 2, 6))
        ImageDraw.Draw(img).line((x0, 0, x0, 239), fill=INK, width=2)
        kh = 15
        rows = [(keycap('A', kh, s, (200, 52, 52), (255, 255, 255), round_=True), 'restart'),
                (keycap('START', 13, s, (226, 228, 240), (14, 10, 24), min_w=38), 'save &\nquit'),
                (keycap('B', kh, s, (240, 200, 60), (40, 30, 20), round_=True), 'sound'),
                (keycap('X', kh, s, (52, 96, 200), (255, 255, 255), round_=True), 'undo')]
        stick = Image.new('RGBA', (kh + 2, kh + 2), (0, 0, 0, 0))
        sd = ImageDraw.Draw(stick)
        sd.ellipse((0, 0, kh + 1, kh + 1), fill=INK)
        sd.ellipse((1, 1, kh, kh), fill=(90, 90, 110))
        sd.ellipse((4, 4, kh - 3, kh - 3), fill=(190, 190, 210), outline=INK)
        rows.append((stick, 'move'))
        p, y = help_panel((76, 186), s, 'KEYS', rows, title_size=10)
        tf = paint.font(paint.COND_BOLD, 9)
        yy = y + 2
        for badge, text in rows:
            rh = 30 if '\n' in text else 26
            if badge.size[0] > 20:
                paint.over(p, badge, ((76 - badge.size[0]) // 2, yy))
                ImageDraw.Draw(p).text((38, yy + badge.size[1] + 1), text.replace('\n', ' '), font=tf,
                                       fill=(236, 236, 250), anchor='mt')
                yy += badge.size[1] + 14
            else:
                paint.over(p, badge, (6, yy + 2))
                ImageDraw.Draw(p).text((27, yy + 2 + badge.size[1] / 2), text, font=tf, fill=(236, 236, 250),
                                       anchor='lm')
                yy += 22
        paint.over(img, p, (x0 + 2, 34))
        tiny = paint.font(paint.SANS, 8)
        ImageDraw.Draw(img).text((x0 + 40, 230), '80 levels', font=tiny, fill=(214, 208, 246), anchor='mm')
    elif lay.name == 'portrait':
        # Only the strip y 240..319 is shown under the board.
        y0 = 240
        strip = paint.panel((W, 80), (30, 26, 66), INK, 0, border_w=1, top_light=0.3)
        paint.over(img, strip, (0, y0))
        bf = button_font(('Save & Quit', 'Undo'), snd, 16, s)
        paint.over(img, button((snd, 16), 'Save & Quit', s, (150, 60, 80), bf), (1, 241))
        # Undo's area starts at y 305 and runs to the screen's edge: its button ends in the last row.
        paint.over(img, button((snd, 16), 'Undo', s, fnt=bf), (1, H - 16))
        # The game prints "Sound On"/"Sound Off" right-aligned to the screen's edge at y 305: a
        # button under it that runs off that edge, as a tab.
        paint.over(img, button((snd + 14, 16), None, s, (40, 92, 110)), (W - snd - 8, H - 16))
        pads = [((88, 283), 3), ((88, 249), 1), ((147, 265), 0), ((29, 265), 2)]
        # A round base under the four direction buttons.
        cx, cy = 88 + 29, 265 + 16
        img.alpha_composite(paint.glow((W, H), (cx, cy), 80, (90, 80, 190), 0.35, 0.6))
        for (px, py), dirn in pads:
            b = paint.panel((58, 32), (70, 66, 150), INK, 8, border_w=1, top_light=0.4)
            b.alpha_composite(arrow_icon(22, dirn), (18, 5))
            paint.over(img, b, (px, py))
        # Right of the pad, above where the game prints the sound switch: a small logo.
        lg = logo(11)
        paint.over(img, lg, (W - lg.size[0] - 4, 245))
    else:
        # Wide: the board at (0, 0); the panel on the right.
        bw = 240
        d = ImageDraw.Draw(img)
        d.rectangle((0, 240, bw + 1, H), fill=(20, 16, 44))
        d.line((bw, 0, bw, H), fill=INK, width=2)
        d.line((0, 240, bw, 240), fill=INK, width=2)
        # Under the board: the save-and-quit and undo buttons (where the game's tap areas are),
        # then a key to the cells.
        bf = button_font(('Save & Quit', 'Undo'), snd, 16, s)
        paint.over(img, button((snd, 16), 'Save & Quit', s, (150, 60, 80), bf), (1, 241))
        paint.over(img, button((snd, 16), 'Undo', s, fnt=bf), (72, 241))
        cell_legend(img, (0, 258, bw, H))
        lg = logo(34)
        paint.over(img, lg, (bw + (W - bw - lg.size[0]) // 2, 10))
        kh = 22

        def shape_badge(kind, colour):
            b = Image.new('RGBA', (kh * 4, kh * 4), (0, 0, 0, 0))
            bd = ImageDraw.Draw(b)
            n = kh * 4
            bd.ellipse((0, 0, n - 1, n - 1), fill=INK)
            bd.ellipse((4, 4, n - 5, n - 5), fill=(50, 48, 70))
            w = 8
            if kind == 'triangle':
                bd.polygon([(n / 2, n * 0.22), (n * 0.78, n * 0.7), (n * 0.22, n * 0.7)], outline=colour, width=w)
            elif kind == 'circle':
                bd.ellipse((n * 0.26, n * 0.26, n * 0.74, n * 0.74), outline=colour, width=w)
            else:
                bd.rectangle((n * 0.28, n * 0.28, n * 0.72, n * 0.72), outline=colour, width=w)
            return b.resize((kh, kh), Image.LANCZOS)

        stick = Image.new('RGBA', (kh, kh), (0, 0, 0, 0))
        stick.alpha_composite(keycap(' ', kh, s, (90, 90, 110)))
        stick.alpha_composite(arrow_icon(kh - 8, 1, (230, 230, 240)), (4, 2))
        rows = [(shape_badge('triangle', (90, 220, 170)), 'restart'),
                (shape_badge('circle', (240, 90, 90)), 'save & quit'),
                (shape_badge('square', (230, 130, 220)), 'sound on/off'),
                (stick, 'move')]
        names = ['Triangle', 'Circle', 'Square', 'Pad']
        p, y = help_panel((200, 176), s, 'KEYS', rows)
        tf = paint.font(paint.BOLD, 11)
        nf = paint.font(paint.COND_BOLD, 9)
        for (badge, text), name in zip(rows, names):
            paint.over(p, badge, (12, y + 4))
            pd = ImageDraw.Draw(p)
            pd.text((42, y + 5), name, font=nf, fill=(226, 224, 250), anchor='lt')
            pd.text((42, y + 16), text, font=tf, fill=(240, 240, 252), anchor='lt')
            y += 33
        paint.over(img, p, (bw + 20, 62))
    paint.vignette(img, 0.25)
    return img.convert('RGB')


# ---------------------------------------------------------------------------- level title

def level_title(lay):
    """"level.jpg": LEVEL above the place (y 120*s .. 200*s, centred) where the number is printed."""
    W, H, s = lay.w, lay.h, lay.s
    img = night(lay, 31)
    cx = W / 2
    img.alpha_composite(paint.glow((W, H), (cx, 150 * s), 130 * s, (255, 180, 80), 0.45, 0.75))
    # Light rays fanning out from behind the number.
    rays = Image.new('L', (W, H), 0)
    d = ImageDraw.Draw(rays)
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = a0 + math.radians(8)
        R = max(W, H)
        d.polygon([(cx, 160 * s), (cx + R * math.cos(a0), 160 * s + R * math.sin(a0)),
                   (cx + R * math.cos(a1), 160 * s + R * math.sin(a1))], fill=28)
    rays = rays.filter(ImageFilter.GaussianBlur(3 * s))
    img.alpha_composite(paint.tint(rays, (255, 210, 140)))
    # A dark plate with a glowing rim where the digits land.
    pw, ph = 150 * s, 92 * s
    plate = paint.panel((pw, ph), (26, 20, 56), (255, 196, 90), 20 * s, border_w=2 * s, top_light=0.2, alpha=215)
    paint.over(img, plate, (int(cx - pw / 2), 114 * s))
    word = paint.lettering('LEVEL', paint.font(paint.BOLD, 34 * s), SILVER, None, INK, stroke=2 * s,
                           shadow=(s, 2 * s), shadow_blur=2 * s, highlight=(255, 255, 255, 120))
    paint.paste_centered(img, word, cx, 86 * s)
    # Tiles in the corners, the ones of the eight worlds.
    corner = []
    rnd = random.Random(4)
    ts = 22 * s
    pts = [(0.1, 0.12), (0.9, 0.12), (0.1, 0.9), (0.9, 0.9)]
    if H > W * 0.9:
        pts += [(0.12, 0.5), (0.88, 0.5)]
    for k, (fx, fy) in enumerate(pts):
        corner.append(([3, 9, 15, 14, 6, 19][k], (k * 3) % 8, W * fx, H * fy, ts, rnd.uniform(-20, 20)))
    floating_tiles(img, lay, corner, 8, dim=0.3)
    paint.vignette(img, 0.5)
    return img.convert('RGB')


# ---------------------------------------------------------------------------- bad screen

def bad_screen(lay):
    W, H, s = lay.w, lay.h, lay.s
    img = night(lay, 41, top=(40, 10, 24), mid=(60, 16, 36), bottom=(30, 10, 30))
    img.alpha_composite(paint.glow((W, H), (W / 2, H * 0.42), 120 * s, (255, 80, 80), 0.3, 0.8))
    # The marker, stuck on its last tile, between broken cells.
    m = sprites._marker_frame(2, 0, 24 * s * 2)
    t = boards.tile(13, boards.THEMES[4], 24 * s * 2).convert('RGBA')
    cy = H * 0.40
    paint.paste_centered(img, t, W / 2, cy)
    paint.paste_centered(img, m, W / 2, cy)
    for k, dx in enumerate((-1, 1)):
        cr = boards.tile(5 + k, boards.THEMES[4], 24 * s).convert('RGBA')
        cr = Image.blend(cr, Image.new('RGBA', cr.size, (30, 10, 20, 255)), 0.55).rotate(18 * dx, Image.BICUBIC)
        paint.paste_centered(img, cr, W / 2 + dx * 48 * s * 1.1, cy + 10 * s)
    title = 'NO MOVES LEFT'
    f = fit(title, paint.BOLD, W - 20 * s, 30 * s)
    word = paint.lettering(title, f, [(0, (255, 230, 220)), (1, (255, 110, 90))], None, INK, stroke=2 * s,
                           shadow=(s, 2 * s), shadow_blur=2 * s)
    paint.paste_centered(img, word, W / 2, H * 0.16)
    lines = ['Press any key or tap the screen', 'to try this level again']
    f2 = fit(lines[0], paint.BOLD, W - 24 * s, 12 * s)
    y = H * 0.62
    for ln in lines:
        text_at(img, (W / 2, y), ln, f2, (240, 236, 250), 'mm', max(1, s))
        y += f2.size * 1.5
    paint.vignette(img, 0.55)
    return img.convert('RGB')


# ---------------------------------------------------------------------------- question box

def question(lay, fonts):
    """"areyou.jpg": a box behind five centred lines from y = 80*s and the YES / NO pair at 146*s."""
    W, H, s = lay.w, lay.h, lay.s
    img = night(lay, 51)
    m12 = Measure(fonts['verdana12'], 5 * s)
    bw = min(W - 12 * s, 210 * s)
    bx, by, bh = (W - bw) // 2, 64 * s, 138 * s
    sh = Image.new('L', (W, H), 0)
    ImageDraw.Draw(sh).rounded_rectangle((bx + 3 * s, by + 5 * s, bx + bw + 3 * s, by + bh + 5 * s), 14 * s, fill=170)
    img.alpha_composite(paint.tint(sh.filter(ImageFilter.GaussianBlur(5 * s)), (0, 0, 0)))
    box = paint.panel((bw, bh), (34, 28, 78), (255, 200, 90), 14 * s, border_w=2 * s, top_light=0.12)
    paint.over(img, box, (bx, by))
    # Answer plates under YES and NO.
    yx = lay.yes_x
    for x, word, col in ((yx, 'YES', (24, 62, 40)), (yx + 64 * s, 'NO', (74, 24, 36))):
        w = m12.width(word)
        pl = paint.panel((w + 14 * s, 22 * s), col, INK, 6 * s, border_w=max(1, s), top_light=0.3)
        paint.over(img, pl, (x - 7 * s, 144 * s))
    # A badge with a question mark on the box's top edge.
    r = 20 * s
    badge = Image.new('RGBA', (2 * r + 4 * s, 2 * r + 4 * s), (0, 0, 0, 0))
    bd = ImageDraw.Draw(badge)
    bd.ellipse((0, 0, 2 * r + 3 * s, 2 * r + 3 * s), fill=INK)
    bd.ellipse((2 * s, 2 * s, 2 * r + s, 2 * r + s), fill=(255, 196, 70))
    q = paint.lettering('?', paint.font(paint.BOLD, 28 * s), (255, 255, 255), (250, 240, 220), INK, stroke=2 * s)
    paint.paste_centered(badge, q, badge.size[0] / 2, badge.size[1] / 2)
    paint.paste_centered(img, badge, W / 2, by - 12 * s)
    paint.vignette(img, 0.5)
    return img.convert('RGB')


# ---------------------------------------------------------------------------- ending

def end_ornament(lay):
    """"end2.jpg": a gold pillar 16*s wide, drawn at the left edge and at the layout's right place."""
    s, H = lay.s, lay.h
    w = 16 * s
    img = paint.ramp((w, H), [(0, (90, 50, 10)), (0.2, (250, 210, 110)), (0.5, (255, 236, 170)),
                              (0.8, (220, 150, 40)), (1, (80, 40, 8))], horizontal=True).convert('RGBA')
    d = ImageDraw.Draw(img)
    step = 24 * s
    for k in range(-1, H // step + 2):
        cy = k * step + step / 2
        d.polygon([(w / 2, cy - 8 * s), (w - 3 * s, cy), (w / 2, cy + 8 * s), (3 * s, cy)],
                  fill=(200, 40, 70), outline=INK, width=max(1, s))
        d.ellipse((w / 2 - 2 * s, cy - 2 * s, w / 2 + 2 * s, cy + 2 * s), fill=(255, 240, 200))
        d.line((2 * s, k * step, w - 2 * s, k * step), fill=(120, 70, 10), width=max(1, s))
    d.line((0, 0, 0, H), fill=INK, width=max(1, s))
    d.line((w - 1, 0, w - 1, H), fill=INK, width=max(1, s))
    return img.convert('RGB')


def end_banner(lay, text):
    """"end3.jpg"/"end4.jpg": a ribbon across the full width, 56*s high, over the top of end1."""
    W, s = lay.w, lay.s
    h = 56 * s
    img = Image.new('RGBA', (W, h), (0, 0, 0, 255))
    img.paste(paint.ramp((W, h), [(0, (20, 14, 48)), (1, (44, 26, 80))]), (0, 0))
    paint.stars(img, W // (6 * s), 61, maxr=0.8 * s)
    band = paint.panel((W + 40 * s, 38 * s), (112, 22, 48), INK, 6 * s, border_w=2 * s, top_light=0.35)
    paint.over(img, band, (-20 * s, 9 * s))
    d = ImageDraw.Draw(img)
    d.line((0, 12 * s, W, 12 * s), fill=(255, 200, 90), width=max(1, s))
    d.line((0, 43 * s, W, 43 * s), fill=(255, 200, 90), width=max(1, s))
    f = fit(text, paint.BOLD, W - 40 * s, 26 * s)
    word = paint.lettering(text, f, GOLD, None, INK, stroke=2 * s, shadow=(s, s), shadow_blur=s,
                           highlight=(255, 255, 255, 140))
    paint.paste_centered(img, word, W / 2, 28 * s)
    d.line((0, h - 1, W, h - 1), fill=INK, width=2 * s)
    return img.convert('RGB')


def end_picture(lay):
    """"end1.jpg": the celebration under the banner (from y = 56*s). The pillars stand at x = 0 and
    at the layout's right place; on the wide screen that is mid-screen, so the picture is two panels
    divided there."""
    W, H, s = lay.w, lay.h, lay.s
    R = lay.end_right
    img = night(lay, 71, top=(30, 18, 60), mid=(50, 30, 90), bottom=(24, 16, 50))
    top = 56 * s
    # Confetti.
    rnd = random.Random(72)
    layer = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cols = [(255, 210, 80), (90, 210, 255), (240, 90, 200), (120, 230, 130), (255, 130, 60)]
    for _ in range(W * H // (260 * s * s)):
        x, y = rnd.uniform(0, W), rnd.uniform(top, H)
        a = rnd.uniform(0, math.pi)
        L = rnd.uniform(2, 4) * s
        d.line((x, y, x + math.cos(a) * L, y + math.sin(a) * L), fill=rnd.choice(cols) + (200,), width=max(1, s))
    img.alpha_composite(layer)
    left = 16 * s
    if lay.name == 'wide':
        cx1, cx2 = (left + R) / 2, (R + 16 * s + W) / 2
        d = ImageDraw.Draw(img)
        d.rectangle((R, 0, R + 16 * s, H), fill=(60, 40, 10))
        # Right panel: the eight worlds' tiles, all cleared to their goals.
        grid = [(14 if (i + j) % 3 == 0 else (i * 2 + j) % 9, (i * 2 + j) % 8) for j in range(4) for i in range(4)]
        ts = 36
        ox = int(cx2 - ts * 2 - 6)
        oy = top + (H - top - ts * 4 - 18) // 2
        spots = []
        for k, (fr, th) in enumerate(grid):
            spots.append((fr, th, ox + (k % 4) * (ts + 4) + ts / 2, oy + (k // 4) * (ts + 4) + ts / 2, ts, 0))
        img.alpha_composite(paint.glow((W, H), (cx2, (top + H) / 2), 110, (255, 200, 90), 0.3, 0.9))
        floating_tiles(img, lay, spots, 2)
        hero_x, hero_y, hero = cx1, top + (H - top) * 0.52, 2.6
    else:
        inner_l, inner_r = left, R
        hero_x, hero_y = (inner_l + inner_r) / 2, top + (H - top) * 0.5
        hero = 3.2 if lay.name != 'console' else 2.6
        # Tiles ringing the hero.
        spots = []
        n = 10
        for k in range(n):
            a = k / n * 2 * math.pi
            rx = min(inner_r - inner_l, H - top) * 0.42 * (1.25 if lay.w > lay.h else 1.0)
            ry = (H - top) * 0.36
            spots.append(([14, 0, 9, 15, 4, 13, 18, 8, 11, 17][k], k % 8, hero_x + math.cos(a) * rx,
                           hero_y + math.sin(a) * ry, 22 * s, rnd.uniform(-25, 25)))
        floating_tiles(img, lay, spots, 4)
    # Rays and the hero: the marker on the goal star, cheering.
    img.alpha_composite(paint.glow((W, H), (hero_x, hero_y), 70 * s, (255, 220, 120), 0.55, 1.0))
    size = int(24 * s * hero)
    star = boards.tile(14, boards.THEMES[7], size).convert('RGBA')
    paint.paste_centered(img, star, hero_x, hero_y + size * 0.42)
    m = sprites._marker_frame(2, 1, size)
    paint.paste_centered(img, m, hero_x, hero_y - size * 0.05)
    f = paint.font(paint.BOLD, 11 * s if lay.name != 'desktop' else 22)
    text_at(img, (hero_x, H - 14 * s), 'All 80 levels cleared', f, (255, 236, 180), 'mm', max(1, s))
    paint.vignette(img, 0.35)
    return img.convert('RGB')
