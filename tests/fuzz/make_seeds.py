#!/usr/bin/python3
"""Writes the hand-made seed inputs of the fuzz corpora, and copies in the shipped media files
that the readers meet in play. Deterministic; run from anywhere: make_seeds.py [media folder]."""
import io
import os
import struct
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
MEDIA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "media")


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def shipped(name):
    path = os.path.join(MEDIA, name)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


# config.tll: device profile, scale, width, height.
for name, text in [
    ("console", "3 1 320 240"), ("desktop-800x600", "4 2 800 600"), ("empty", ""),
    ("one-number", "3"), ("cut-in-a-number", "3 1 32"), ("negative", "-1 -1 -1 -1"),
    ("huge", "99999999999 1 320 240"), ("zero-scale", "3 0 320 240"),
    ("too-wide", "3 1 99999 240"), ("junk", "\x00\xff junk \x80"),
    ("signs-and-spaces", "  +3\t+1\n320\r\n240 tail"), ("int-max-plus-one", "3 1 320 2147483648"),
    ("int-min", "3 1 320 -2147483648"), ("scale-too-big", "1 17 320 240"),
]:
    put("config", name, text)
data = shipped("config.tll")
if data is not None:
    put("config", "shipped", data)

# opt.tll: music, effects, full screen, fades off, sound on.
for name, text in [
    ("defaults", "5 8 0 0 1"), ("two-numbers", "2 7"), ("empty", ""), ("one-digit", "9"),
    ("negative", "-5 -5 -1 -1 -1"), ("huge", "99999999999"), ("line-end", "8 8 1 1 0\n"),
    ("extra", "5 8 0 0 1 extra"), ("extremes", "2147483647 -2147483648 0 0 1"), ("junk", "junk"),
    ("four-numbers", "5 8 0 0"), ("sign-alone", "5 - 0"), ("huge-later", "5 8 999999999999999 0 1"),
]:
    put("options", name, text)

# cont.tll: the level to continue from.
for name, text in [
    ("level-13", "13"), ("level-80", "80"), ("level-81", "81"), ("zero", "0"), ("negative", "-1"),
    ("empty", ""), ("huge", "99999999999"), ("spaces", " 37\n"), ("trailing", "37abc"),
    ("word", "abc"), ("plus", "+5"), ("sign-alone", "-"), ("int-max", "2147483647"),
]:
    put("saved_game", name, text)


# level.txt: 80 levels of 100 raw cell codes, row by row.
def level_file(levels):
    out = bytearray(8000)
    for n, cells in levels.items():
        for (x, y), code in cells.items():
            out[(n - 1) * 100 + y * 10 + x] = code
    return bytes(out)


# One level with every kind of cell on a walkable path: start, counts, arrows, a teleport pair, goal.
walk = {(0, 0): 14, (1, 0): 2, (2, 0): 10, (3, 0): 1, (3, 1): 13, (3, 2): 16, (7, 7): 19,
        (8, 7): 3, (8, 8): 11, (8, 6): 1, (9, 6): 15, (7, 6): 12, (6, 6): 17, (0, 9): 20,
        (1, 9): 18, (5, 5): 21}
put("level", "walk-every-cell", level_file({1: walk, 80: walk}))
put("level", "all-empty", bytes(8000))
put("level", "one-byte", b"\x0e")
put("level", "one-short", level_file({1: walk})[:7999])
put("level", "one-long", level_file({1: walk}) + b"\x01")
put("level", "all-ff", b"\xff" * 8000)
put("level", "line-ends-are-cells", (b"\x0e\x0a\x0d\x0f" * 2000))
put("level", "two-starts", level_file({1: {(0, 0): 14, (5, 5): 14, (1, 0): 1, (9, 9): 15}}))
put("level", "teleport-without-partner", level_file({1: {(0, 0): 14, (1, 0): 16, (9, 9): 15}}))
data = shipped("level.txt")
if data is not None:
    put("level", "shipped", data)


# gfx.def, a zero byte, then gfx.pak.
def pack_input(index, pak):
    return index.encode("latin-1") + b"\0" + pak


