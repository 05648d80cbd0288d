"""The tracker instruments: 8-bit samples made by the synthesiser.

Tonal samples are tuned for playback at C-2 = 8363 Hz with a whole number of samples per cycle
(PERIOD), so that C-2 sounds a C a hair under 261.6 Hz and loops can hold whole cycles of every
partial: a loop then joins without a click. Drums are made at twice the rate and played at C-3;
cymbals at the rate of B-3, the highest note, so that their noise reaches the mixer's 11 kHz.

Every song has voices of its own (its colour), and every voice keeps partials up to several kHz:
small speakers lose the low end, so the music must be heard through its harmonics.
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


def _looped(name, n_attack, loop, wave, volume, attack_env):
    """n_attack samples of onset, then a loop of `loop` samples of a waveform that is periodic
    over `loop`. wave(i) gives the waveform; attack_env(fraction of the onset) its level, which
    must be 1 at the loop's start so that the loop joins the onset without a step."""
    n_attack += n_attack % 2
    signal = [wave(i) * attack_env(min(1.0, i / n_attack)) for i in range(n_attack + loop)]
    return _sample(name, signal, volume, n_attack, loop)


def _periodic(loop, partial_cycles, spread=False):
    """A waveform periodic over `loop` samples: partial_cycles lists (whole cycles, amplitude).
    spread: phases grow with the square of the partial's place (a Schroeder sum), which keeps the
    peak low, so the normalised sample is louder for the same peak."""
    terms = [(synth.TAU * c / loop, a, (0.9 * j * j) if spread else 0.7 * j)
             for j, (c, a) in enumerate(partial_cycles)]
    return lambda i: sum(a * math.sin(w * i + ph) for w, a, ph in terms)


def rim(name="rim", volume=36):
    """A soft side-stick click for the calm songs."""
    n = int(0.07 * DRUM_RATE)
    tone = synth.partials(n, DRUM_RATE, [(820.0, 1.0, 60.0, 0.0), (1710.0, 0.4, 90.0, 0.0)])
    noise = synth.bandpass(synth.Noise(0x7711).block(n), 3000.0, 1.0, DRUM_RATE)
    out = [t + z * 0.6 * math.exp(-i / (0.01 * DRUM_RATE)) for i, (t, z) in enumerate(zip(tone, noise))]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


def shaker(name="shaker", volume=26):
    """Seeds in a gourd: a narrow band of noise around 5 kHz."""
    n = int(0.12 * DRUM_RATE)
    noise = synth.bandpass(synth.Noise(0x3C3C).block(n), 5200.0, 1.5, DRUM_RATE)
    out = [v * min(1.0, i / (0.018 * DRUM_RATE)) * math.exp(-i / (0.035 * DRUM_RATE))
           for i, v in enumerate(noise)]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


def _spread(parts):
    """Partials with their phases spread (k squared, as in a Schroeder sum): the peak of their sum
    is lower, so the normalised sample carries more of its level."""
    return [(f, a, d, 0.9 * k * k) for k, (f, a, d, _) in enumerate(parts)]


def chime(name="chime", seconds=1.5, volume=44, octave_up=False):
    """A glass chime: a bell's stretched partials, rich in the upper ones.
    octave_up: it sounds an octave above the note written, as a glockenspiel does."""
    f0 = RATE / PERIOD * (2 if octave_up else 1)
    parts = _spread([(f0, 1.0, 0.8, 0.0), (2.0 * f0, 0.45, 1.3, 0.4), (3.0 * f0, 0.30, 2.0, 0.0),
                     (4.17 * f0, 0.42, 3.5, 0.2), (5.43 * f0, 0.26, 5.0, 0.0), (6.8 * f0, 0.20, 6.5, 0.5),
                     (8.21 * f0, 0.14, 8.0, 0.0), (10.5 * f0, 0.09, 11.0, 0.3), (12.3 * f0, 0.06, 14.0, 0.0)])
    n = int(seconds * RATE)
    return _sample(name, _one_shot(synth.partials(n, RATE, parts), RATE), volume)


def steel(name="steel", seconds=1.1, volume=48, octave_up=False):
    """A steel string plucked near the bridge: every harmonic the sample holds, slowly dying.
    octave_up: it sounds an octave above the note written (a mandolin's register)."""
    f0 = RATE / PERIOD * (2 if octave_up else 1)
    parts = []
    for k in range(1, 15):
        amp = (0.35 + abs(math.sin(math.pi * k * 0.13))) / k ** 1.05
        parts.append((k * f0, amp, 0.9 + 0.4 * k ** 1.2, 0.0))
    parts = _spread(parts)
    n = int(seconds * RATE)
    return _sample(name, _one_shot(synth.partials(n, RATE, parts), RATE), volume)


