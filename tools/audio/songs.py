"""The game's music: the menu song and five calm songs for play, written in compose.py's notation.

Each song has four channels: a lead, chord pads, a bass figure that follows the chords, and one
drum channel. A pattern is four bars; songs reuse patterns through their order lists.
"""

from fractions import Fraction as F

import instruments as I
from compose import Song

CHORD_RATIOS = {
    "": (1, F(5, 4), F(3, 2), 2),
    "m": (1, F(6, 5), F(3, 2), 2),
    "maj7": (1, F(5, 4), F(3, 2), F(15, 8)),
    "m7": (1, F(6, 5), F(3, 2), F(9, 5)),
    "sus2": (1, F(9, 8), F(3, 2), 2),
    "add9": (1, F(5, 4), F(3, 2), F(9, 4)),
}


def add_pads(song, kinds, volume, harmonics=4):
    for kind in kinds:
        name = "pad_" + (kind or "maj")
        song.add(I.pad(name, CHORD_RATIOS[kind], volume=volume, loop=2560, harmonics=harmonics))
        song.roles[kind] = name


def add_kit(song, kit):
    """kit: character -> (instrument sample, volume 0 .. 64)."""
    for ch, (sample, volume) in kit.items():
        if sample.name not in song.numbers:
            song.add(sample)
        song.drum_kit[ch] = (sample.name, volume)


REST = "./64"


def intro():
    """Menus: D major, 112 BPM, bright bells, arpeggiated chord stabs, a full kit."""
    s = Song("Kelvaro - menu", tempo=112, key="D major")
    s.roles["lead"] = s.add(I.bell(volume=46))
    s.roles["bass"] = s.add(I.bass(volume=36))
    add_pads(s, ["", "m", "m7"], volume=24)
    kick, snare, hat = I.kick(), I.snare(), I.hat()
    add_kit(s, {"K": (kick, 52), "k": (kick, 36), "S": (snare, 40), "s": (snare, 24),
                "H": (hat, 30), "h": (hat, 18)})
    groove = "K...h.h.S...h.h.|K...h.h.S...h.k.|K...h.h.S...h.h.|K.h.h.k.S.h.S.ss"
    fig = "~R/6 R/2 8/4 5/4"
    s.pattern("intro", REST, "D/16 Bm/16 G/16 A/16", "~R/8 5/8",
              "........h.......|k.......h.......|k.......h.......|k...h...S...s.s.")
    s.pattern("A1", "f#3/4 a3/4 f#3/2 e3/2 d3/4 | d3/4 f#3/4 b2/8 | b2/4 d3/4 g3/6 f#3/2 | e3/12 ./4",
              "D/16 Bm/16 G/16 A/16", fig, groove)
    s.pattern("A2", "a3/4 f#3/4 d3/4 a2/4 | b2/4 d3/4 f#3/8 | g3/4 f#3/4 e3/4 d3/4 | c#3/8 e3/8",
              "D/16 Bm/16 G/16 A/16", fig, groove)
    s.pattern("B", "g2/4&047 g2/4&047 g2/2&047 g2/2&047 g2/4&047 | a2/4&047 a2/4&047 a2/2&047 a2/2&047 a2/4&047"
              " | f#2/4&037 f#2/4&037 f#2/2&037 f#2/2&037 f#2/4&037 | b2/4&037 b2/4&037 b2/2&037 b2/2&037 b2/4&037",
              "G/16 A/16 F#m/16 Bm/16", fig, groove)
    s.pattern("C", "g3/4 f#3/4 e3/4 b2/4 | c#3/4 e3/4 a3/8 | f#3/16 | ./16",
              "Em7/16 A/16 D/16 D/8 ./8&A01", "~R/6 R/2 8/4 5/4",
              "K...h.h.S...h.h.|K...h.h.S...h.h.|K...h.h.S...h.h.|K...h...s.......")
    s.order = ["intro", "A1", "A2", "B", "A1", "A2", "B", "C"]
    return s


