#!/usr/bin/python3
"""Makes every picture, sheet and font of the four media sets (see layouts.py), from fixed seeds.
Usage: make_gfx.py [set name ...]   (all sets when none is given)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boards      # noqa: E402
import fonts       # noqa: E402
import hint_art    # noqa: E402
import pictures    # noqa: E402
import sprites     # noqa: E402
from keyed import save_keyed_bmp   # noqa: E402
from layouts import LAYOUTS        # noqa: E402
from paint import save_jpeg        # noqa: E402


def make_set(lay):
    out = lay.path
    os.makedirs(out, exist_ok=True)
    s = lay.s
    p = lambda name: os.path.join(out, name)   # noqa: E731
    made = fonts.make_fonts(out, s)
    save_jpeg(pictures.menu_backdrop(lay, loading=True), p('loading.jpg'))
    save_jpeg(pictures.menu_backdrop(lay), p('intro.jpg'))
    save_jpeg(pictures.play_frame(lay, made), p('gra.jpg'), quality=90, sharp=True)
    save_jpeg(pictures.level_title(lay), p('level.jpg'))
    save_jpeg(pictures.bad_screen(lay), p('bad.jpg'))
    save_jpeg(pictures.question(lay, made), p('areyou.jpg'))
    save_jpeg(pictures.end_picture(lay), p('end1.jpg'))
    save_jpeg(pictures.end_ornament(lay), p('end2.jpg'), quality=90)
    save_jpeg(pictures.end_banner(lay, 'Congratulations!'), p('end3.jpg'), quality=90)
    save_jpeg(pictures.end_banner(lay, 'Thanks for playing'), p('end4.jpg'), quality=90)
    for g in range(1, 9):
        save_jpeg(boards.background(g, s), p('%d.jpg' % g))
        name = 'klocki.jpg' if g == 1 else 'klocki%d.jpg' % g
        save_jpeg(boards.tile_sheet(boards.THEMES[g - 1], s), p(name), quality=92, sharp=True)
    save_keyed_bmp(sprites.marker_sheet(s), p('ja.bmp'))
    save_keyed_bmp(sprites.particle_sheet(s), p('particle.bmp'))
    save_keyed_bmp(hint_art.arrows_sheet(s), p('hint.bmp'))
    save_keyed_bmp(hint_art.hint_key(lay), p('hintkey.bmp'))
    save_keyed_bmp(hint_art.message_bar(lay), p('hintbar.bmp'))
    with open(p('config.tll'), 'w') as f:
        f.write(lay.config_text)


def main(argv):
    names = argv[1:]
    for lay in LAYOUTS:
        if names and lay.name not in names:
            continue
        make_set(lay)
        print('made', lay.name, '->', lay.folder)


if __name__ == '__main__':
    main(sys.argv)
