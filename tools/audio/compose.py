"""A small notation for writing the songs, turned into ProTracker patterns.

A song has four channels: lead, chords, bass and drums. Each pattern is written as four lines:

lead / bass (notes):  tokens separated by spaces; '|' marks bars and is ignored.
    e2/4         note E-2 held for 4 rows (the length carries over to the next token)
    f#2 bb1      sharps and flats; the octave is the tracker's (1 .. 3)
    e2:bell/4    another instrument for this note
    e2/8@20      set the volume (hex, 00 .. 40) on the note's row
    e2/8!E91     one effect (hex) on the note's row
    e2/8&037     an effect on every row of the note (arpeggio, vibrato, volume slide);
    e2/8&A01*3   ... or on its first 3 rows only
    ./4          rest: nothing happens, the last note rings on
    ^/4          stop: the note is silenced (volume 0)
chords:  Am/16, C/16, Fmaj7/32, Dm7, Gsus2 ... ('.', '^' and the @ ! & suffixes as above); the
    chord's root is placed between F-1 and E-2 and the matching chord sample plays it.
bass may instead be a figure over the chords, written after '~': R (root), 3, 5, 7, 8 (octave),
    5_ (the fifth below), each with /len; it repeats every bar and follows the chord of its row.
drums:  one character per row, bars separated by '|'; the bars repeat to fill the pattern.
    The characters are the song's own (for instance K loud kick, k soft kick, h hat, . nothing).
"""

import copy
import re

import modfile

NAMES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
# Stereo places of lead, chords, bass and drums (0 left .. 255 right).
PAN = (0x7C, 0x8C, 0x80, 0x80)
CHORD_INTERVALS = {"": (4, 7), "m": (3, 7), "maj7": (4, 7, 11), "m7": (3, 7, 10),
                   "sus2": (2, 7), "sus4": (5, 7), "7": (4, 7, 10), "add9": (4, 7, 14)}
TOKEN = re.compile(r"^(?P<pitch>[a-g](?:#|b)?[1-3]|\.|\^|[A-G](?:#|b)?[a-z0-9]*|R|3|5_|5|7|8)"
                   r"(?::(?P<inst>[a-z0-9_]+))?(?:/(?P<len>\d+))?(?P<mods>(?:[@!&][0-9A-F*]+)*)$")
MOD = re.compile(r"([@!&])([0-9A-F]+)(?:\*(\d+))?")


def pitch_of(text):
    """'e2' -> note index (C-1 = 0)."""
    base = NAMES[text[0]]
    rest = text[1:]
    if rest[0] == "#":
        base += 1
        rest = rest[1:]
    elif rest[0] == "b":
        base -= 1
        rest = rest[1:]
    index = base + 12 * (int(rest) - 1)
    if not 0 <= index < 36:
        raise ValueError("note out of range: %s" % text)
    return index


def chord_of(text):
    """'F#m7' -> (root pitch class, kind)."""
    root = NAMES[text[0].lower()]
    kind = text[1:]
    if kind[:1] == "#":
        root, kind = root + 1, kind[1:]
    elif kind[:1] == "b":
        root, kind = root - 1, kind[1:]
    if kind not in CHORD_INTERVALS:
        raise ValueError("unknown chord: %s" % text)
    return root % 12, kind


class Event:
    def __init__(self, row, length, kind, value, inst, mods):
        self.row, self.length, self.kind, self.value, self.inst, self.mods = \
            row, length, kind, value, inst, mods