def xylophone(name="xylo", seconds=0.9, volume=50, octave_up=False):
    """A hard-struck rosewood bar: a bright third partial and a click of the mallet.
    octave_up: it sounds an octave above the note written, as a xylophone does."""
    f0 = RATE / PERIOD * (2 if octave_up else 1)
    parts = _spread([(f0, 1.0, 1.8, 0.0), (3.0 * f0, 0.55, 4.5, 0.0), (6.0 * f0, 0.22, 10.0, 0.0),
                     (9.9 * f0, 0.14, 34.0, 0.0), (2.0 * f0, 0.10, 10.0, 0.0)])
    n = int(seconds * RATE)
    tone = synth.partials(n, RATE, parts)
    strike = synth.highpass(synth.Noise(0x5717).block(n), 1800.0, RATE)
    out = [t + s * 0.5 * math.exp(-i / (0.006 * RATE)) for i, (t, s) in enumerate(zip(tone, strike))]
    return _sample(name, _one_shot(out, RATE), volume)


def _sustained(name, partial_amps, volume, loop=1024, attack=0.04, chorus=0.0):
    """A looped tone of whole-cycle partials: partial_amps lists (harmonic, amplitude). With a
    chorus, each partial is doubled one cycle per loop sharp (a slow beat, as of two reeds)."""
    cycles = loop // PERIOD
    parts = []
    for h, a in partial_amps:
        if h * cycles * RATE / loop < 0.45 * RATE:
            parts.append((h * cycles, a))
            if chorus:
                parts.append((h * cycles + 1, a * chorus))
    wave = _periodic(loop, parts, spread=True)
    n_attack = int(attack * RATE)
    return _looped(name, n_attack, loop, wave, volume, lambda x: x * x * (3 - 2 * x))


def clarinet(name="clarinet", volume=40):
    """A woody reed: mostly odd harmonics, the even ones faint."""
    amps = [(1, 1.0), (2, 0.06), (3, 0.62), (4, 0.05), (5, 0.42), (6, 0.04), (7, 0.30), (9, 0.20),
            (11, 0.13)]
    return _sustained(name, amps, volume, attack=0.05)


def accordion(name="accordion", volume=40):
    """Two reeds a little apart (the musette's shimmer), rich in harmonics up to the twelfth."""
    amps = [(h, (1.0 if h == 1 else 0.9) / h ** 0.75 * (1.35 if 3 <= h <= 6 else 1.0)) for h in range(1, 13)]
    return _sustained(name, amps, volume, attack=0.03, chorus=0.8)


def ocarina(name="ocarina", volume=42, loop=1024):
    """A bright, breathy ocarina: a sine with clear second and third harmonics and a breath.
    It sounds an octave above the note written, where the tracker's three octaves do not reach."""
    cycles = 2 * (loop // PERIOD)
    wave_tone = _periodic(loop, [(cycles, 1.0), (2 * cycles, 0.42), (3 * cycles, 0.30),
                                 (4 * cycles, 0.16), (5 * cycles, 0.10), (6 * cycles, 0.06)])
    n_attack = int(0.08 * RATE)
    n_attack += n_attack % 2
    breath = synth.bandpass(synth.Noise(0x0CA1).block(n_attack), 3000.0, 0.9, RATE)

    def wave(i):
        puff = breath[i] * 1.8 * (1.0 - i / n_attack) ** 2 if i < n_attack else 0.0
        return wave_tone(i) + puff

    return _looped(name, n_attack, loop, wave, volume, lambda t: math.sin(0.5 * math.pi * t))


def pad(name, ratios, volume=30, loop=2560, harmonics=10, tilt=1.3, attack=0.12, odd_only=False):
    """A soft chord pad, each chord tone with its harmonics (as a mellow saw): tilt is how fast they fall
    (1/h**tilt); odd_only leaves the even harmonics out (a hollow, organ-like pad)."""
    root_cycles = loop // PERIOD
    parts = []
    for r in ratios:
        c = root_cycles * r
        if abs(c - round(c)) > 1e-9:
            raise ValueError("chord tone %r does not fit the loop" % r)
        c = int(round(c))
        for h in range(1, harmonics + 1):
            if odd_only and h % 2 == 0:
                continue
            amp = 1.0 / h ** tilt / len(ratios) ** 0.5
            if (h * c + 1) * RATE / loop < 0.45 * RATE:
                parts.append((h * c, amp))
                parts.append((h * (c + 1), amp * 0.7))
    wave = _periodic(loop, parts)
    return _looped(name, int(attack * RATE), loop, wave, volume, lambda x: x * x * (3 - 2 * x))


def bass(name="bass", volume=44, loop=512, tilt=1.1, fundamental=0.55, octave_up=False):
    """A bass heard on small speakers: a weaker fundamental and strong second to sixth
    harmonics, with a brighter moment at the pick's attack. octave_up: a light bass, an octave
    above the notes written."""
    cycles = loop // BASS_PERIOD * (2 if octave_up else 1)
    n_attack = int(0.10 * RATE)
    n_attack += n_attack % 2

    def wave(i):
        t = min(1.0, i / n_attack)
        bright = 1.0 + 1.5 * (1.0 - t) ** 2
        v = 0.0
        for h in range(1, 14):
            amp = (fundamental if h == 1 else 1.0 / h ** tilt) * (bright if h > 2 else 1.0)
            v += amp * math.sin(synth.TAU * h * cycles * i / loop + 0.4 * h)
        return v

    def onset(t):
        return min(1.0, t * 25) * (1.0 + 0.3 * (1.0 - t) ** 2)

    return _looped(name, n_attack, loop, wave, volume, onset)


def kick(name="kick", volume=56):
    """A short kick whose beater click carries it on small speakers."""
    n = int(0.2 * DRUM_RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / DRUM_RATE
        phase += synth.TAU * (60.0 + 140.0 * math.exp(-t / 0.02)) / DRUM_RATE
        out.append(math.sin(phase) * math.exp(-t / 0.07))
    click = synth.highpass(synth.Noise(0x4B1D).block(n), 1500.0, DRUM_RATE)
    out = [v + c * 0.6 * math.exp(-i / (0.003 * DRUM_RATE)) for i, (v, c) in enumerate(zip(out, click))]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.2), volume)


