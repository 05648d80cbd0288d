"""Drawing helpers shared by every picture: gradients, seeded noise, glows, panels and lettering.
Everything is drawn from fixed seeds, so the same inputs give the same pixels."""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

DEJAVU = '/usr/share/fonts/truetype/dejavu/'
SANS = 'DejaVuSans.ttf'
BOLD = 'DejaVuSans-Bold.ttf'
COND_BOLD = 'DejaVuSansCondensed-Bold.ttf'
SERIF_BOLD = 'DejaVuSerif-Bold.ttf'

INK = (14, 10, 24)   # the dark outline colour shared with the fonts


def font(face, size):
    return ImageFont.truetype(DEJAVU + face, max(4, int(round(size))))


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(len(a)))


def shade(c, f):
    """f > 1 lightens toward white, f < 1 darkens toward black."""
    if f >= 1:
        return mix(c, (255, 255, 255), min(1.0, f - 1))
    return mix((0, 0, 0), c, max(0.0, f))


def solid(size, colour):
    return Image.new('RGB', size, colour)


def ramp(size, stops, horizontal=False):
    """A gradient through the (position 0..1, colour) stops."""
    w, h = size
    n = w if horizontal else h
    line = Image.new('RGB', (n, 1))
    px = line.load()
    for i in range(n):
        t = i / max(1, n - 1)
        for k in range(len(stops) - 1):
            p0, c0 = stops[k]
            p1, c1 = stops[k + 1]
            if t <= p1 or k == len(stops) - 2:
                u = 0 if p1 == p0 else min(1, max(0, (t - p0) / (p1 - p0)))
                px[i, 0] = mix(c0, c1, u)
                break
    if horizontal:
        return line.resize((w, h), Image.NEAREST)
    return line.transpose(Image.ROTATE_270).transpose(Image.FLIP_LEFT_RIGHT).resize((w, h), Image.NEAREST)


