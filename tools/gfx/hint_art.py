"""The hint's pictures of one layout, all colour-keyed 8-bit: "hint.bmp" (the blinking frame and
arrow over the cell to step into: right, left, down, up), "hintkey.bmp" (the layout's hint key
and "?" tap area, drawn beside the board where the layout has room) and "hintbar.bmp" (the bar
the lost-board message is printed on). Positions and sizes match src/game/hint_play.cpp."""
from PIL import Image, ImageDraw

import paint
import pictures
from keyed import KEY_RGB
from paint import INK

PANEL = (34, 30, 76)       # the key-help panels' colour (pictures.help_panel)
BUTTON = (70, 60, 150)     # the desktop's Restart and Undo buttons
PAD = (70, 66, 150)        # the touch screen's direction pad


def keyed(rgba, matte, cut=96):
    """An RGBA picture as a keyed 8-bit one: the soft edges are mixed with `matte` (the colour
    the picture is drawn over), pixels fainter than `cut` become the key."""
    w, h = rgba.size
    base = Image.new('RGBA', (w, h), matte + (255,))
    base.alpha_composite(rgba)
    alpha = rgba.getchannel('A').point(lambda a: 255 if a >= cut else 0)
    q = base.convert('RGB').quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = q.getpalette()[:765]
    pal += [0] * (765 - len(pal))
    out = Image.new('P', (w, h), 0)
    out.paste(q.point(lambda i: min(i + 1, 255)), (0, 0), alpha)
    full = list(KEY_RGB) + pal
    for i in range(1, 256):
        if tuple(full[3 * i:3 * i + 3]) == KEY_RGB:
            full[3 * i + 2] = 254
    out.putpalette(full)
    out.putpixel((0, 0), 0)  # the game keys on the top-left pixel
    return out


def _arrow(m, direction, fill):
    """A broad arrow (RGBA, m x m) with a thick dark rim, pointing 0 right, 1 left, 2 down, 3 up."""
    img = Image.new('RGBA', (m, m), (0, 0, 0, 0))
    c = m / 2
    L, T, Hh, hl = m * 0.42, m * 0.17, m * 0.40, m * 0.38
    pts = [(-L, -T), (L - hl, -T), (L - hl, -Hh), (L, 0), (L - hl, Hh), (L - hl, T), (-L, T)]
    turn = {0: lambda x, y: (x, y), 1: lambda x, y: (-x, y), 2: lambda x, y: (y, x), 3: lambda x, y: (y, -x)}
    pts = [turn[direction](x, y) for x, y in pts]
    d = ImageDraw.Draw(img)
    d.polygon([(c + x, c + y) for x, y in pts], fill=fill, outline=INK, width=max(2, m // 14))
    return img


def arrows_sheet(s):
    """Four frames of one cell (24 x s): white corner marks round the cell to step into and a
    broad arrow pointing the way, right, left, down, up. (Not a whole frame: the goal has one.)"""
    n = 24 * s
    ss = 4
    sheet = Image.new('RGBA', (n * 4, n), (0, 0, 0, 0))
    for k in range(4):
        big = Image.new('RGBA', (n * ss, n * ss), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        m = n * ss
        arm, w = m * 0.26, int(2.2 * s * ss)
        for corner in range(4):
            sx, sy = (1, -1)[corner % 2], (1, -1)[corner // 2]
            x0, y0 = (0 if sx > 0 else m - 1), (0 if sy > 0 else m - 1)
            for width, colour, inset in ((w + 2 * ss, INK, w / 2 + ss), (w, (255, 255, 255), w / 2 + ss)):
                px, py = x0 + sx * inset, y0 + sy * inset
                d.line([(px + sx * arm, py), (px, py), (px, py + sy * arm)], fill=colour, width=width,
                       joint='curve')
        big.alpha_composite(_arrow(int(m * 0.78), k, (255, 228, 70)), (int(m * 0.11), int(m * 0.11)))
        sheet.alpha_composite(big.resize((n, n), Image.LANCZOS), (k * n, 0))
    return keyed(sheet, (40, 34, 60))


def _text(img, xy, text, fnt, fill, anchor, stroke=0):
    layer = Image.new('RGBA', img.size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).text(xy, text, font=fnt, fill=fill, anchor=anchor, stroke_width=stroke,
                               stroke_fill=INK)
    img.alpha_composite(layer)


def hint_key(lay):
    """The layout's hint key, or None where the layout has no room for one."""
    s = lay.s
    if lay.name == 'desktop':
        # A "?" button right of Undo, in the buttons' own style.
        return keyed(pictures.button((44, 32), '?', s, BUTTON), (20, 18, 46))
    if lay.name == 'console':
        # The key help's last row: the SELECT button and what it does, as START's row shows.
        w, h = 72, 28
        row = Image.new('RGBA', (w, h), (0, 0, 0, 0))
        pill = pictures.keycap('SELECT', 11, s, (200, 204, 220), min_w=34)
        row.alpha_composite(pill, ((w - pill.size[0]) // 2, 1))
        _text(row, (w // 2, 14), '? hint', paint.font(paint.COND_BOLD, 9), (236, 236, 250), 'mt')
        return keyed(row, shade_of_panel(0.86))
    if lay.name == 'portrait':
        # A "?" button left of the direction pad, like the pad's own buttons.
        # A light key with a dark "?", as the key helps draw keys: the button stands out from
        # the strip and the "?" from the button by well over 4.5:1 (the pad's colours gave 4.4).
        b = paint.panel((24, 32), (200, 196, 240), INK, 6, border_w=1, top_light=0.4)
        _text(b, (12, 16), '?', paint.font(paint.BOLD, 17), (30, 26, 50), 'mm')
        return keyed(b, (30, 26, 66))
    if lay.name == 'wide':
        # A row under the key help, in the help's panel: a round "?" badge, Select, hint.
        w, h = 200, 30
        p = paint.panel((w, h), PANEL, INK, 8, border_w=1, top_light=0.25)
        badge = Image.new('RGBA', (88, 88), (0, 0, 0, 0))
        bd = ImageDraw.Draw(badge)
        bd.ellipse((0, 0, 87, 87), fill=INK)
        bd.ellipse((4, 4, 83, 83), fill=(50, 48, 70))
        _text(badge, (44, 46), '?', paint.font(paint.BOLD, 60), (255, 214, 100), 'mm')
        p.alpha_composite(badge.resize((22, 22), Image.LANCZOS), (12, 4))
        _text(p, (42, 4), 'Select / H', paint.font(paint.SANS, 9), (170, 166, 220), 'lt')
        _text(p, (42, 14), 'hint', paint.font(paint.BOLD, 11), (240, 240, 252), 'lt')
        return keyed(p, (20, 18, 46))
    return None


def shade_of_panel(f):
    return tuple(int(c * f) for c in PANEL)


def message_bar(lay):
    """The bar the lost-board message is printed on: under the board on the desktop, over the
    board's top or bottom edge elsewhere."""
    s = lay.s
    w, h = (480, 38) if lay.name == 'desktop' else (240 * s, 20 * s)
    p = paint.panel((w, h), PANEL, INK, 7 * s, border_w=max(1, s), top_light=0.3)
    ImageDraw.Draw(p).line((6 * s, h - 3 * s, w - 6 * s, h - 3 * s), fill=(120, 110, 190), width=max(1, s))
    return keyed(p, (20, 18, 46))
