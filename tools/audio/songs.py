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


def add_kit(song, kit):
    """kit: character -> (instrument sample, volume 0 .. 64[, note index, C-3 when none])."""
    for ch, (sample, volume, *note) in kit.items():
        if sample.name not in song.numbers:
            song.add(sample)
        song.drum_kit[ch] = (sample.name, volume) + tuple(note)


def add_pads(song, kinds, volume, tilt, odd_only=False):
    for kind in kinds:
        name = "pad_" + (kind or "maj")
        song.add(I.pad(name, CHORD_RATIOS[kind], volume=volume, tilt=tilt, odd_only=odd_only))
        song.roles[kind] = name


REST = "./64"
# The openings have no lead yet: their chords sound at about two and a half times the pads'
# volume (the @ on each chord), so that a song does not start much quieter than it goes on. The
# first chord takes its volume on the second row: the first row sets the stereo places.


def intro():
    """Menus: D major, 112 BPM, bright bells, arpeggiated chord stabs, a full kit."""
    s = Song("Kelvaro - menu", tempo=112, key="D major", gain=1.38)
    s.roles["lead"] = s.add(I.chime(volume=48, octave_up=True))
    s.roles["bass"] = s.add(I.bass(volume=17))
    add_pads(s, ["", "m", "m7"], volume=11, tilt=1.4)
    kick, snare, hat = I.kick(), I.snare(), I.air_hat(decay=0.03)
    add_kit(s, {"K": (kick, 31), "k": (kick, 21), "S": (snare, 40), "s": (snare, 24),
                "H": (hat, 60, I.AIR_NOTE), "h": (hat, 44, I.AIR_NOTE)})
    groove = "K...h.h.S...h.h.|K...h.h.S...h.k.|K...h.h.S...h.h.|K.h.h.k.S.h.S.ss"
    fig = "~R/6 R/2 8/4 5/4"
    s.pattern("intro", REST, "D/1 ./15@1C Bm/16@1C G/16@1C A/16@1C", "~R/8 5/8",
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
    s = Song("Kelvaro - quiet rooms", tempo=84, key="A minor", gain=1.8)
    s.roles["lead"] = s.add(I.steel(volume=52, octave_up=True))
    s.roles["bass"] = s.add(I.bass(volume=15, tilt=1.3))
    add_pads(s, ["m7", "maj7", ""], volume=10, tilt=1.6, odd_only=True)
    add_kit(s, {"k": (I.kick(), 24), "r": (I.rim(), 36), "x": (I.shaker(), 50), "X": (I.shaker(), 64)})
    groove = "k.....x.r...x...|k.....x.r...x...|k.....x.r...x...|k.....x.r...x.x."
    fig = "~R/10 5/2 8/4"
    s.pattern("intro", REST, "Am7/1 ./15@19 Fmaj7/16@19 C/16@19 G/16@19", fig,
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
    s = Song("Kelvaro - slow tide", tempo=76, key="F major", gain=0.91)
    s.roles["lead"] = s.add(I.clarinet(volume=40))
    s.lead_vibrato = 0x33
    s.roles["bass"] = s.add(I.bass(volume=15, tilt=1.5, fundamental=0.7))
    add_pads(s, ["maj7", "", "m7"], volume=10, tilt=1.9)
    kick, tam = I.kick(), I.tambourine()
    add_kit(s, {"k": (kick, 21), "h": (tam, 44), "H": (tam, 60)})
    groove = "k.....h.....h...|k.....h...k.h...|k.....h.....h...|k.....h...k.H..."
    fig = "~R/12 5/4"
    s.pattern("intro", REST, "Fmaj7/1 ./15@34 C/16@34 Dm7/16@34 Bbmaj7/16@34", fig,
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
    s = Song("Kelvaro - paper waltz", tempo=90, key="E minor", bar=12, rows=48, gain=1.12)
    s.roles["lead"] = s.add(I.accordion(volume=38))
    s.roles["bass"] = s.add(I.bass(volume=17, tilt=1.0))
    add_pads(s, ["m", "", "m7"], volume=9, tilt=1.2)
    kick, hat = I.kick(), I.air_hat("openhat", seconds=0.3, decay=0.09, low=5000.0)
    add_kit(s, {"k": (kick, 21), "h": (hat, 40, I.AIR_NOTE), "H": (hat, 56, I.AIR_NOTE)})
    groove = "k...h...h...|k...h...h...|k...h...h...|k...h...h.H."
    fig = "~R/8 5/4"
    s.pattern("intro", "./48", "Em/1 ./11@22 C/12@22 G/12@22 D/12@22", fig,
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
    s = Song("Kelvaro - tin garden", tempo=96, key="B-flat major", gain=2.2)
    s.roles["lead"] = s.add(I.xylophone(volume=54, octave_up=True))
    s.roles["bass"] = s.add(I.bass(volume=16, tilt=0.9, fundamental=0.45))
    add_pads(s, ["maj7", "m7", ""], volume=8, tilt=1.5, odd_only=True)
    kick, snare, hat = I.kick(), I.snare(), I.air_hat(decay=0.025)
    add_kit(s, {"K": (kick, 28), "k": (kick, 20), "S": (snare, 34), "s": (snare, 20),
                "H": (hat, 60, I.AIR_NOTE), "h": (hat, 46, I.AIR_NOTE)})
    groove = "K.h.h.k.S.h.h.h.|K.h.h.k.S.h.h.hk|K.h.h.k.S.h.h.h.|K.h.h.k.S.h.s.s."
    fig = "~R/6 R/2 8/4 5/4"
    s.pattern("intro", REST, "Bbmaj7/1 ./15@14 Gm7/16@14 Ebmaj7/16@14 F/16@14", fig,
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
    s = Song("Kelvaro - still water", tempo=70, key="G dorian", gain=0.87)
    s.roles["lead"] = s.add(I.ocarina(volume=40))
    s.lead_vibrato = 0x42
    s.roles["bass"] = s.add(I.bass(volume=13, tilt=1.6, fundamental=0.8, octave_up=True))
    add_pads(s, ["m7", "", "maj7"], volume=9, tilt=2.0)
    add_kit(s, {"k": (I.kick(), 18), "r": (I.rim(), 36), "x": (I.ride(), 44, I.AIR_NOTE),
                "X": (I.ride(), 60, I.AIR_NOTE)})
    groove = "k.....x.r...x...|k.....x.r...x.x.|k.....x.r...x...|k.....x.r.x.X..."
    fig = "~R/12 5/4"
    s.pattern("intro", REST, "Gm7/1 ./15@2C C/16@2C Gm7/16@2C C/16@2C", fig,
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