def noise(size, cells, seed, octaves=3):
    """Smooth value noise (L, 0..255) from seeded random grids upscaled bicubically."""
    w, h = size
    rnd = random.Random(seed)
    acc = Image.new('L', size, 128)
    amp = 1.0
    total = 0.0
    layers = []
    for o in range(octaves):
        gw = max(2, cells * (2 ** o) * w // max(w, h) + 2)
        gh = max(2, cells * (2 ** o) * h // max(w, h) + 2)
        g = Image.new('L', (gw, gh))
        g.putdata([rnd.randrange(256) for _ in range(gw * gh)])
        layers.append((g.resize(size, Image.BICUBIC), amp))
        total += amp
        amp *= 0.5
    acc = layers[0][0]
    weight = layers[0][1]
    for img, a in layers[1:]:
        acc = Image.blend(acc, img, a / (weight + a))
        weight += a
    # Stretch the contrast back out (blending flattens it).
    lo, hi = acc.getextrema()
    if hi > lo:
        acc = acc.point(lambda v: int((v - lo) * 255 / (hi - lo)))
    return acc


def tint(mask, colour):
    """An RGBA layer of one colour whose alpha is mask."""
    layer = Image.new('RGBA', mask.size, colour + (0,))
    layer.putalpha(mask)
    return layer


def over(base, layer, pos=(0, 0)):
    """Alpha-composites an RGBA layer onto an RGB or RGBA base (in place) at pos."""
    if base.mode == 'RGBA':
        base.alpha_composite(layer, pos)
    else:
        base.paste(layer, pos, layer)
    return base


def glow(size, centre, radius, colour, strength=1.0, squash=1.0):
    """A soft round light (RGBA)."""
    w, h = size
    # radial_gradient reaches 181 at the middle of each edge: map that distance to zero light.
    g = Image.radial_gradient('L').point(lambda v: int(255 * strength * max(0.0, 1 - v / 181.0) ** 2))
    g = g.resize((max(1, int(radius * 2)), max(1, int(radius * 2 * squash))), Image.BICUBIC)
    mask = Image.new('L', size, 0)
    mask.paste(g, (int(centre[0] - radius), int(centre[1] - radius * squash)))
    return tint(mask, colour)


def vignette(img, amount=0.55, colour=(0, 0, 0)):
    w, h = img.size
    g = Image.radial_gradient('L').resize((w, h), Image.BICUBIC)
    g = g.point(lambda v: int(min(255, max(0, (v - 90) * 1.6)) * amount))
    return over(img, tint(g, colour))


def stars(img, count, seed, area=None, colours=((255, 255, 255),), maxr=1.2):
    rnd = random.Random(seed)
    w, h = img.size
    x0, y0, x1, y1 = area or (0, 0, w, h)
    layer = Image.new('RGBA', img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x = rnd.uniform(x0, x1)
        y = rnd.uniform(y0, y1)
        r = rnd.uniform(0.3, maxr)
        c = rnd.choice(colours)
        a = rnd.randint(60, 230)
        d.ellipse((x - r, y - r, x + r, y + r), fill=c + (a,))
    return over(img, layer)


def text_mask(text, fnt, stroke=0, spacing=0):
    """Coverage of text (L) cropped to its box with stroke room, and the box's offset."""
    l, t, r, b = fnt.getbbox(text, stroke_width=stroke)
    m = Image.new('L', (r - l + 2, b - t + 2), 0)
    ImageDraw.Draw(m).text((1 - l, 1 - t), text, font=fnt, fill=255, stroke_width=stroke, stroke_fill=255)
    return m


def lettering(text, fnt, fill_top, fill_bottom, outline=INK, stroke=2, shadow=(0, 0), shadow_blur=0,
              shadow_colour=(0, 0, 0, 170), highlight=None):
    """A piece of display lettering (RGBA): gradient fill, dark stroke and an optional soft shadow."""
    inner = text_mask(text, fnt, 0)
    outer = text_mask(text, fnt, stroke)
    pad = stroke + abs(shadow[0]) + abs(shadow[1]) + shadow_blur * 2 + 2
    w, h = outer.size[0] + 2 * pad, outer.size[1] + 2 * pad
    out = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    if shadow != (0, 0) or shadow_blur:
        sm = Image.new('L', (w, h), 0)
        sm.paste(outer, (pad + shadow[0], pad + shadow[1]))
        if shadow_blur:
            sm = sm.filter(ImageFilter.GaussianBlur(shadow_blur))
        sm = sm.point(lambda v: v * shadow_colour[3] // 255)
        out.alpha_composite(tint(sm, shadow_colour[:3]))
    om = Image.new('L', (w, h), 0)
    om.paste(outer, (pad, pad))
    out.alpha_composite(tint(om, outline))
    im = Image.new('L', (w, h), 0)
    im.paste(inner, (pad + stroke, pad + stroke))
    grad = ramp((w, h), [(0, fill_top), (1, fill_bottom)]) if not isinstance(fill_top, list) else \
        ramp((w, h), fill_top)
    grad = grad.convert('RGBA')
    grad.putalpha(im)
    out.alpha_composite(grad)
    if highlight:
        # A thin light line along the upper half of the letters.
        hm = ImageChops.subtract(im, ImageChops.offset(im, 0, max(1, stroke // 2)))
        hm = hm.point(lambda v: v * highlight[3] // 255)
        out.alpha_composite(tint(hm, highlight[:3]))
    return out


def paste_centered(base, layer, cx, cy):
    over(base, layer, (int(round(cx - layer.size[0] / 2)), int(round(cy - layer.size[1] / 2))))


def panel(size, fill, border, radius, border_w=2, top_light=0.18, alpha=255, shadow=0):
    """A rounded panel (RGBA) with a lighter top edge and a dark rim."""
    w, h = size
    out = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    m = Image.new('L', (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=255)
    rim = tint(m, border)
    out.alpha_composite(rim)
    m2 = Image.new('L', (w, h), 0)
    ImageDraw.Draw(m2).rounded_rectangle((border_w, border_w, w - 1 - border_w, h - 1 - border_w),
                                         max(0, radius - border_w), fill=255)
    body = ramp((w, h), [(0, shade(fill, 1 + top_light)), (0.5, fill), (1, shade(fill, 0.8))]).convert('RGBA')
    body.putalpha(m2)
    out.alpha_composite(body)
    if alpha < 255:
        a = out.getchannel('A').point(lambda v: v * alpha // 255)
        out.putalpha(a)
    return out


def supersample(size, ss, painter):
    """Calls painter(img, ss) on an RGBA canvas ss times larger and returns it shrunk to size."""
    w, h = size
    big = Image.new('RGBA', (w * ss, h * ss), (0, 0, 0, 0))
    painter(big, ss)
    return big.resize((w, h), Image.LANCZOS)


def save_jpeg(img, path, quality=85, sharp=False):
    img = img.convert('RGB')
    # 4:4:4 keeps small coloured details (digits, key help) crisp; large pictures use 4:2:0.
    img.save(path, format='JPEG', quality=quality, subsampling=0 if sharp else 2, optimize=True)