put("pack", "two-entries", pack_input("a.jpg 0 100\nb.jpg 100 50\nend\n", bytes(range(150))))
put("pack", "end-only", pack_input("end", b"xyz"))
put("pack", "end-with-numbers-then-text", pack_input("a.jpg 0 3 end 0 0 more 1 2", b"abc"))
put("pack", "one-entry", pack_input("intro.jpg 0 4\nend\n", b"data"))
put("pack", "negative-offset", pack_input("a.jpg -5 10\nb.jpg 0 2\nend\n", b"0123456789"))
put("pack", "huge-size", pack_input("a.jpg 0 2147483647\nb.jpg 0 1\nend\n", b"0123"))
put("pack", "past-the-end", pack_input("a.jpg 100 10\nb.jpg 2 100\nend\n", b"0123"))
put("pack", "long-name", pack_input("x" * 40 + ".jpg 0 2\ny.jpg 0 1\nend\n", b"ab"))
put("pack", "no-end", pack_input("a.jpg 0 1\nb.jpg 1 1\n", b"ab"))
put("pack", "thousand-and-one", pack_input("".join("p%d.jpg %d 1\n" % (i, i % 8) for i in range(1001)), b"abcdefgh"))
put("pack", "empty-index", pack_input("", b"ab"))
put("pack", "numbers-missing", pack_input("a.jpg\nb.jpg 0\nend\n", b"ab"))
put("pack", "huge-number", pack_input("a.jpg 99999999999 1\nb.jpg 0 1\nend\n", b"ab"))
data, pak = shipped("gfx.def"), shipped("gfx.pak")
if data is not None:
    # The shipped index with an empty data file, and with a short data file.
    put("pack", "shipped-index", pack_input(data.decode("latin-1"), b""))
    put("pack", "shipped-index-short-pak", pack_input(data.decode("latin-1"), (pak or b"")[:4096]))


# Font metrics: heading (13 bytes), count, label (18), characters, label (19), widths,
# label (18), rectangles.
def metrics(chars, rects, count=None, widths=None):
    n = len(chars) if count is None else count
    out = "Font metrics\n" + str(n) + "\nCharacters list:\n"
    out += "".join(c + " " for c in chars)
    out += "\nCharacter widths:\n"
    out += "".join("%d " % w for w in (widths or [r[2] for r in rects]))
    out += "\nGlyph rectangles\n"
    out += "".join("%d %d %d %d\n" % r for r in rects)
    return out


abc = metrics("abc", [(0, 0, 5, 9), (6, 0, 4, 9), (11, 0, 6, 9)])
put("font", "three-glyphs", abc)
put("font", "empty", "")
put("font", "heading-only", "Font metrics\n")
put("font", "count-only", "Font metrics\n3")
put("font", "cut-in-the-rectangles", abc[: len(abc) - 9])
put("font", "count-300", metrics("ab", [(0, 0, 5, 9), (6, 0, 4, 9)], count=300))
put("font", "count-negative", metrics("ab", [(0, 0, 5, 9), (6, 0, 4, 9)], count=-4))
put("font", "count-huge", metrics("ab", [(0, 0, 5, 9)], count=99999999999))
everything = "".join(chr(c) for c in range(1, 256))
put("font", "all-255", metrics(everything, [(i, 0, 3, 9) for i in range(255)]))
put("font", "all-256", metrics(chr(0) + everything, [(i, 0, 3, 9) for i in range(256)]))
put("font", "huge-rectangles", metrics("ab", [(2147483647, 2147483647, 2147483647, 2147483647), (-2147483648, -1, -5, -9)]))
put("font", "listed-twice", metrics("aab", [(0, 0, 5, 9), (6, 0, 4, 9), (11, 0, 6, 9)]))
for name in ("verdana12.txt", "verdana10.txt", "verdana7.txt", "bravo80.txt"):
    data = shipped(name)
    if data is not None:
        put("font", "shipped-" + name[:-4], data)


# Pictures through the pack: one flag byte (bit 0 colour key, bit 1 alpha), then the file.
def picture(img, fmt, **kw):
    out = io.BytesIO()
    img.save(out, fmt, **kw)
    return out.getvalue()


pal = Image.new("P", (30, 26))
pal.putpalette([i % 256 for i in range(768)])
for y in range(26):
    for x in range(30):
        pal.putpixel((x, y), (x * 7 + y * 3) % 16)
rgb = Image.new("RGB", (30, 26))
for y in range(26):
    for x in range(30):
        rgb.putpixel((x, y), (x * 8, y * 9, (x + y) * 4))
