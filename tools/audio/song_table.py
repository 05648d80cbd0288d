"""Prints the table of the game's songs for docs/audio.md: key, tempo, metre, length before the
song loops (played through its order list), the order list, and instruments."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import modfile  # noqa: E402
import songs  # noqa: E402


def table():
    lines = ["| Track | Title | Key | Tempo | Metre | Length before it loops | Order list (patterns) | Instruments |",
             "|---|---|---|---|---|---|---|---|"]
    for name, make in songs.SONGS.items():
        song = make()
        module = song.module()
        seconds, _ = modfile.song_length(module)
        metre = "3/4" if song.bar == 12 else "4/4"
        instruments = ", ".join(s.name for s in module.samples)
        lines.append("| %s | %s | %s | %d BPM | %s | %d:%04.1f | %s (%d) | %s |" % (
            name, song.title.split(" - ")[1], song.key, song.tempo, metre,
            int(seconds) // 60, seconds % 60, " ".join(song.order), len(module.patterns), instruments))
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(table())