def gra():
    """Play 1: A minor, 84 BPM, a plucked lead over soft seventh chords, rim and shaker."""
    s = Song("Kelvaro - quiet rooms", tempo=84, key="A minor")
    s.roles["lead"] = s.add(I.pluck(volume=50))
    s.roles["bass"] = s.add(I.bass(volume=34))
    add_pads(s, ["m7", "maj7", ""], volume=22)
    add_kit(s, {"k": (I.kick(), 40), "r": (I.rim(), 26), "x": (I.shaker(), 18), "X": (I.shaker(), 26)})
    groove = "k.....x.r...x...|k.....x.r...x...|k.....x.r...x...|k.....x.r...x.x."
    fig = "~R/10 5/2 8/4"
    s.pattern("intro", REST, "Am7/16 Fmaj7/16 C/16 G/16", fig,
              "......x.......x.|......x.......x.|......x.......x.|......x...x...X.")
    s.pattern("A1", "a2/4 c3/4 e3/6 d3/2 | c3/4 e3/4 a2/8 | g2/4 c3/4 e3/4 g3/4 | d3/6 b2/2 g2/8",
              "Am7/16 Fmaj7/16 C/16 G/16", fig, groove)
    s.pattern("A2", "e3/4 d3/4 c3/4 b2/4 | a2/6 c3/2 f3/8 | e3/4 d3/4 c3/4 e3/4 | d3/12 ./4",
              "Am7/16 Fmaj7/16 C/16 G/16", fig, groove)
    s.pattern("B", "f3/4 e3/4 d3/4 c3/4 | e3/8 c3/4 a2/4 | a2/4 c3/4 f3/4 e3/4 | e3/8 g#2/4 b2/4",
              "Dm7/16 Am7/16 Fmaj7/16 E/16", fig, groove)
    s.pattern("B2", "d3/4 f3/4 a3/6 g3/2 | e3/8 ./8 | c3/4 a2/4 c3/4 e3/4 | d3/8 b2/4 g2/4",
              "Dm7/16 Am7/16 Fmaj7/16 G/16", fig, groove)
    s.pattern("C", "./8 c3/8 | b2/8 d3/8 | c3/8 e3/8 | a2/16",
              "Fmaj7/16 G/16 Am7/16 Am7/8 ./8&A01", "~R/16",
              "......x.......x.|......x.......x.|......x.......x.|................")
    s.order = ["intro", "A1", "A2", "B", "A1", "B2", "C"]
    return s


def gra2():
    """Play 2: F major, 76 BPM, dreamy bells over major-seventh pads, a whisper of hats."""
    s = Song("Kelvaro - slow tide", tempo=76, key="F major")
    s.roles["lead"] = s.add(I.bell(volume=44))
    s.roles["bass"] = s.add(I.bass(volume=34))
    add_pads(s, ["maj7", "", "m7"], volume=22)
    kick, hat = I.kick(), I.hat(seconds=0.12, decay=0.04)
    add_kit(s, {"k": (kick, 34), "h": (hat, 14), "H": (hat, 22)})
    groove = "k.....h.....h...|k.....h...k.h...|k.....h.....h...|k.....h...k.H..."
    fig = "~R/12 5/4"
    s.pattern("intro", REST, "Fmaj7/16 C/16 Dm7/16 Bbmaj7/16", fig,
              "......h.......h.|......h.......h.|......h.......h.|......h.......H.")
    s.pattern("A1", "a2/8 c3/8 | g2/8 e2/8 | f2/4 a2/4 d3/8 | d3/4 c3/4 f2/8",
              "Fmaj7/16 C/16 Dm7/16 Bbmaj7/16", fig, groove)
    s.pattern("A2", "c3/4 e3/4 f3/8 | e3/4 d3/4 c3/8 | a2/4 c3/4 f3/4 e3/4 | d3/16",
              "Fmaj7/16 C/16 Dm7/16 Bbmaj7/16", fig, groove)
    s.pattern("B1", "bb2/4 d3/4 f3/8 | e3/4 c3/4 a2/8 | bb2/4 a2/4 f2/8 | g2/8 e2/8",
              "Gm7/16 Am7/16 Bbmaj7/16 C/16", fig, groove)
    s.pattern("B2", "d3/8 bb2/8 | c3/8 e3/8 | f3/4 d3/4 a2/8 | g2/12 ./4",
              "Gm7/16 Am7/16 Bbmaj7/16 C/16", fig, groove)
    s.pattern("end", "c3/4 e3/4 f3/8 | e3/4 d3/4 c3/8 | a2/4 c3/4 f3/4 e3/4 | d3/16",
              "Fmaj7/16 C/16 Dm7/16 Bbmaj7/8 ./8&A01", fig,
              "k.....h.....h...|k.....h...k.h...|k.....h.....h...|k.....h.........")
    s.order = ["intro", "A1", "A2", "B1", "B2", "A1", "end"]
    return s


