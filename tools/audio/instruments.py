"""The tracker instruments: 8-bit samples made by the synthesiser.

Tonal samples are tuned for playback at C-2 = 8363 Hz with a whole number of samples per cycle
(PERIOD), so that C-2 sounds a C a hair under 261.6 Hz and loops can hold whole cycles of every
partial: a loop then joins without a click. Drums are made at twice the rate and played at C-3.
"""

import math

import modfile
import synth

RATE = modfile.C2_RATE   # tonal samples: C-2 plays them at this rate
DRUM_RATE = 2 * RATE     # drums: played at C-3
PERIOD = 32              # samples per cycle of the C that C-2 plays
BASS_PERIOD = 64         # the bass sits an octave lower: C-1 is a low C


def _sample(name, signal, volume, loop_start=0, loop_length=0):
    data = b"\0\0" + synth.s8_bytes(signal)  # the customary silent first word
    if loop_length:
        loop_start += 2
    return modfile.Sample(name, data[:len(data) - len(data) % 2], volume, loop_start, loop_length)


def _one_shot(signal, rate, tail=0.15):
    return synth.fade_edges(signal, int(0.002 * rate), int(tail * len(signal)))


def pluck(name="pluck", seconds=0.9, brightness=1.3, volume=48):
    """A plucked string: harmonic partials, the higher ones dying sooner."""
    f0 = RATE / PERIOD
    parts = []
    for k in range(1, 16):
        amp = abs(math.sin(math.pi * k * 0.27)) / k ** brightness
        parts.append((k * f0, amp, 2.2 + 1.1 * k ** 1.4, 0.0))
    n = int(seconds * RATE)
    return _sample(name, _one_shot(synth.partials(n, RATE, parts), RATE), volume)


def bell(name="bell", seconds=1.6, volume=44, period=PERIOD):
    """A soft celesta-like bell: a strong fundamental and a few stretched partials."""
    f0 = RATE / period
    parts = [(f0, 1.0, 1.7, 0.0), (2.0 * f0, 0.32, 2.6, 0.0), (3.0 * f0, 0.08, 4.0, 0.0),
             (4.17 * f0, 0.16, 6.5, 0.0), (5.43 * f0, 0.06, 9.0, 0.0), (0.5 * f0, 0.05, 2.0, 0.0)]
    n = int(seconds * RATE)
    return _sample(name, _one_shot(synth.partials(n, RATE, parts), RATE), volume)


def mallet(name="mallet", seconds=0.7, volume=50):
    """A wooden bar: a round fundamental with a quick, high overtone on the strike."""
    f0 = RATE / PERIOD
    parts = [(f0, 1.0, 4.5, 0.0), (3.93 * f0, 0.35, 18.0, 0.0), (9.2 * f0, 0.08, 40.0, 0.0),
             (2.0 * f0, 0.05, 8.0, 0.0)]
    n = int(seconds * RATE)
    return _sample(name, _one_shot(synth.partials(n, RATE, parts), RATE), volume)


def epiano(name="epiano", seconds=1.3, volume=44):
    """An electric piano: mellow harmonics and a short metallic tine at the attack."""
    f0 = RATE / PERIOD
    parts = [(f0, 1.0, 1.5, 0.0), (2.0 * f0, 0.35, 3.0, 0.3), (3.0 * f0, 0.12, 5.0, 0.0),
             (7.0 * f0, 0.10, 22.0, 0.0), (11.0 * f0, 0.04, 35.0, 0.0)]
    n = int(seconds * RATE)
    return _sample(name, _one_shot(synth.partials(n, RATE, parts), RATE), volume)


def _looped(name, n_attack, loop, wave, volume, attack_env):
    """n_attack samples of onset, then a loop of `loop` samples of a waveform that is periodic
    over `loop`. wave(i) gives the waveform; attack_env(fraction of the onset) its level, which
    must be 1 at the loop's start so that the loop joins the onset without a step."""
    n_attack += n_attack % 2
    signal = [wave(i) * attack_env(min(1.0, i / n_attack)) for i in range(n_attack + loop)]
    return _sample(name, signal, volume, n_attack, loop)


def _periodic(loop, partial_cycles):
    """A waveform periodic over `loop` samples: partial_cycles lists (whole cycles, amplitude)."""
    terms = [(synth.TAU * c / loop, a, 0.7 * j) for j, (c, a) in enumerate(partial_cycles)]
    return lambda i: sum(a * math.sin(w * i + ph) for w, a, ph in terms)