def snare(name="snare", volume=40):
    """A snare with its wires: a bright wash of noise over a short tone."""
    n = int(0.22 * DRUM_RATE)
    wires = synth.highpass(synth.Noise(0x5AE2).block(n), 3000.0, DRUM_RATE)
    body = synth.bandpass(synth.Noise(0x5AE3).block(n), 1800.0, 0.8, DRUM_RATE)
    tone = synth.partials(n, DRUM_RATE, [(200.0, 0.5, 35.0, 0.0), (340.0, 0.25, 45.0, 0.0)])
    out = [w * math.exp(-i / (0.06 * DRUM_RATE)) * 1.2 + b * math.exp(-i / (0.03 * DRUM_RATE)) + tn
           for i, (w, b, tn) in enumerate(zip(wires, body, tone))]
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


def tambourine(name="tambourine", volume=30):
    """Jingles: bright metallic partials over high noise, shaken a little after the hit."""
    n = int(0.2 * DRUM_RATE)
    noise = synth.highpass(synth.Noise(0x7A3B).block(n), 5500.0, DRUM_RATE)
    metal = synth.partials(n, DRUM_RATE, [(5310.0, 0.5, 18.0, 0.0), (6870.0, 0.4, 22.0, 0.0),
                                          (7630.0, 0.3, 26.0, 0.0), (4420.0, 0.25, 20.0, 0.0)])
    out = []
    for i, (z, m) in enumerate(zip(noise, metal)):
        t = i / DRUM_RATE
        env = math.exp(-t / 0.05) + 0.5 * math.exp(-max(0.0, t - 0.035) / 0.04) * (t > 0.035)
        out.append((z + m) * env)
    return _sample(name, _one_shot(out, DRUM_RATE, 0.3), volume)


# Cymbals are made at the rate B-3 (the tracker's highest note) plays a sample, so that their
# noise reaches up to the mixer's 11 kHz; the songs play them at B-3 (note index 35).
AIR_NOTE = 35
AIR_RATE = RATE * modfile.PERIODS[12] // modfile.PERIODS[AIR_NOTE]


def air_hat(name="airhat", volume=30, seconds=0.08, decay=0.018, low=6500.0):
    """A closed hi-hat with its air: noise from 6.5 kHz up to the mixer's limit."""
    n = int(seconds * AIR_RATE)
    noise = synth.highpass(synth.highpass(synth.Noise(0xA1A7).block(n), low, AIR_RATE), low, AIR_RATE)
    noise = synth.lowpass(noise, 10500.0, AIR_RATE)
    out = [v * math.exp(-i / (decay * AIR_RATE)) for i, v in enumerate(noise)]
    return _sample(name, _one_shot(out, AIR_RATE, 0.3), volume)


def ride(name="ride", volume=26, seconds=0.5):
    """A ride cymbal's ping: inharmonic metal partials over a high wash, ringing on."""
    n = int(seconds * AIR_RATE)
    wash = synth.highpass(synth.Noise(0x21DE).block(n), 5000.0, AIR_RATE)
    wash = synth.lowpass(wash, 10500.0, AIR_RATE)
    metal = synth.partials(n, AIR_RATE, [(3120.0, 0.5, 6.0, 0.0), (4870.0, 0.35, 7.0, 0.0),
                                         (6430.0, 0.3, 9.0, 0.0), (8110.0, 0.25, 11.0, 0.0)])
    out = [(w * 0.6 + m) * math.exp(-i / (0.22 * AIR_RATE)) for i, (w, m) in enumerate(zip(wash, metal))]
    return _sample(name, _one_shot(out, AIR_RATE, 0.3), volume)