def parse_line(line, rows):
    """Tokens -> events with their rows; the line must fill exactly `rows` rows."""
    events, row, length = [], 0, 4
    for token in line.replace("|", " ").split():
        m = TOKEN.match(token)
        if not m:
            raise ValueError("cannot read %r" % token)
        if m.group("len"):
            length = int(m.group("len"))
        mods = [(k, int(v, 16), int(n) if n else None) for k, v, n in MOD.findall(m.group("mods"))]
        p = m.group("pitch")
        if p == ".":
            kind, value = "rest", None
        elif p == "^":
            kind, value = "stop", None
        elif p in ("R", "3", "5", "5_", "7", "8"):
            kind, value = "degree", p
        elif p[0].isupper():
            kind, value = "chord", chord_of(p)
        else:
            kind, value = "note", pitch_of(p)
        events.append(Event(row, length, kind, value, m.group("inst"), mods))
        row += length
    if row != rows:
        raise ValueError("line fills %d rows, not %d: %s" % (row, rows, line))
    return events


class Song:
    def __init__(self, title, tempo, key, speed=6, bar=16, rows=64, gain=1.35):
        self.title = title
        self.key = key
        self.gain = gain        # every volume (samples' own and set by Cxx) is scaled by it
        self.tempo, self.speed, self.bar, self.rows = tempo, speed, bar, rows
        self.pan = PAN          # stereo places of lead, chords, bass and drums
        self.samples = []       # modfile.Sample, numbered from 1 in this order
        self.numbers = {}       # instrument name -> sample number
        self.roles = {}         # 'lead', 'bass', chord kinds, drum characters -> instrument
        self.drum_kit = {}      # drum character -> (instrument, volume[, note index, C-3 if none])
        self.patterns = []
        self.names = {}
        self.order = []

    def add(self, sample):
        self.samples.append(sample)
        self.numbers[sample.name] = len(self.samples)
        return sample.name

    def sample_number(self, name):
        if name not in self.numbers:
            raise ValueError("song %s has no instrument %r" % (self.title, name))
        return self.numbers[name]

    # ---- building one pattern ----

    def _put(self, grid, row, ch, period=0, sample=0, effect=None):
        cell = grid[row][ch]
        if period:
            cell.period, cell.sample = period, sample
        if effect is not None:
            e, p = effect
            if (cell.effect or cell.param) and (cell.effect, cell.param) != (e, p):
                raise ValueError("%s: two effects on row %d channel %d" % (self.title, row, ch))
            cell.effect, cell.param = e, p

    def _apply_mods(self, grid, ev, ch):
        for kind, value, count in ev.mods:
            if kind == "@":
                self._put(grid, ev.row, ch, effect=(0xC, value))
            elif kind == "!":
                self._put(grid, ev.row, ch, effect=(value >> 8, value & 0xFF))
            else:  # rows that already carry an effect (the note's own @ or !) keep it
                for r in range(ev.row, ev.row + (count or ev.length)):
                    if not (grid[r][ch].effect or grid[r][ch].param):
                        self._put(grid, r, ch, effect=(value >> 8, value & 0xFF))

    def _notes(self, grid, events, ch, default_inst, chords=None, auto=None):
        for ev in events:
            if ev.kind == "rest":
                self._apply_mods(grid, ev, ch)
                continue
            if ev.kind == "stop":
                self._put(grid, ev.row, ch, effect=(0xC, 0))
                continue
            inst = ev.inst or default_inst
            if ev.kind == "degree":
                pitch = self._degree(chords, ev.row, ev.value)
            elif ev.kind == "chord":
                root, kind = ev.value
                pitch = root + 12 if root < 5 else root  # F-1 .. E-2
                inst = ev.inst or self.roles[kind]
            else:
                pitch = ev.value
            self._put(grid, ev.row, ch, modfile.PERIODS[pitch], self.sample_number(inst))
            self._apply_mods(grid, ev, ch)
            if auto:
                auto(grid, ev, ch)

    def _degree(self, chords, row, degree):
        chord = None
        for ev in chords:
            if ev.kind == "chord" and ev.row <= row:
                chord = ev.value
        if chord is None:
            raise ValueError("bass figure before any chord")
        root, kind = chord
        intervals = CHORD_INTERVALS[kind]
        step = {"R": 0, "3": intervals[0], "5": 7, "7": 10 if kind != "maj7" else 11, "8": 12,
                "5_": -5}[degree]
        base = root if root >= 4 else root + 12  # bass roots from E-1 to D#2
        return base + step

    def _vibrato(self, grid, ev, ch):
        """Long notes of a sustaining lead get a gentle vibrato after their onset."""
        if self.lead_vibrato and ev.kind == "note" and ev.length >= 6:
            for r in range(ev.row + 3, ev.row + ev.length):
                if not (grid[r][ch].effect or grid[r][ch].param):
                    grid[r][ch].effect, grid[r][ch].param = 4, self.lead_vibrato

    lead_vibrato = 0

    def pattern(self, name, lead, chords, bass, drums, rows=None, extra=None):
        rows = rows or self.rows
        grid = [[modfile.Cell() for _ in range(4)] for _ in range(64)]
        chord_events = parse_line(chords, rows)
        self._notes(grid, chord_events, 1, None)
        self._notes(grid, parse_line(lead, rows), 0, self.roles["lead"], auto=self._vibrato)
        if bass.startswith("~"):
            figure = parse_line(bass[1:], self.bar)
            events = []
            for start in range(0, rows, self.bar):
                for ev in figure:
                    events.append(Event(start + ev.row, ev.length, ev.kind, ev.value, ev.inst, ev.mods))
            self._notes(grid, events, 2, self.roles["bass"], chords=chord_events)
        else:
            self._notes(grid, parse_line(bass, rows), 2, self.roles["bass"])
        bars = [b for b in drums.split("|")]
        row = 0
        while row < rows:
            for b in bars:
                for c in b:
                    if row >= rows:
                        break
                    if c != ".":
                        inst, vol, note = (self.drum_kit[c] + (24,))[:3]
                        self._put(grid, row, 3, modfile.PERIODS[note], self.sample_number(inst),
                                  (0xC, vol))
                    row += 1
        if rows < 64:
            self._put(grid, rows - 1, 1 if not grid[rows - 1][1].effect else 2, effect=(0xD, 0))
        for row_, ch, e, p in extra or []:
            self._put(grid, row_, ch, effect=(e, p))
        self.names[name] = len(self.patterns)
        self.patterns.append(grid)
        return name

    # ---- the song ----

    def module(self):
        if not self.order:
            raise ValueError("empty order list")
        patterns = copy.deepcopy(self.patterns)
        samples = [copy.copy(smp) for smp in self.samples]
        louder = lambda v: min(64, int(round(v * self.gain)))
        for smp in samples:
            smp.volume = louder(smp.volume)
        for grid in patterns:
            for row in grid:
                for cell in row:
                    if cell.effect == 0xC:
                        cell.param = louder(cell.param)
        # The player starts every pass of the song with its default speed (6), tempo (125) and
        # hard left/right channels, so the first row sets the tempo and softer stereo places.
        if self.speed != 6:
            raise ValueError("%s: only speed 6 is provided for" % self.title)
        first = patterns[self.names[self.order[0]]]
        setup = [(0, 0, 0xF, self.tempo)] + [(0, ch, 0x8, self.pan[ch]) for ch in (1, 2, 3)] + \
            [(1, 0, 0x8, self.pan[0])]
        for row, ch, e, p in setup:
            cell = first[row][ch]
            if cell.effect or cell.param or (ch == 0 and cell.period):
                raise ValueError("%s: row %d of channel %d must be free at the start" % (self.title, row, ch))
            cell.effect, cell.param = e, p
        used = {c.sample for grid in patterns for row in grid for c in row if c.sample}
        if used != set(range(1, len(samples) + 1)):
            raise ValueError("%s: instruments %s are never played" % (
                self.title, [samples[i - 1].name for i in set(range(1, len(samples) + 1)) - used]))
        return modfile.Module(self.title, samples, patterns, [self.names[n] for n in self.order])
