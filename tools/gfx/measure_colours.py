#!/usr/bin/python3
"""How far apart the cell kinds look, to players with full colour vision and to colour-blind
players: CIEDE2000 colour differences between the tiles of every world's tile sheet, in plain
view and under full-severity protanopia, deuteranopia and tritanopia (the Machado, Oliveira and
Fernandes 2009 matrices, applied in linear sRGB). Needs Debian's python3-numpy.

    /usr/bin/python3 tools/gfx/measure_colours.py [--set NAME ...] [--check]

A tile's colour is what the eye takes from it at a glance: the median (in CIELAB) of the pixels
inside its rim, leaving out the dark outlines (L* below 20) and the white symbols (L* above 85
with chroma below 15). Two figures come out:

- teleport pairs: the smallest difference between a tile of one pair and a tile of another pair
  (entry or exit), for each view; held to at least 20;
- cell kinds within a world (count cells 1..9, arrows, start, goal, each teleport pair): the
  smallest difference between two kinds, over every view; held to at least 10.

With --check the script exits 1 when a figure is below its floor."""

import argparse
import itertools
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layouts import LAYOUTS, by_name   # noqa: E402

SHEETS = ['klocki.jpg'] + ['klocki%d.jpg' % g for g in range(2, 9)]
COLUMNS = 7
PAIR_FLOOR = 20.0
KIND_FLOOR = 10.0

# Machado, Oliveira and Fernandes (2009), severity 1.0, for linear RGB.
SIMULATIONS = {
    'normal': np.eye(3),
    'protanopia': np.array([[0.152286, 1.052583, -0.204868],
                            [0.114503, 0.786281, 0.099216],
                            [-0.003882, -0.048116, 1.051998]]),
    'deuteranopia': np.array([[0.367322, 0.860646, -0.227968],
                              [0.280085, 0.672501, 0.047413],
                              [-0.011820, 0.042940, 0.968881]]),
    'tritanopia': np.array([[1.255528, -0.076749, -0.178779],
                            [-0.078411, 0.930809, 0.147602],
                            [0.004733, 0.691367, 0.303900]]),
}
VIEWS = list(SIMULATIONS)

# Kinds of cell by tile frame: counts 0..8, arrows 9..12, start 13, goal 14, teleports 15..20.
KINDS = [('count', range(0, 9)), ('arrow', range(9, 13)), ('start', [13]), ('goal', [14]),
         ('pair 1', [15, 18]), ('pair 2', [16, 19]), ('pair 3', [17, 20])]


# ------------------------------------------------------------------ colour science

def to_linear(rgb8):
    c = np.asarray(rgb8, dtype=float) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def lab_of_linear(lin):
    m = np.array([[0.4124564, 0.3575761, 0.1804375],
                  [0.2126729, 0.7151522, 0.0721750],
                  [0.0193339, 0.1191920, 0.9503041]])
    xyz = lin @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > (6 / 29) ** 3, np.cbrt(xyz), xyz / (3 * (6 / 29) ** 2) + 4 / 29)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def simulate(lin, view):
    return np.clip(lin @ SIMULATIONS[view].T, 0.0, 1.0)