def gra3():
    """Play 3: E minor waltz, 90 BPM in 3/4, an electric piano over minor pads."""
    s = Song("Kelvaro - paper waltz", tempo=90, key="E minor", bar=12, rows=48)
    s.roles["lead"] = s.add(I.epiano(volume=46))
    s.roles["bass"] = s.add(I.bass(volume=34))
    add_pads(s, ["m", "", "m7"], volume=24)
    kick, hat = I.kick(), I.hat()
    add_kit(s, {"k": (kick, 34), "h": (hat, 14), "H": (hat, 20)})
    groove = "k...h...h...|k...h...h...|k...h...h...|k...h...h.H."
    fig = "~R/8 5/4"
    s.pattern("intro", "./48", "Em/12 C/12 G/12 D/12", fig,
              "....h...h...|....h...h...|....h...h...|....h...h.H.")
    s.pattern("A1", "b2/8 e3/4 | e3/4 d3/4 c3/4 | d3/8 b2/4 | a2/12",
              "Em/12 C/12 G/12 D/12", fig, groove)
    s.pattern("A2", "g2/4 b2/4 e3/4 | g3/8 e3/4 | d3/4 b2/4 g2/4 | f#2/12",
              "Em/12 C/12 G/12 D/12", fig, groove)
    s.pattern("B1", "c3/4 e3/4 a3/4 | g3/8 e3/4 | f#3/4 d#3/4 b2/4 | e3/12",
              "Am/12 Em/12 B/12 Em/12", fig, groove)
    s.pattern("B2", "a2/4 c3/4 e3/4 | f#3/8 d3/4 | b2/4 d3/4 g3/4 | f#3/12",
              "Am/12 D/12 G/12 B/12", fig, groove)
    s.pattern("end", "./48", "Em/12 C/12 Am7/12 B/6 ./6&A01", fig,
              "k...h...h...|k...h...h...|k...h...h...|k...........")
    s.order = ["intro", "A1", "A2", "B1", "A1", "A2", "B2", "B1", "end"]
    return s


