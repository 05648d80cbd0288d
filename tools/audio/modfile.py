"""Four-channel ProTracker "M.K." modules: writing, reading back, and the playing time of a song.

A module holds 31 sample slots, an order list of up to 128 positions naming patterns, and
patterns of 64 rows x 4 channels. Each cell is a note (an Amiga period), a sample number and one
effect with its parameter. Sample data is signed 8-bit; lengths and loops count 16-bit words.
"""

import struct

CHANNELS = 4
ROWS = 64
SAMPLE_SLOTS = 31
MAGIC = b"M.K."

# Amiga periods at finetune 0 for C-1 .. B-3, the three octaves a ProTracker module can use.
PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]
NOTE_NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]

# Playback rate of a sample at C-2 and finetune 0, which the instruments are tuned for.
C2_RATE = 8363


def note_index(name):
    """'C-1' -> 0 .. 'B-3' -> 35."""
    if len(name) != 3 or name[:2] not in NOTE_NAMES or name[2] not in "123":
        raise ValueError("not a note: %r" % name)
    return NOTE_NAMES.index(name[:2]) + 12 * (int(name[2]) - 1)


def note_name(index):
    return NOTE_NAMES[index % 12] + str(index // 12 + 1)


class Sample:
    """One instrument: signed 8-bit data (a bytes object), default volume 0..64, loop in bytes."""

    def __init__(self, name="", data=b"", volume=64, loop_start=0, loop_length=0, finetune=0):
        self.name = name
        self.data = bytes(data)
        self.volume = volume
        self.loop_start = loop_start
        self.loop_length = loop_length
        self.finetune = finetune

    def check(self):
        if len(self.data) % 2 or len(self.data) > 2 * 0xFFFF:
            raise ValueError("sample %r: length must be even and at most 131070 bytes" % self.name)
        if self.loop_start % 2 or self.loop_length % 2:
            raise ValueError("sample %r: loop must be in whole words" % self.name)
        if self.loop_length and self.loop_start + self.loop_length > len(self.data):
            raise ValueError("sample %r: loop runs past the end" % self.name)
        if not 0 <= self.volume <= 64:
            raise ValueError("sample %r: volume out of 0..64" % self.name)
        if len(self.name.encode("latin-1")) > 22:
            raise ValueError("sample %r: name longer than 22 characters" % self.name)


class Cell:
    """One channel of one row: period 0 means no note, sample 0 means none."""
    __slots__ = ("period", "sample", "effect", "param")

    def __init__(self, period=0, sample=0, effect=0, param=0):
        self.period = period
        self.sample = sample
        self.effect = effect
        self.param = param

    def __eq__(self, other):
        return (self.period, self.sample, self.effect, self.param) == \
            (other.period, other.sample, other.effect, other.param)

    def __repr__(self):
        return "Cell(%d, %d, 0x%X, 0x%02X)" % (self.period, self.sample, self.effect, self.param)


def empty_pattern():
    return [[Cell() for _ in range(CHANNELS)] for _ in range(ROWS)]


class Module:
    def __init__(self, title="", samples=None, patterns=None, order=None):
        self.title = title
        self.samples = samples if samples is not None else []
        self.patterns = patterns if patterns is not None else []
        self.order = order if order is not None else []

    def to_bytes(self):
        if len(self.samples) > SAMPLE_SLOTS:
            raise ValueError("more than 31 samples")
        if not 1 <= len(self.order) <= 128:
            raise ValueError("order list must hold 1 .. 128 positions")
        if any(not 0 <= p < len(self.patterns) for p in self.order):
            raise ValueError("order list names a missing pattern")
        if len(self.patterns) > 64:
            raise ValueError("more than 64 patterns")
        out = bytearray(self.title.encode("latin-1")[:20].ljust(20, b"\0"))
        slots = list(self.samples) + [Sample()] * (SAMPLE_SLOTS - len(self.samples))
        for s in slots:
            s.check()
            if s.loop_length:
                loop_start, loop_words = s.loop_start // 2, s.loop_length // 2
            else:
                loop_start, loop_words = 0, 1  # one word: the ProTracker way of saying "no loop"
            out += s.name.encode("latin-1").ljust(22, b"\0")
            out += struct.pack(">HBBHH", len(s.data) // 2, s.finetune & 15, s.volume,
                               loop_start, loop_words)
        # Restart position 0: the song starts over from its first position.
        out += bytes([len(self.order), 0])
        out += bytes(self.order).ljust(128, b"\0")
        out += MAGIC
        for pattern in self.patterns:
            if len(pattern) != ROWS or any(len(row) != CHANNELS for row in pattern):
                raise ValueError("a pattern must be 64 rows of 4 channels")
            for row in pattern:
                for c in row:
                    if not (0 <= c.period < 4096 and 0 <= c.sample <= SAMPLE_SLOTS
                            and 0 <= c.effect < 16 and 0 <= c.param < 256):
                        raise ValueError("cell out of range: %r" % c)
                    out += bytes([(c.sample & 0xF0) | (c.period >> 8), c.period & 0xFF,
                                  ((c.sample & 15) << 4) | c.effect, c.param])
        for s in slots:
            out += s.data
        return bytes(out)


def read_module(data):
    """Parses an M.K. module written by to_bytes (or any 31-sample 4-channel module)."""
    if len(data) < 1084 or data[1080:1084] != MAGIC:
        raise ValueError("not a 4-channel M.K. module")
    title = data[:20].rstrip(b"\0").decode("latin-1")
    headers = []
    for i in range(SAMPLE_SLOTS):
        h = data[20 + 30 * i: 50 + 30 * i]
        name = h[:22].rstrip(b"\0").decode("latin-1")
        words, finetune, volume, loop_start, loop_words = struct.unpack(">HBBHH", h[22:30])
        headers.append((name, 2 * words, finetune, volume, 2 * loop_start, 2 * loop_words))
    length = data[950]
    if not 1 <= length <= 128:
        raise ValueError("bad song length %d" % length)
    order = list(data[952:952 + length])
    count = max(data[952:1080]) + 1
    pos = 1084
    if pos + count * 1024 > len(data):
        raise ValueError("module is shorter than its patterns")
    patterns = []
    for _ in range(count):
        pattern = []
        for _row in range(ROWS):
            row = []
            for _ch in range(CHANNELS):
                b0, b1, b2, b3 = data[pos:pos + 4]
                pos += 4
                row.append(Cell(((b0 & 15) << 8) | b1, (b0 & 0xF0) | (b2 >> 4), b2 & 15, b3))
            pattern.append(row)
        patterns.append(pattern)
    samples = []
    for name, size, finetune, volume, loop_start, loop_bytes in headers:
        if pos + size > len(data):
            raise ValueError("sample %r runs past the end of the file" % name)
        sample_data = data[pos:pos + size]
        pos += size
        looped = loop_bytes > 2
        samples.append(Sample(name, sample_data, volume, loop_start if looped else 0,
                              loop_bytes if looped else 0, finetune))
    while samples and not samples[-1].data and not samples[-1].name:
        samples.pop()
    return Module(title, samples, patterns, order)


def song_length(module):
    """Seconds from the start until the song comes back to a row it has already played.

    Plays the order list row by row: Fxx below 32 sets ticks per row, 32 and above the tempo
    (a tick lasts 2.5 / tempo seconds); Bxx jumps to a position, Dxx breaks to a row of the next
    position; EEx delays the row. Returns (seconds, (position, row) where the loop lands).
    """
    speed, tempo = 6, 125
    position, row = 0, 0
    seen = set()
    seconds = 0.0
    while True:
        if position >= len(module.order):
            position, row = 0, 0  # the song ran off its end and starts over
            speed, tempo = 6, 125
        key = (position, row)
        if key in seen:
            return seconds, (position, row)
        seen.add(key)
        cells = module.patterns[module.order[position]][row]
        jump, brk, delay = None, None, 0
        for c in cells:
            if c.effect == 0xF and c.param:
                if c.param < 32:
                    speed = c.param
                else:
                    tempo = c.param
            elif c.effect == 0xB:
                jump = c.param
            elif c.effect == 0xD:
                brk = (c.param >> 4) * 10 + (c.param & 15)
            elif c.effect == 0xE and c.param >> 4 == 0xE:
                delay = c.param & 15
        seconds += speed * (1 + delay) * 2.5 / tempo
        if jump is not None or brk is not None:
            position = jump if jump is not None else position + 1
            row = brk if brk is not None and brk < ROWS else 0
        else:
            row += 1
            if row == ROWS:
                row = 0
                position += 1
