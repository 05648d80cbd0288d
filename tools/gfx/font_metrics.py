"""Reads a font metrics file exactly as the game does (byte counts and "%d" scanning), so the
generated files can be checked, and measures and prints text the way the game's fonts do."""


class Reader:
    def __init__(self, data):
        self.b = data
        self.i = 0

    def skip(self, n):
        if self.i + n > len(self.b):
            raise ValueError('file ends inside a label at byte %d' % self.i)
        self.i += n

    def byte(self):
        if self.i >= len(self.b):
            raise ValueError('file ends at byte %d' % self.i)
        c = self.b[self.i]
        self.i += 1
        return c

    def scan_int(self):
        """fscanf("%d"): skip white space, optional sign, at least one digit."""
        while self.i < len(self.b) and self.b[self.i] in b' \t\n\r\v\f':
            self.i += 1
        start = self.i
        if self.i < len(self.b) and self.b[self.i] in b'+-':
            self.i += 1
        digits = self.i
        while self.i < len(self.b) and 48 <= self.b[self.i] <= 57:
            self.i += 1
        if self.i == digits:
            raise ValueError('no number at byte %d' % start)
        return int(self.b[start:self.i])


def read_metrics(data):
    """Returns (glyph_index[256], rects[N], numbers[N], chars[N]) as the game's LoadMetrics fills
    them; chars are the character codes in file order."""
    r = Reader(data)
    r.skip(13)
    n = r.scan_int()
    if not 0 < n <= 255:
        raise ValueError('glyph count %d out of range' % n)
    r.skip(18)
    index = [0] * 256
    chars = []
    for i in range(n):
        c = r.byte()
        index[c] = i
        chars.append(c)
        r.skip(1)
    r.skip(19)
    numbers = []
    for _ in range(n):
        numbers.append(r.scan_int())
        r.skip(1)
    r.skip(18)
    rects = []
    for _ in range(n):
        v = []
        for _ in range(4):
            v.append(r.scan_int())
            r.skip(1)
        rects.append(tuple(v))
    return index, rects, numbers, chars


class BitmapFont:
    """A generated font, printable onto PIL pictures the way the game prints (for mock screens)."""

    def __init__(self, bmp_path, txt_path, space, step):
        from PIL import Image
        with open(txt_path, 'rb') as f:
            self.index, self.rects, _, _ = read_metrics(f.read())
        pic = Image.open(bmp_path)
        self.pic = pic.convert('RGBA')
        # Colour key: every pixel with the top-left pixel's palette index is transparent.
        key = pic.getpixel((0, 0))
        mask = Image.new('L', pic.size, 0)
        mask.putdata([0 if i == key else 255 for i in pic.getdata()])
        self.pic.putalpha(mask)
        self.space = space
        self.step = step

    def width(self, text):
        w = 0
        for ch in text:
            w += self.space if ch == ' ' else self.rects[self.index[ord(ch)]][2] + 1
        return w

    def draw(self, canvas, x, y, text, style=0, align=0, a=0, b=0):
        W = canvas.size[0]
        tw = self.width(text)
        if align == 1:
            x = a + (b - a - tw) // 2 if (a or b) else (W - tw) // 2
        elif align == 2:
            x = (b if (a or b) else W) - tw
        start = x
        for ch in text:
            if ch == ' ':
                x += self.space
                continue
            gx, gy, gw, gh = self.rects[self.index[ord(ch)]]
            part = self.pic.crop((gx, gy + self.step * style, gx + gw, gy + self.step * style + gh))
            canvas.paste(part, (int(x), int(y)), part)
            x += gw + 1
        return start, tw
