"""Sound synthesis for the game: band-limited additive tones, noise, filters, envelopes, and the
writers for 16-bit WAV files and signed 8-bit tracker samples.

Everything is deterministic: noise comes from a fixed-seed generator of our own, not from the
random module, so the same code always gives the same bytes.
"""

import math
import struct

TAU = 2.0 * math.pi


class Noise:
    """xorshift32 white noise in [-1, 1)."""

    def __init__(self, seed=0x2545F491):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0

    def block(self, n):
        return [self.next() for _ in range(n)]


def silence(n):
    return [0.0] * n


def mix(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def scale(signal, gain):
    return [v * gain for v in signal]


def place(out, signal, start, gain=1.0):
    """Adds signal into out from index start on, growing out when needed."""
    end = start + len(signal)
    if end > len(out):
        out.extend([0.0] * (end - len(out)))
    for i, v in enumerate(signal):
        out[start + i] += v * gain
    return out


def peak(signal):
    return max((abs(v) for v in signal), default=0.0)


def normalize(signal, level):
    p = peak(signal)
    return [v * level / p for v in signal] if p else list(signal)


def fade_edges(signal, fade_in, fade_out):
    """Raised-cosine fades over the first fade_in and the last fade_out samples."""
    out = list(signal)
    n = len(out)
    for i in range(min(fade_in, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    for i in range(min(fade_out, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    return out


def lowpass(signal, cutoff, rate):
    """One-pole low-pass; cutoff may be a number or a per-sample list."""
    out, y = [], 0.0
    for i, v in enumerate(signal):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1.0 - math.exp(-TAU * c / rate)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(signal, cutoff, rate):
    low = lowpass(signal, cutoff, rate)
    return [v - l for v, l in zip(signal, low)]


def bandpass(signal, centre, q, rate):
    """State-variable band-pass; centre may be a number or a per-sample list."""
    out, low, band = [], 0.0, 0.0
    damp = 1.0 / q
    for i, v in enumerate(signal):
        c = centre[i] if isinstance(centre, list) else centre
        f = 2.0 * math.sin(math.pi * min(c, rate / 6.0) / rate)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def partials(n, rate, parts, env=None):
    """Sum of sines: parts is a list of (frequency, amplitude, decay per second, phase).

    Partials at or above 0.45 x rate are left out, so the tone never folds back.
    env is an optional per-sample amplitude list applied to the sum.
    """
    out = [0.0] * n
    for freq, amp, decay, phase in parts:
        if freq >= 0.45 * rate or amp == 0.0:
            continue
        w = TAU * freq / rate
        k = math.exp(-decay / rate) if decay else 1.0
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i + phase)
            a *= k
    if env is not None:
        out = [v * e for v, e in zip(out, env)]
    return out


def envelope(n, rate, attack, decay=None, sustain=1.0):
    """Linear attack to 1 over attack seconds, then an exponential fall toward sustain."""
    out = []
    a = max(1, int(attack * rate))
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif decay:
            t = (i - a) / rate
            out.append(sustain + (1.0 - sustain) * math.exp(-t / decay))
        else:
            out.append(1.0)
    return out


# ---- output formats ----

def wav_bytes(signal, rate=22050):
    """16-bit mono PCM WAV; the signal is in [-1, 1] and is rounded, never wrapped."""
    pcm = bytearray()
    for v in signal:
        s = int(round(v * 32767.0))
        pcm += struct.pack("<h", max(-32767, min(32767, s)))
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " + \
        struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(pcm))
    return header + bytes(pcm)


def read_wav(data):
    """(rate, samples in [-1, 1]) of a 16-bit mono PCM WAV written by wav_bytes."""
    if data[:4] != b"RIFF" or data[8:16] != b"WAVEfmt ":
        raise ValueError("not a WAV file")
    fmt, channels, rate, _, _, bits = struct.unpack("<HHIIHH", data[20:36])
    if (fmt, channels, bits) != (1, 1, 16) or data[36:40] != b"data":
        raise ValueError("not 16-bit mono PCM")
    size = struct.unpack("<I", data[40:44])[0]
    values = struct.unpack("<%dh" % (size // 2), data[44:44 + size])
    return rate, [v / 32767.0 for v in values]


def s8_bytes(signal, level=0.98):
    """Signed 8-bit sample data, normalised to level of full scale, of even length."""
    signal = normalize(signal, level * 127.0)
    out = bytearray()
    for v in signal:
        out.append(max(-127, min(127, int(round(v)))) & 0xFF)
    if len(out) % 2:
        out.append(0)
    return bytes(out)
