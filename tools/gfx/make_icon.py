#!/usr/bin/python3
"""The desktop icons (dist/icons/kelvaro-SIZE.png at 48, 64, 128 and 256 pixels): the marker
stepping onto the goal tile of the first world, on a rounded square with transparent corners.
Usage: make_icon.py [--check]   (--check compares with the committed icons instead of writing)"""
import io
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boards    # noqa: E402
import sprites   # noqa: E402

SIZES = (48, 64, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "dist", "icons")


def icon(size):
    # Drawn at each size rather than scaled from one picture, so the small icons stay sharp.
    # The tile fills the icon; its grout edge becomes a thin dark rim inside the rounded corners.
    img = boards.tile(14, boards.THEMES[0], size).convert("RGBA")
    # The marker, half a cell high, steps onto the goal from its lower right corner; the star
    # stays in sight.
    marker_size = round(size * 0.5)
    marker = sprites._marker_frame(2, 0, marker_size)
    img.alpha_composite(marker, (size - marker_size - round(size * 0.02), size - marker_size - round(size * 0.02)))
    # Corners cut round, drawn four times larger so the edge is smooth.
    ss = 4
    mask = Image.new("L", (size * ss, size * ss), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, size * ss - 1, size * ss - 1), size * ss * 0.18, fill=255)
    img.putalpha(mask.resize((size, size), Image.LANCZOS))
    return img


def png_bytes(img):
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=True)
    return out.getvalue()


def main():
    check = sys.argv[1:] == ["--check"]
    status = 0
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        path = os.path.join(OUT, "kelvaro-%d.png" % size)
        data = png_bytes(icon(size))
        if check:
            with open(path, "rb") as f:
                if f.read() != data:
                    print("%s differs from what make_icon.py makes" % os.path.relpath(path))
                    status = 1
        else:
            with open(path, "wb") as f:
                f.write(data)
    return status


if __name__ == "__main__":
    sys.exit(main())