def gra4():
    """Play 4: B-flat major, 96 BPM, a light groove with a wooden mallet lead."""
    s = Song("Kelvaro - tin garden", tempo=96, key="B-flat major")
    s.roles["lead"] = s.add(I.mallet(volume=52))
    s.roles["bass"] = s.add(I.bass(volume=34))
    add_pads(s, ["maj7", "m7", ""], volume=19)
    kick, snare, hat = I.kick(), I.snare(), I.hat()
    add_kit(s, {"K": (kick, 44), "k": (kick, 30), "S": (snare, 28), "s": (snare, 16),
                "H": (hat, 24), "h": (hat, 14)})
    groove = "K.h.h.k.S.h.h.h.|K.h.h.k.S.h.h.hk|K.h.h.k.S.h.h.h.|K.h.h.k.S.h.s.s."
    fig = "~R/6 R/2 8/4 5/4"
    s.pattern("intro", REST, "Bbmaj7/16 Gm7/16 Ebmaj7/16 F/16", fig,
              "........h.......|K.......h.......|K.......h.......|K...h...S.h.s.s.")
    s.pattern("A1", "d3/2 f3/2 ./2 d3/2 c3/4 bb2/4 | d3/6 bb2/2 g2/8 | g2/2 bb2/2 ./2 eb3/2 d3/4 bb2/4"
              " | c3/8 a2/4 f2/4", "Bbmaj7/16 Gm7/16 Ebmaj7/16 F/16", fig, groove)
    s.pattern("A2", "f3/4 d3/2 f3/2 a3/4 f3/4 | g3/8 f3/4 d3/4 | eb3/4 d3/4 bb2/4 g2/4 | a2/8 c3/8",
              "Bbmaj7/16 Gm7/16 Ebmaj7/16 F/16", fig, groove)
    s.pattern("B1", "eb3/4 c3/4 g2/4 bb2/4 | a2/8 c3/4 f3/4 | f3/4 d3/4 a2/4 c3/4 | bb2/12 ./4",
              "Cm7/16 F/16 Dm7/16 Gm7/16", fig, groove)
    s.pattern("B2", "g3/4 f3/4 eb3/4 d3/4 | c3/8 a2/8 | bb2/16 | ./16",
              "Ebmaj7/16 F/16 Bbmaj7/16 Bbmaj7/8 ./8&A01", fig,
              "K.h.h.k.S.h.h.h.|K.h.h.k.S.h.h.hk|K.h.h.k.S.h.h.h.|K.h.h...S.......")
    s.order = ["intro", "A1", "A2", "B1", "A1", "A2", "B2"]
    return s


def gra5():
    """Play 5: G dorian, 70 BPM, a breathy flute with vibrato, side-stick and shaker."""
    s = Song("Kelvaro - still water", tempo=70, key="G dorian")
    s.roles["lead"] = s.add(I.flute(volume=34))
    s.lead_vibrato = 0x42
    s.roles["bass"] = s.add(I.bass(volume=34))
    add_pads(s, ["m7", "", "maj7"], volume=24)
    add_kit(s, {"k": (I.kick(), 32), "r": (I.rim(), 22), "x": (I.shaker(), 16), "X": (I.shaker(), 24)})
    groove = "k.....x.r...x...|k.....x.r...x.x.|k.....x.r...x...|k.....x.r.x.X..."
    fig = "~R/12 5/4"
    s.pattern("intro", REST, "Gm7/16 C/16 Gm7/16 C/16", fig,
              "......x.......x.|......x.......x.|......x.......x.|......x...x...X.")
    s.pattern("A1", "d3/8 bb2/4 c3/4 | e3/12 d3/4 | bb2/8 a2/4 g2/4 | g2/12 ^/4",
              "Gm7/16 C/16 Gm7/16 C/16", fig, groove)
    s.pattern("A2", "f3/8 d3/8 | e3/4 g3/4 e3/8 | d3/8 bb2/8 | c3/12 ^/4",
              "Gm7/16 C/16 Gm7/16 C/16", fig, groove)
    s.pattern("B1", "g2/4 bb2/4 d3/8 | c3/4 e3/4 a3/8 | f3/4 d3/4 bb2/8 | c3/8 e3/4 g3/4",
              "Gm7/16 Am7/16 Bbmaj7/16 C/16", fig, groove)
    s.pattern("B2", "d3/12 f3/4 | e3/8 c3/8 | bb2/8 d3/8 | e3/12 ^/4",
              "Bbmaj7/16 Am7/16 Gm7/16 C/8 ./8&A01", fig,
              "k.....x.r...x...|k.....x.r...x.x.|k.....x.r...x...|k.....x.........")
    s.order = ["intro", "A1", "A2", "B1", "A1", "B2"]
    return s


SONGS = {
    "intro.mod": intro,
    "zo_gra.mod": gra,
    "zo_gra2.mod": gra2,
    "zo_gra3.mod": gra3,
    "zo_gra4.mod": gra4,
    "zo_gra5.mod": gra5,
}
