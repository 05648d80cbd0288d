#!/usr/bin/env python3
"""The desktop icon (dist/kelvaro.png): the goal tile of the first world, 64 x 64."""
import os
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
top = os.path.join(here, "..", "..")
sheet = Image.open(os.path.join(top, "media", "klocki.jpg")).convert("RGB")
size = 48  # the desktop set's tiles: 24 x scale 2
goal = 14  # frame of the goal tile, 7 frames to a row
x, y = (goal % 7) * size, (goal // 7) * size
icon = sheet.crop((x, y, x + size, y + size)).resize((64, 64), Image.LANCZOS)
icon.save(os.path.join(top, "dist", "kelvaro.png"), optimize=True)