def ciede2000(lab1, lab2):
    """CIEDE2000 difference (kL = kC = kH = 1) between two CIELAB colours."""
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    c1, c2 = np.hypot(a1, b1), np.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - np.sqrt(cm ** 7 / (cm ** 7 + 25.0 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = np.hypot(a1p, b1), np.hypot(a2p, b2)
    h1p = np.degrees(np.arctan2(b1, a1p)) % 360
    h2p = np.degrees(np.arctan2(b2, a2p)) % 360
    dLp = L2 - L1
    dCp = c2p - c1p
    if c1p * c2p == 0:
        dhp = 0.0
    elif abs(h2p - h1p) <= 180:
        dhp = h2p - h1p
    elif h2p - h1p > 180:
        dhp = h2p - h1p - 360
    else:
        dhp = h2p - h1p + 360
    dHp = 2 * np.sqrt(c1p * c2p) * np.sin(np.radians(dhp / 2))
    Lm = (L1 + L2) / 2
    cmp_ = (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hm = (h1p + h2p + 360) / 2
    else:
        hm = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * np.cos(np.radians(hm - 30)) + 0.24 * np.cos(np.radians(2 * hm))
         + 0.32 * np.cos(np.radians(3 * hm + 6)) - 0.20 * np.cos(np.radians(4 * hm - 63)))
    d_theta = 30 * np.exp(-((hm - 275) / 25) ** 2)
    rc = 2 * np.sqrt(cmp_ ** 7 / (cmp_ ** 7 + 25.0 ** 7))
    sl = 1 + 0.015 * (Lm - 50) ** 2 / np.sqrt(20 + (Lm - 50) ** 2)
    sc = 1 + 0.045 * cmp_
    sh = 1 + 0.015 * cmp_ * t
    rt = -np.sin(np.radians(2 * d_theta)) * rc
    return float(np.sqrt((dLp / sl) ** 2 + (dCp / sc) ** 2 + (dHp / sh) ** 2
                         + rt * (dCp / sc) * (dHp / sh)))


# ------------------------------------------------------------------ tiles

def tile_frames(path, size):
    sheet = np.asarray(Image.open(path).convert('RGB'))
    frames = []
    for f in range(21):
        x, y = (f % COLUMNS) * size, (f // COLUMNS) * size
        frames.append(sheet[y:y + size, x:x + size])
    return frames


def tile_colour(frame, view, inset):
    """The tile's colour in CIELAB as seen in the given view."""
    inner = frame[inset:-inset, inset:-inset].reshape(-1, 3)
    lin = to_linear(inner)
    lab = lab_of_linear(lin)
    chroma = np.hypot(lab[:, 1], lab[:, 2])
    keep = (lab[:, 0] >= 20) & ~((lab[:, 0] > 85) & (chroma < 15))
    if keep.sum() < 4:
        keep[:] = True
    seen = lab_of_linear(simulate(lin[keep], view))
    return np.median(seen, axis=0)


def world_colours(folder, sheet, size, inset):
    frames = tile_frames(os.path.join(folder, sheet), size)
    return {v: [tile_colour(fr, v, inset) for fr in frames] for v in VIEWS}


def pair_differences(colours):
    """Per view, the smallest difference between tiles of two different teleport pairs."""
    out = {}
    for v in VIEWS:
        best = None
        for p, q in itertools.combinations(range(3), 2):
            for a in (15 + p, 18 + p):
                for b in (15 + q, 18 + q):
                    d = ciede2000(colours[v][a], colours[v][b])
                    if best is None or d < best[0]:
                        best = (d, 'pair %d / pair %d' % (p + 1, q + 1))
        out[v] = best
    return out


def kind_differences(colours):
    """The smallest difference between two kinds of cell over every view, and where."""
    best = None
    for (ka, fa), (kb, fb) in itertools.combinations(KINDS, 2):
        for v in VIEWS:
            for a in fa:
                for b in fb:
                    d = ciede2000(colours[v][a], colours[v][b])
                    if best is None or d < best[0]:
                        best = (d, '%s / %s (%s)' % (ka, kb, v))
    return best


def measure(set_name):
    lay = by_name(set_name)
    size = 24 * lay.s
    inset = 2 * lay.s
    worlds = []
    for g, sheet in enumerate(SHEETS, 1):
        colours = world_colours(lay.path, sheet, size, inset)
        worlds.append((g, pair_differences(colours), kind_differences(colours)))
    return worlds


def report(set_name, worlds):
    lines = ['Tile sheets of the %s set (CIEDE2000):\n' % set_name,
             '| World | ' + ' | '.join('pairs, %s' % v for v in VIEWS) + ' | kinds, smallest (where) |',
             '|---|' + '---|' * len(VIEWS) + '---|']
    for g, pairs, kinds in worlds:
        cells = ['%.1f' % pairs[v][0] for v in VIEWS]
        lines.append('| %d | %s | %.1f (%s) |' % (g, ' | '.join(cells), kinds[0], kinds[1]))
    worst_pair = min((pairs[v] for _, pairs, _ in worlds for v in VIEWS), key=lambda p: p[0])
    worst_kind = min((k for _, _, k in worlds), key=lambda k: k[0])
    lines.append('\nSmallest difference between teleport pairs: %.1f (%s); between kinds: %.1f (%s).\n'
                 % (worst_pair[0], worst_pair[1], worst_kind[0], worst_kind[1]))
    return '\n'.join(lines) + '\n', worst_pair[0], worst_kind[0]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--set', action='append', help='media set whose sheets to measure (all when none)')
    ap.add_argument('--check', action='store_true')
    args = ap.parse_args(argv)
    low = False
    for name in args.set or [lay.name for lay in LAYOUTS]:
        text, pair_min, kind_min = report(name, measure(name))
        sys.stdout.write(text + '\n')
        if pair_min < PAIR_FLOOR or kind_min < KIND_FLOOR:
            print('%s below the floor: pairs %.1f (need %g), kinds %.1f (need %g)'
                  % (name, pair_min, PAIR_FLOOR, kind_min, KIND_FLOOR))
            low = True
    return 1 if args.check and low else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