def pad(name, ratios, volume=36, loop=5120, harmonics=4, attack=0.15):
    """A soft chord pad: each chord tone (ratios to the root, e.g. 1, 5/4, 3/2) as a mellow saw,
    doubled a few cents sharp for a slow chorus. Every partial makes whole cycles in the loop."""
    root_cycles = loop // PERIOD
    parts = []
    for r in ratios:
        c = root_cycles * r
        if abs(c - round(c)) > 1e-9:
            raise ValueError("chord tone %r does not fit the loop" % r)
        c = int(round(c))
        for h in range(1, harmonics + 1):
            amp = 1.0 / h ** 2.2 / len(ratios) ** 0.5
            if h * c * RATE / loop < 0.45 * RATE:
                parts.append((h * c, amp))
                parts.append((h * (c + 1), amp * 0.8))
    wave = _periodic(loop, parts)
    return _looped(name, int(attack * RATE), loop, wave, volume, lambda x: x * x * (3 - 2 * x))


def bass(name="bass", volume=56, loop=512):
    """A round bass: a few harmonics, brighter for a moment at the start."""
    cycles = loop // BASS_PERIOD
    n_attack = int(0.12 * RATE)
    n_attack += n_attack % 2

    def wave(i):
        t = min(1.0, i / n_attack)
        bright = 1.0 + 1.2 * (1.0 - t) ** 2
        v = 0.0
        for h in range(1, 8):
            amp = 1.0 / h ** 1.8 * (bright if h > 1 else 1.0)
            v += amp * math.sin(synth.TAU * h * cycles * i / loop + 0.3 * h)
        return v

    def onset(t):  # a quick rise, then a small fall onto the sustained level
        return min(1.0, t * 20) * (1.0 + 0.35 * (1.0 - t) ** 2)

    return _looped(name, n_attack, loop, wave, volume, onset)


def flute(name="flute", volume=44, loop=1024):
    """A breathy, flute-like lead: nearly a sine, with a puff of noise at the onset."""
    cycles = loop // PERIOD
    wave_tone = _periodic(loop, [(cycles, 1.0), (2 * cycles, 0.22), (3 * cycles, 0.07),
                                 (4 * cycles, 0.03)])
    n_attack = int(0.09 * RATE)
    n_attack += n_attack % 2
    breath = synth.bandpass(synth.Noise(0xF1).block(n_attack), 2400.0, 1.2, RATE)

    def wave(i):
        puff = breath[i] * 1.6 * (1.0 - i / n_attack) ** 2 if i < n_attack else 0.0
        return wave_tone(i) + puff

    return _looped(name, n_attack, loop, wave, volume, lambda t: math.sin(0.5 * math.pi * t))


def kick(name="kick", volume=60):
    n = int(0.32 * DRUM_RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / DRUM_RATE
        phase += synth.TAU * (46.0 + 120.0 * math.exp(-t / 0.028)) / DRUM_RATE
        out.append(math.sin(phase) * math.exp(-t / 0.14))
    click = synth.lowpass(synth.Noise(0x4B1C).block(n), 3000.0, DRUM_RATE)
    out = [v + c * 0.35 * math.exp(-i / (0.004 * DRUM_RATE)) for i, (v, c) in enumerate(zip(out, click))]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.2), volume)


def snare(name="snare", volume=40):
    n = int(0.26 * DRUM_RATE)
    noise = synth.bandpass(synth.Noise(0x5AE1).block(n), 2200.0, 0.6, DRUM_RATE)
    tone = synth.partials(n, DRUM_RATE, [(188.0, 0.7, 30.0, 0.0), (330.0, 0.3, 40.0, 0.0)])
    out = [nz * math.exp(-i / (0.075 * DRUM_RATE)) * 1.4 + tn for i, (nz, tn) in enumerate(zip(noise, tone))]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


def rim(name="rim", volume=36):
    """A soft side-stick click for the calm songs."""
    n = int(0.07 * DRUM_RATE)
    tone = synth.partials(n, DRUM_RATE, [(820.0, 1.0, 60.0, 0.0), (1710.0, 0.4, 90.0, 0.0)])
    noise = synth.bandpass(synth.Noise(0x7711).block(n), 3000.0, 1.0, DRUM_RATE)
    out = [t + z * 0.6 * math.exp(-i / (0.01 * DRUM_RATE)) for i, (t, z) in enumerate(zip(tone, noise))]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


def hat(name="hat", volume=28, seconds=0.09, decay=0.025):
    n = int(seconds * DRUM_RATE)
    noise = synth.highpass(synth.Noise(0x1A7).block(n), 5000.0, DRUM_RATE)
    out = [v * math.exp(-i / (decay * DRUM_RATE)) for i, v in enumerate(noise)]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


def shaker(name="shaker", volume=26):
    n = int(0.12 * DRUM_RATE)
    noise = synth.bandpass(synth.Noise(0x3C3C).block(n), 5200.0, 1.5, DRUM_RATE)
    out = [v * min(1.0, i / (0.018 * DRUM_RATE)) * math.exp(-i / (0.035 * DRUM_RATE))
           for i, v in enumerate(noise)]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)
