#!/usr/bin/python3
"""Builds the picture pack of every media set: gfx.pak holds the picture files one after another,
gfx.def lists "name offset size" per picture and ends with "end".

Every picture of the set goes in (font pictures too, not their metrics). The game answers a name
that is not in the index with the last entry, so an incomplete index would show wrong pictures
instead of failing: the index is checked against the folder after writing."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'gfx'))
from layouts import LAYOUTS   # noqa: E402

PICTURE_TYPES = ('.jpg', '.bmp')


def pictures_in(folder):
    return sorted(n for n in os.listdir(folder) if n.lower().endswith(PICTURE_TYPES))


def build_pack(folder):
    names = pictures_in(folder)
    index = []
    offset = 0
    with open(os.path.join(folder, 'gfx.pak'), 'wb') as pak:
        for n in names:
            if len(n) > 31 or any(c.isspace() for c in n):
                raise ValueError('%s: the pack index keeps names of at most 31 characters without blanks' % n)
            with open(os.path.join(folder, n), 'rb') as f:
                data = f.read()
            pak.write(data)
            index.append((n, offset, len(data)))
            offset += len(data)
    if len(index) > 999:
        raise ValueError('the index holds at most 1000 entries')
    with open(os.path.join(folder, 'gfx.def'), 'w', newline='\n') as f:
        for n, o, sz in index:
            f.write('%s %d %d\n' % (n, o, sz))
        f.write('end\n')
    return index


def read_index(folder):
    """Reads gfx.def the way the game does: words in triples until the word "end"."""
    words = open(os.path.join(folder, 'gfx.def')).read().split()
    entries = []
    i = 0
    while i < len(words) and words[i] != 'end':
        entries.append((words[i], int(words[i + 1]), int(words[i + 2])))
        i += 3
    return entries


def check_pack(folder):
    entries = read_index(folder)
    pak = open(os.path.join(folder, 'gfx.pak'), 'rb').read()
    listed = [e[0] for e in entries]
    missing = sorted(set(pictures_in(folder)) - set(listed))
    if missing:
        raise ValueError('%s: pictures missing from gfx.def: %s' % (folder, ', '.join(missing)))
    for name, off, size in entries:
        if off < 0 or off + size > len(pak):
            raise ValueError('%s: %s lies outside gfx.pak' % (folder, name))
        if pak[off:off + size] != open(os.path.join(folder, name), 'rb').read():
            raise ValueError('%s: %s in gfx.pak differs from the file' % (folder, name))
    return entries


def main(argv):
    for lay in LAYOUTS:
        if len(argv) > 1 and lay.name not in argv[1:]:
            continue
        build_pack(lay.path)
        entries = check_pack(lay.path)
        print('packed %-8s %2d pictures, %d bytes' % (lay.name, len(entries), sum(e[2] for e in entries)))


if __name__ == '__main__':
    main(sys.argv)
