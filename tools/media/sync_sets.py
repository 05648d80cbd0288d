#!/usr/bin/python3
"""Copies the files every media set shares (the level file, sound effects and music) from media/
into each folder under media-sets/. Pictures, fonts, the pack and config.tll belong to each set
and are not touched."""
import glob
import os
import shutil
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SHARED = ('level.txt', '*.wav', '*.mod')


def shared_files(media):
    out = []
    for pattern in SHARED:
        out += sorted(glob.glob(os.path.join(media, pattern)))
    return out


def main():
    root = os.environ.get('KELVARO_MEDIA_ROOT', REPO)
    media = os.path.join(root, 'media')
    sets = sorted(d for d in glob.glob(os.path.join(root, 'media-sets', '*')) if os.path.isdir(d))
    files = shared_files(media)
    if not files:
        print('sync_sets: media/ holds no level file, effects or music yet; nothing to copy')
    for d in sets:
        for f in files:
            shutil.copyfile(f, os.path.join(d, os.path.basename(f)))
        print('synced %d shared files into %s' % (len(files), os.path.relpath(d, root)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