bmp8, bmp24, jpg, png = picture(pal, "BMP"), picture(rgb, "BMP"), picture(rgb, "JPEG", quality=80), picture(rgb, "PNG")
put("sprite", "bmp8-keyed", b"\x01" + bmp8)
put("sprite", "bmp8-plain", b"\x00" + bmp8)
put("sprite", "bmp24-keyed", b"\x01" + bmp24)
put("sprite", "bmp24-alpha", b"\x02" + bmp24)
put("sprite", "jpeg", b"\x00" + jpg)
put("sprite", "png", b"\x03" + png)
put("sprite", "bmp-cut", b"\x01" + bmp8[:100])
# Cut inside the width field: the decoder fills the rest of the header from uninitialised memory.
put("sprite", "bmp-cut-in-the-width", b"\x00" + bmp8[:20])
put("sprite", "jpeg-cut", b"\x00" + jpg[: len(jpg) // 2])
put("sprite", "junk", b"\x00" + bytes(range(256)))
put("sprite", "empty-picture", b"\x01")
# A header that claims a huge picture over a few bytes of pixels.
huge = bytearray(bmp24)
huge[18:26] = (30000).to_bytes(4, "little") + (30000).to_bytes(4, "little")
put("sprite", "bmp-claims-huge", b"\x00" + bytes(huge))
# Crafted around the size check: many empty comments before a frame header that claims a huge
# picture, the same before a real one, a progressive huge frame, PNG headers past the limits.
level = shipped("level.jpg") or jpg
frame = next(i for i in range(2, len(level) - 9) if level[i] == 0xff and level[i + 1] in (0xc0, 0xc2))


def jpeg_sized(w, h, comments=0, kind=None):
    b = bytearray(level)
    if w or h:
        b[frame + 5:frame + 9] = struct.pack(">HH", h, w)
    if kind:
        b[frame + 1] = kind
    return bytes(b[:2]) + b"\xff\xfe\x00\x02" * comments + bytes(b[2:])


def png_header(w, h, depth=8, colour=2):
    import zlib
    chunk = b"IHDR" + struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + chunk + struct.pack(">I", zlib.crc32(chunk))


put("sprite", "crafted-comments-before-a-huge-frame", b"\x00" + jpeg_sized(8000, 8000, 5000)[:65535])
put("sprite", "crafted-comments-before-the-frame", b"\x00" + jpeg_sized(0, 0, 2000))
put("sprite", "crafted-progressive-huge", b"\x00" + jpeg_sized(8000, 8000, 0, 0xc2))
put("sprite", "crafted-too-many-pixels", b"\x00" + jpeg_sized(3000, 3000))
put("sprite", "crafted-png-huge", b"\x00" + png_header(65536, 65536) + png[33:])
put("sprite", "crafted-png-too-many-pixels", b"\x00" + png_header(3000, 3000) + png[33:])
put("sprite", "crafted-png-palette", b"\x01" + picture(pal, "PNG"))
for name in ("particle.bmp", "ja.bmp"):
    data = shipped(name)
    if data is not None and len(data) <= 65536:
        put("sprite", "shipped-" + name[:-4], (b"\x01" if name.endswith(".bmp") else b"\x00") + data)


# Effects: the shipped samples of up to 64 KB, and headers with the numbers the mixer must not
# be handed (no channels, impossible rates) or cut short.
for name in ("zo_1.wav", "zo_2.wav", "level_n.wav", "maybe.wav"):
    data = shipped(name)
    if data is not None and len(data) <= 65536:
        put("sound", "shipped-" + name[:-4], data)


def wav(channels, rate, bits, samples):
    body = bytes(samples)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    return b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(body)) + b"WAVE" + \
        b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body)) + body


put("sound", "mono-16", wav(1, 22050, 16, 200))
put("sound", "stereo-8", wav(2, 11025, 8, 200))
put("sound", "no-channels", wav(0, 22050, 16, 200))
put("sound", "rate-1", wav(1, 1, 16, 200))
put("sound", "rate-huge", wav(1, 0x7fffffff, 16, 200))
put("sound", "six-channels", wav(6, 22050, 16, 240))
put("sound", "cut-in-the-rate", wav(1, 22050, 16, 200)[:26])
put("sound", "list-chunk-first", wav(1, 22050, 16, 200)[:12] + b"LIST" + struct.pack("<I", 4) + b"INFO" + wav(1, 22050, 16, 200)[12:])
put("sound", "chunk-size-huge", wav(1, 22050, 16, 200)[:12] + b"JUNK" + struct.pack("<I", 0xfffffff0) + wav(1, 22050, 16, 200)[12:])
put("sound", "empty", b"")
# Crafted around the chunk padding: an odd chunk left unpadded, after which a reader that does
# not pad finds a format of 0 channels at 3 a second; an odd chunk properly padded; and the
# numbers a sample's format must not hold.
good = wav(1, 22050, 16, 200)
bad_fmt = struct.pack("<HHIIHH", 1, 0, 3, 0, 0, 16)
put("sound", "crafted-odd-chunk-unpadded", good[:12] + b"junk" + struct.pack("<I", 3) + b"abc" +
    b"fmt " + struct.pack("<I", 16) + bad_fmt + good[12:])
put("sound", "crafted-odd-chunk-padded", good[:12] + b"LIST" + struct.pack("<I", 3) + b"abc\0" + good[12:])
put("sound", "crafted-twelve-bits", wav(1, 22050, 12, 200))
put("sound", "crafted-rate-3", wav(1, 3, 16, 200))
put("sound", "crafted-data-past-the-end", good[:40] + struct.pack("<I", 0x7ffffff0) + good[44:])
put("sound", "crafted-wave-twice", b"RIFFWAVEWAVEdata" + bytes(4))
put("sound", "crafted-float", good[:20] + struct.pack("<HHIIHH", 3, 1, 22050, 88200, 4, 32) + good[36:])

# Tracks: the shipped modules.
for name in ("intro.mod", "zo_gra5.mod"):
    data = shipped(name)
    if data is not None:
        put("music", "shipped-" + name[:-4], data)
put("music", "empty", b"")
put("music", "signature-only", bytes(1080) + b"M.K.")
