"""The game's sound effects, 16-bit mono WAV at 22050 Hz: every one fades in and out over a few
milliseconds (no click at either end) and peaks below full scale (no clipping)."""

import math

import synth
from synth import TAU

RATE = 22050


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# Each effect's peak level below is set so that its loudest tenth of a second, A-weighted, stands
# about 9 dB above the music's level at the default volumes (music 5, effects 8): clearly heard,
# never a jump (tools/audio/measure_audio.py measures it).
def finish(signal, level, fade_in=0.002, fade_out=0.02):
    signal = synth.fade_edges(signal, int(fade_in * RATE), int(fade_out * RATE))
    return synth.wav_bytes(synth.normalize(signal, level), RATE)


def n_of(seconds):
    return int(seconds * RATE)


def click():
    """zo_1.wav: a short, rounded menu click."""
    n = n_of(0.05)
    tone = synth.partials(n, RATE, [(1760.0, 1.0, 110.0, 0.0), (3520.0, 0.25, 200.0, 0.0),
                                    (880.0, 0.3, 60.0, 0.0)])
    tick = synth.bandpass(synth.Noise(0xC11C).block(n), 4000.0, 1.5, RATE)
    out = [t + z * 0.5 * math.exp(-i / (0.002 * RATE)) for i, (t, z) in enumerate(zip(tone, tick))]
    return finish(out, 0.35, fade_in=0.001, fade_out=0.015)


def footstep():
    """zo_2.wav: a soft, low footstep."""
    n = n_of(0.12)
    noise = synth.lowpass(synth.lowpass(synth.Noise(0xF007).block(n), 900.0, RATE), 1400.0, RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (70.0 + 60.0 * math.exp(-t / 0.02)) / RATE
        out.append(noise[i] * 3.0 * math.exp(-t / 0.022) + 0.7 * math.sin(phase) * math.exp(-t / 0.035))
    return finish(out, 0.69, fade_in=0.003, fade_out=0.04)


def _tail(signal, seconds=0.08):
    """A soft 2 ms onset, and a tone that dies away at its end instead of stopping (a stop
    would click)."""
    return synth.fade_edges(signal, int(0.002 * RATE), int(seconds * RATE))


def _bell_tone(n, f, decay=2.2):
    return _tail(synth.partials(n, RATE, [(f, 1.0, decay, 0.0), (2.0 * f, 0.3, decay * 1.6, 0.0),
                                    (3.0 * f, 0.08, decay * 2.4, 0.0), (4.17 * f, 0.12, decay * 4, 0.0),
                                    (5.43 * f, 0.05, decay * 5, 0.0)]), 0.3)


def chime():
    """level.wav: a rising bell chime as a level begins."""
    out = []
    for k, midi in enumerate([72, 76, 79, 84]):  # C, E, G and the C above
        synth.place(out, _bell_tone(n_of(1.3), hz(midi)), n_of(0.09 * k), 1.0 if k < 3 else 1.2)
    out.extend([0.0] * (n_of(1.6) - len(out)))
    return finish(out, 0.23, fade_out=0.3)


def whoosh():
    """level_n.wav: a breath of air sweeping up and away as the board comes in."""
    n = n_of(0.75)
    centre, level = [], []
    for i in range(n):
        x = i / n
        centre.append(350.0 + 2600.0 * math.sin(math.pi * min(1.0, x * 1.3)) ** 2)
        level.append(math.sin(math.pi * x) ** 2 * (1.0 - 0.4 * x))
    noise = synth.bandpass(synth.Noise(0x3005).block(n), centre, 2.5, RATE)
    air = synth.lowpass(synth.Noise(0x0A1B).block(n), 2500.0, RATE)
    out = [(b + 0.15 * a) * l for b, a, l in zip(noise, air, level)]
    return finish(out, 0.19, fade_in=0.01, fade_out=0.05)


def _soft_tone(n, f, vibrato=0.0):
    out = []
    phase = 0.0
    attack = n_of(0.03)
    for i in range(n):
        t = i / RATE
        phase += TAU * f * (1.0 + vibrato * math.sin(TAU * 5.0 * t) * min(1.0, t / 0.2)) / RATE
        env = min(1.0, i / attack) * math.exp(-t / 0.35)
        out.append(env * (math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.06 * math.sin(3 * phase)))
    return _tail(out, 0.12)


def no_more_moves():
    """maybe.wav: a gentle falling phrase, 'oh well'."""
    out = []
    for k, (midi, start, length) in enumerate([(76, 0.0, 0.45), (72, 0.22, 0.5), (69, 0.48, 0.9)]):
        synth.place(out, _soft_tone(n_of(length), hz(midi), 0.004 if k == 2 else 0.0), n_of(start))
    return finish(out, 0.21, fade_out=0.2)


def _brass(n, f, cutoff_peak=3200.0):
    """A band-limited sawtooth through a low-pass that opens on the attack and closes slowly."""
    parts = []
    for k in range(1, 40):
        if k * f >= 0.45 * RATE:
            break
        parts.append((k * f, 1.0 / k, 0.0, 0.0))
        parts.append((k * f * 1.004, 0.6 / k, 0.0, 1.0))
    saw = synth.partials(n, RATE, parts)
    attack, release = n_of(0.04), n_of(0.08)
    cutoff, env = [], []
    for i in range(n):
        t = i / RATE
        a = min(1.0, i / attack)
        r = min(1.0, (n - i) / release)
        env.append(a * r * (0.8 + 0.2 * math.exp(-t / 0.1)))
        cutoff.append(400.0 + cutoff_peak * a * (0.5 + 0.5 * math.exp(-t / 0.25)))
    return [v * e for v, e in zip(synth.lowpass(synth.lowpass(saw, cutoff, RATE), cutoff, RATE), env)]


def fanfare():
    """zo_end.wav: a short victory fanfare, three pick-up notes and a held major chord."""
    out = []
    for start, length, midi in [(0.0, 0.16, 67), (0.18, 0.16, 67), (0.36, 0.16, 67), (0.54, 0.5, 72),
                                (1.02, 0.2, 71), (1.22, 0.2, 72)]:
        synth.place(out, _brass(n_of(length), hz(midi)), n_of(start))
    for midi in (60, 64, 67, 72, 76):
        synth.place(out, _brass(n_of(1.6), hz(midi), 2400.0), n_of(1.44), 0.55)
    boom = []
    phase = 0.0
    for i in range(n_of(0.9)):
        t = i / RATE
        phase += TAU * (55.0 + 40.0 * math.exp(-t / 0.05)) / RATE
        boom.append(math.sin(phase) * math.exp(-t / 0.3))
    synth.place(out, boom, n_of(1.44), 0.9)
    out.extend([0.0] * n_of(0.15))
    return finish(out, 0.29, fade_out=0.35)


EFFECTS = {
    "zo_1.wav": click,
    "zo_2.wav": footstep,
    "level.wav": chime,
    "level_n.wav": whoosh,
    "maybe.wav": no_more_moves,
    "zo_end.wav": fanfare,
}
