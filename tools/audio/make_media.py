"""Writes the game's sound effects and music into a media folder, or checks that a folder holds
exactly what the tools make:

    /usr/bin/python3 tools/audio/make_media.py [folder]          (default: media/)
    /usr/bin/python3 tools/audio/make_media.py --check [folder]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import songs  # noqa: E402


def media_files():
    """File name -> bytes, for every effect and song."""
    files = {}
    for name, make in effects.EFFECTS.items():
        files[name] = make()
    for name, make in songs.SONGS.items():
        files[name] = make().module().to_bytes()
    return files


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    folder = args[0] if args else os.path.join(HERE, "..", "..", "media")
    differing = []
    for name, data in media_files().items():
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                differing.append(name)
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for name in differing:
        print("%s differs from what the tools make" % name)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
