"""Tests of the module writer, the song timing, the songs and effects, and the committed media."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import make_media  # noqa: E402
import modfile  # noqa: E402
import songs  # noqa: E402
import synth  # noqa: E402
from modfile import Cell, Module, Sample  # noqa: E402

MEDIA = os.path.join(HERE, "..", "..", "media")
_made = {}


def made():
    """Every effect and song as the tools make them (made once: synthesis takes seconds)."""
    if not _made:
        _made.update(make_media.media_files())
    return _made


def pattern_with(*cells):
    """A pattern holding (row, channel, Cell) entries."""
    p = modfile.empty_pattern()
    for row, ch, cell in cells:
        p[row][ch] = cell
    return p


class ModuleFileTest(unittest.TestCase):
    def small_module(self):
        looped = Sample("pad", bytes(range(0, 200, 2)) * 2, 40, loop_start=20, loop_length=160)
        shot = Sample("click", bytes([0, 0, 90, 166, 30, 226]), 64)
        p0 = pattern_with((0, 0, Cell(428, 1, 0xC, 32)), (5, 3, Cell(113, 2, 0x0, 0x37)),
                          (63, 2, Cell(856, 2, 0xA, 0x01)))
        p1 = pattern_with((10, 1, Cell(254, 2, 0xE, 0xC4)), (20, 0, Cell(0, 0, 0xD, 0x00)))
        return Module("round trip", [looped, shot], [p0, p1], [0, 1, 1, 0])

    def test_written_module_reads_back_the_same(self):
        m = self.small_module()
        data = m.to_bytes()
        self.assertEqual(data[1080:1084], b"M.K.")
        self.assertEqual(data[950], 4)  # song length
        self.assertEqual(len(data), 1084 + 2 * 1024 + 200 + 6)
        back = modfile.read_module(data)
        self.assertEqual(back.title, "round trip")
        self.assertEqual(back.order, [0, 1, 1, 0])
        self.assertEqual(len(back.patterns), 2)
        for a, b in zip(m.patterns, back.patterns):
            self.assertEqual(a, b)
        self.assertEqual(len(back.samples), 2)
        for a, b in zip(m.samples, back.samples):
            self.assertEqual((a.name, a.data, a.volume, a.loop_start, a.loop_length),
                             (b.name, b.data, b.volume, b.loop_start, b.loop_length))

    def test_sample_numbers_above_15_use_the_high_nibble(self):
        samples = [Sample("s%d" % i, b"\0\0", 10) for i in range(20)]
        p = pattern_with((0, 0, Cell(428, 19, 0, 0)))
        data = Module("", samples, [p], [0]).to_bytes()
        self.assertEqual(data[1084] >> 4, 1)       # 19 = 0x13: high nibble in the note's byte
        self.assertEqual(data[1086] >> 4, 3)       # low nibble beside the effect
        self.assertEqual(modfile.read_module(data).patterns[0][0][0].sample, 19)

    def test_an_unlooped_sample_says_so_with_a_one_word_loop(self):
        data = Module("", [Sample("x", b"\0\0\1\2", 64)], [modfile.empty_pattern()], [0]).to_bytes()
        header = data[20:50]
        self.assertEqual(header[26:30], b"\0\0\0\1")

    def test_bad_modules_are_refused(self):
        p = modfile.empty_pattern()
        cases = [
            ("loop past the end", Module("", [Sample("x", b"\0" * 8, 64, 4, 6)], [p], [0])),
            ("odd length", Module("", [Sample("x", b"\0" * 7, 64)], [p], [0])),
            ("order names a missing pattern", Module("", [], [p], [0, 1])),
            ("empty order list", Module("", [], [p], [])),
            ("volume above 64", Module("", [Sample("x", b"\0\0", 65)], [p], [0])),
            ("effect out of range", Module("", [], [pattern_with((0, 0, Cell(0, 0, 16, 0)))], [0])),
        ]
        for what, m in cases:
            with self.subTest(what):
                with self.assertRaises(ValueError):
                    m.to_bytes()
        with self.assertRaises(ValueError):
            modfile.read_module(b"\0" * 1084)
        truncated = Module("", [Sample("x", b"\0" * 100, 64)], [p], [0]).to_bytes()[:-10]
        with self.assertRaises(ValueError):
            modfile.read_module(truncated)


class SongLengthTest(unittest.TestCase):
    def test_length_follows_speed_tempo_breaks_and_jumps(self):
        plain = modfile.empty_pattern()
        row = 6 * 2.5 / 125  # one row at the default speed 6 and tempo 125
        cases = [
            ("two plain positions", [plain], [0, 0], 128 * row),
            ("speed 3 from the first row",
             [pattern_with((0, 1, Cell(0, 0, 0xF, 3)))], [0], 64 * 3 * 2.5 / 125),
            ("tempo 100 and speed 4 on the first row",
             [pattern_with((0, 0, Cell(0, 0, 0xF, 100)), (0, 2, Cell(0, 0, 0xF, 4)))], [0],
             64 * 4 * 2.5 / 100),
            ("a break after row 47 and into row 16 of the next",
             [pattern_with((47, 3, Cell(0, 0, 0xD, 0x16))), plain], [0, 1], (48 + 48) * row),
            ("a forward jump over a position",
             [pattern_with((31, 0, Cell(0, 0, 0xB, 2))), plain], [0, 1, 1], (32 + 64) * row),
            ("a row delayed by 3 rows", [pattern_with((8, 0, Cell(0, 0, 0xE, 0xE3)))], [0], 67 * row),
            ("a tempo change half way",
             [pattern_with((32, 0, Cell(0, 0, 0xF, 250)))], [0], 32 * row + 32 * row / 2),
        ]
        for what, patterns, order, expected in cases:
            with self.subTest(what):
                seconds, loop = modfile.song_length(Module("", [], patterns, order))
                self.assertAlmostEqual(seconds, expected, places=6)
                self.assertEqual(loop, (0, 0))

    def test_a_backward_jump_is_where_the_song_loops(self):
        p = pattern_with((63, 0, Cell(0, 0, 0xB, 1)))
        seconds, loop = modfile.song_length(Module("", [], [modfile.empty_pattern(), p], [0, 1]))
        self.assertAlmostEqual(seconds, 128 * 6 * 2.5 / 125)
        self.assertEqual(loop, (1, 0))


class SongsTest(unittest.TestCase):
    """The game's songs: long enough, whole, and seamless where their instruments loop."""

    @classmethod
    def setUpClass(cls):
        # Read back from the written bytes, as a player would see them.
        cls.modules = {name: modfile.read_module(made()[name]) for name in songs.SONGS}

    def test_each_song_plays_a_minute_before_it_loops_to_its_start(self):
        lengths = {}
        for name, m in self.modules.items():
            with self.subTest(name):
                seconds, loop = modfile.song_length(m)
                lengths[name] = seconds
                self.assertGreaterEqual(seconds, 60.0)
                self.assertEqual(loop, (0, 0))
        print("\n" + "\n".join("%-12s %5.1f s before it loops" % kv for kv in lengths.items()))

    def test_songs_differ_in_tempo_and_stay_small(self):
        tempos = set()
        for name, m in self.modules.items():
            first = m.patterns[m.order[0]][0]
            tempos.add(max(c.param for c in first if c.effect == 0xF))
            with self.subTest(name):
                self.assertLess(len(m.to_bytes()), 64 * 1024)
        self.assertEqual(len(tempos), len(self.modules))

    def test_every_note_is_a_tracker_note_of_an_existing_sample(self):
        for name, m in self.modules.items():
            for p in m.patterns:
                for row in p:
                    for c in row:
                        if c.period:
                            with self.subTest(name):
                                self.assertIn(c.period, modfile.PERIODS)
                                self.assertTrue(1 <= c.sample <= len(m.samples))

    def test_looped_instruments_join_without_a_step(self):
        for name, m in self.modules.items():
            for s in m.samples:
                if not s.loop_length:
                    continue
                with self.subTest(name=name, sample=s.name):
                    d = [b - 256 if b > 127 else b for b in s.data]
                    end, start = s.loop_start + s.loop_length, s.loop_start
                    # Going round from the loop's last sample to its first must bend the
                    # waveform no more than any step inside the loop does.
                    bends = [abs(d[i + 1] - 2 * d[i] + d[i - 1]) for i in range(start + 1, end - 1)]
                    seam = abs(d[start] - 2 * d[end - 1] + d[end - 2])
                    seam2 = abs(d[start + 1] - 2 * d[start] + d[end - 1])
                    self.assertLessEqual(max(seam, seam2), max(bends) + 2)
                    self.assertEqual(s.loop_start % 2, 0)


class EffectsTest(unittest.TestCase):
    def test_effects_are_clean_and_loud_enough(self):
        for name in effects.EFFECTS:
            with self.subTest(name):
                rate, samples = synth.read_wav(made()[name])
                self.assertEqual(rate, 22050)
                p = synth.peak(samples)
                # Not silent and never near clipping; how far above the music each one stands
                # (A-weighted, 6 to 12 dB) is measured by measure_audio.py.
                self.assertGreaterEqual(p, 0.15)
                self.assertLessEqual(p, 0.85)
                # No click at either end: it rises from silence and dies away into it.
                self.assertLess(synth.peak(samples[:4]), 0.05)
                self.assertLess(synth.peak(samples[-int(0.002 * rate):]), 0.01)
                self.assertLess(len(samples) / rate, 3.5)


class CommittedMediaTest(unittest.TestCase):
    def test_media_are_exactly_what_the_tools_make(self):
        for name, data in made().items():
            with self.subTest(name):
                with open(os.path.join(MEDIA, name), "rb") as f:
                    self.assertEqual(f.read(), data, "run tools/audio/make_media.py")


if __name__ == "__main__":
    unittest.main()
