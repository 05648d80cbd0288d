"""Colour-keyed 8-bit pictures: palette index 0 is the key, and the top-left pixel must hold it."""
from PIL import Image

KEY_RGB = (255, 0, 255)


def save_keyed_bmp(img, path):
    """img: a 'P' picture whose index 0 is the key colour. Refuses pictures the game would misread."""
    assert img.mode == 'P'
    pal = img.getpalette()[:768]
    pal += [0] * (768 - len(pal))
    assert tuple(pal[0:3]) == KEY_RGB
    # The display conversion keys on the colour value, so no other entry that is used may share it.
    used = set(img.getdata())
    for i in used:
        if i != 0:
            assert tuple(pal[3 * i:3 * i + 3]) != KEY_RGB, 'palette entry %d equals the key' % i
    assert img.getpixel((0, 0)) == 0, 'top-left pixel must be the key'
    img.save(path, format='BMP')


def rgba_to_keyed(rgba, colours=255, alpha_cut=128):
    """Quantises an RGBA picture to a palette of up to `colours` entries plus the key at index 0.
    Pixels below alpha_cut become the key; the rest keep their colour at full opacity."""
    w, h = rgba.size
    rgb = Image.new('RGB', (w, h), (0, 0, 0))
    rgb.paste(rgba.convert('RGB'), (0, 0))
    alpha = rgba.getchannel('A')
    opaque = alpha.point(lambda a: 255 if a >= alpha_cut else 0)
    # Quantise only the opaque pixels: paint the rest with an opaque colour already present.
    q = rgb.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = q.getpalette()[:colours * 3]
    pal += [0] * (colours * 3 - len(pal))
    out = Image.new('P', (w, h), 0)
    # Shift every index up by one so that 0 is free for the key.
    shifted = q.point(lambda i: min(i + 1, 255))
    out.paste(shifted, (0, 0), opaque)
    newpal = list(KEY_RGB) + pal[:765]
    newpal += [0] * (768 - len(newpal))
    # Keep the key colour unique.
    for i in range(1, 256):
        if tuple(newpal[3 * i:3 * i + 3]) == KEY_RGB:
            newpal[3 * i + 2] = 254
    out.putpalette(newpal)
    return out
