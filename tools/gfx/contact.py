#!/usr/bin/python3
"""Contact sheets: every picture and sheet of a media set on one page, docs/contact-<set>.png.
Colour-keyed pictures are shown over a checkerboard so the transparent parts show as such.
Usage: contact.py [set name ...]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw   # noqa: E402

import paint                        # noqa: E402
from layouts import LAYOUTS, REPO   # noqa: E402

ORDER = ['loading.jpg', 'intro.jpg', 'gra.jpg', 'level.jpg', 'bad.jpg', 'areyou.jpg', 'end1.jpg',
         'end2.jpg', 'end3.jpg', 'end4.jpg'] + ['%d.jpg' % g for g in range(1, 9)] + \
        ['klocki.jpg'] + ['klocki%d.jpg' % g for g in range(2, 9)] + \
        ['ja.bmp', 'particle.bmp', 'verdana12.bmp', 'verdana10.bmp', 'verdana7.bmp', 'bravo80.bmp']


def checker(size, cell=4):
    img = Image.new('RGB', size, (70, 70, 80))
    d = ImageDraw.Draw(img)
    for y in range(0, size[1], cell):
        for x in range(0, size[0], cell):
            if (x // cell + y // cell) % 2:
                d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=(110, 110, 120))
    return img


def thumb(path, max_w, max_h):
    img = Image.open(path)
    img.load()
    if path.endswith('.bmp'):
        key = img.getpixel((0, 0))
        mask = Image.new('L', img.size)
        mask.putdata([0 if i == key else 255 for i in img.getdata()])
        base = checker(img.size)
        base.paste(img.convert('RGB'), (0, 0), mask)
        img = base
    img = img.convert('RGB')
    w, h = img.size
    f = min(max_w / w, max_h / h)
    if f >= 2:
        f = int(f)
        return img.resize((w * f, h * f), Image.NEAREST), f
    if f < 1:
        return img.resize((max(1, int(w * f)), max(1, int(h * f))), Image.LANCZOS), f
    return img, 1


def contact(lay):
    cols, cw, ch = 4, 300, 230
    names = [n for n in ORDER if os.path.exists(os.path.join(lay.path, n))]
    rows = (len(names) + cols - 1) // cols
    head = 40
    sheet = Image.new('RGB', (cols * cw, head + rows * ch), (24, 22, 36))
    d = ImageDraw.Draw(sheet)
    d.text((10, 10), 'Kelvaro media, %s set (%s, config.tll "%s")' % (lay.name, lay.folder, lay.config_text),
           font=paint.font(paint.BOLD, 16), fill=(255, 220, 120))
    small = paint.font(paint.SANS, 12)
    for i, n in enumerate(names):
        x, y = (i % cols) * cw, head + (i // cols) * ch
        t, f = thumb(os.path.join(lay.path, n), cw - 16, ch - 36)
        sheet.paste(t, (x + (cw - t.size[0]) // 2, y + 4))
        size = Image.open(os.path.join(lay.path, n)).size
        label = '%s  %dx%d%s' % (n, size[0], size[1], '' if f == 1 else '  (shown x%s)' % (
            ('%d' % f) if f >= 2 else '%.2f' % f))
        d.text((x + cw // 2, y + ch - 22), label, font=small, fill=(220, 220, 235), anchor='mt')
    out = os.path.join(REPO, 'docs', 'contact-%s.png' % lay.name)
    # A 256-colour PNG keeps the page small enough to commit.
    sheet.quantize(256, method=Image.Quantize.MEDIANCUT).save(out, optimize=True)
    return out


def main(argv):
    for lay in LAYOUTS:
        if len(argv) > 1 and lay.name not in argv[1:]:
            continue
        print('wrote', os.path.relpath(contact(lay), REPO))


if __name__ == '__main__':
    main(sys.argv)
