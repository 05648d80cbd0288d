#!/usr/bin/python3
"""Measures the game's music and effects as a player hears them: loudness, brightness, balance
and how much the tracks sound alike. Needs Debian's python3-numpy and python3-scipy and the built
renderer (build/tools/audio/kelvaro_render_music), which plays each track through the game's own
music class and mixer into a WAV file.

    /usr/bin/python3 tools/audio/measure_audio.py [--media media/] [--seconds 60] [--level 80]
        [--render PATH] [--wavs DIR] [--json FILE] [--check]

Every figure is computed here, in the open, so anyone can re-run it:

- loudness: ITU-R BS.1770 integrated loudness (K-weighting, 400 ms blocks, absolute and relative
  gates) in LUFS, and the A-weighted equivalent level in dBFS (the mean of both channels' power);
- brightness: the long-term power spectrum's centroid (power-weighted mean frequency) and the
  shares of power in 60-250 Hz (what small speakers lose), 2-5 kHz (where harshness lives) and
  above 2 kHz;
- balance: left minus right channel level in dB;
- likeness: Pearson correlation between two tracks' long-term spectra in dB (Welch, Hann window
  of 4096 samples, 50 Hz to 10 kHz), and the same on linear magnitudes;
- effects: the loudest A-weighted 100 ms (the whole effect when shorter) and its distance above
  the music's A-weighted level, both at the default volumes (music 5 = level 80, effects 8 = 128).

With --check the script exits 1 when a figure leaves the range the game's sound is held to."""

import argparse
import itertools
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import scipy.io.wavfile as wavfile
import scipy.signal as signal

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
RATE = 22050
TRACKS = ['intro.mod', 'zo_gra.mod', 'zo_gra2.mod', 'zo_gra3.mod', 'zo_gra4.mod', 'zo_gra5.mod']
EFFECTS = ['zo_1.wav', 'zo_2.wav', 'level.wav', 'level_n.wav', 'maybe.wav', 'zo_end.wav']
EFFECTS_LEVEL = 128   # the default effects volume, 8 x 16

# The ranges --check holds the sound to.
LIMITS = dict(centroid=(800.0, 2000.0), loudness_spread_db=1.5, a_spread_db=1.5,
              effect_gap_db=(6.0, 12.0), correlation_max=0.75, balance_db=0.5,
              harsh_share_max=0.20, peak_max=0.92)


# ------------------------------------------------------------------ weighting curves

def a_weight(f):
    """IEC 61672 A-weighting as a gain (1 at 1 kHz)."""
    f = np.asarray(f, dtype=float)
    f2 = f * f
    ra = (12194.0 ** 2 * f2 * f2) / ((f2 + 20.6 ** 2) * np.sqrt((f2 + 107.7 ** 2) * (f2 + 737.9 ** 2))
                                     * (f2 + 12194.0 ** 2))
    return ra * 10 ** (2.0 / 20)


def k_weight(f):
    """BS.1770 K-weighting gain: the two standard 48 kHz stages evaluated at frequency f."""
    w = 2 * np.pi * np.asarray(f, dtype=float) / 48000.0
    _, h1 = signal.freqz([1.53512485958697, -2.69169618940638, 1.19839281085285],
                         [1.0, -1.69065929318241, 0.73248077421585], worN=w)
    _, h2 = signal.freqz([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621], worN=w)
    return np.abs(h1 * h2)


def weighted(x, curve):
    """x filtered by a zero-phase magnitude curve (FFT over the whole signal)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    return np.fft.irfft(spec * curve(f), len(x))


# ------------------------------------------------------------------ measures

def db(p):
    return 10 * np.log10(max(p, 1e-20))


def integrated_loudness(channels):
    """BS.1770-4 integrated loudness (LUFS) of equally weighted channels."""
    kw = [weighted(c, k_weight) for c in channels]
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    starts = range(0, len(kw[0]) - block + 1, hop)
    z = np.array([[np.mean(c[s:s + block] ** 2) for s in starts] for c in kw]).sum(0)
    lj = -0.691 + 10 * np.log10(np.maximum(z, 1e-20))
    gated = z[lj > -70]
    if not len(gated):
        return -70.0
    relative = -0.691 + 10 * np.log10(gated.mean()) - 10
    final = z[(lj > -70) & (lj > relative)]
    return -0.691 + 10 * np.log10(final.mean())


def a_level(channels):
    """A-weighted equivalent level in dBFS: the mean of the channels' A-weighted power."""
    return db(np.mean([np.mean(weighted(c, a_weight) ** 2) for c in channels]))


def long_term_spectrum(mono):
    f, p = signal.welch(mono, RATE, window='hann', nperseg=4096)
    return f, p


def track_figures(stereo):
    left, right = stereo[:, 0], stereo[:, 1]
    mono = (left + right) / 2
    f, p = long_term_spectrum(mono)
    total = p.sum()
    share = lambda lo, hi: float(p[(f >= lo) & (f < hi)].sum() / total)   # noqa: E731
    full = np.abs(stereo) >= 32767 / 32768
    return dict(
        lufs=integrated_loudness([left, right]),
        a_level=a_level([left, right]),
        rms=db(np.mean(stereo ** 2)),
        peak=float(np.abs(stereo).max()),
        full_scale=int(full.sum()),
        centroid=float((f * p).sum() / total),
        low_share=share(60, 250),
        harsh_share=share(2000, 5000),
        high_share=share(2000, RATE / 2 + 1),
        balance=db(np.mean(left ** 2)) - db(np.mean(right ** 2)),
    ), (f, p)


def correlations(spectra):
    out = {}
    for a, b in itertools.combinations(sorted(spectra), 2):
        f, pa = spectra[a]
        pb = spectra[b][1]
        band = (f >= 50) & (f <= 10000)
        in_db = np.corrcoef(10 * np.log10(pa[band] + 1e-20), 10 * np.log10(pb[band] + 1e-20))[0, 1]
        in_mag = np.corrcoef(np.sqrt(pa[band]), np.sqrt(pb[band]))[0, 1]
        out[(a, b)] = (float(in_db), float(in_mag))
    return out


def effect_figures(mono, level=EFFECTS_LEVEL):
    """The effect as the mixer plays it at `level` on both channels."""
    x = mono * level / 128.0
    xa = weighted(np.concatenate([x, np.zeros(RATE // 10)]), a_weight)[:len(x)]
    win = min(len(x), RATE // 10)
    power = np.convolve(xa ** 2, np.ones(win) / win, mode='valid')
    return dict(peak=float(np.abs(x).max()), a_max=db(power.max()), seconds=len(x) / RATE)


# ------------------------------------------------------------------ rendering

def render(render_tool, media, track, seconds, level, out):
    cmd = [render_tool, media.rstrip('/') + '/', track, str(seconds), out, str(level)]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_wav(path):
    rate, data = wavfile.read(path)
    if rate != RATE:
        raise ValueError('%s: %d Hz, expected %d' % (path, rate, RATE))
    return data.astype(float) / 32768.0


def measure(media, render_tool, seconds, level, wav_dir):
    tracks, spectra = {}, {}
    for name in TRACKS:
        path = os.path.join(wav_dir, name.replace('.mod', '.wav'))
        if not os.path.exists(path):
            render(render_tool, media, name, seconds, level, path)
        tracks[name], spectra[name] = track_figures(read_wav(path))
    effects = {}
    for name in EFFECTS:
        effects[name] = effect_figures(read_wav(os.path.join(media, name)))
    music_a = float(np.mean([t['a_level'] for t in tracks.values()]))
    for e in effects.values():
        e['gap'] = e['a_max'] - music_a
    return dict(level=level, seconds=seconds, tracks=tracks, effects=effects, music_a=music_a,
                correlations={'%s %s' % k: v for k, v in correlations(spectra).items()})


# ------------------------------------------------------------------ report

def report(m):
    out = []
    t = m['tracks']
    out.append('Music at level %d, first %g s, through the game\'s mixer:\n' % (m['level'], m['seconds']))
    out.append('| Track | LUFS | A-weighted dBFS | RMS dBFS | Peak | Centroid Hz | 60-250 Hz | 2-5 kHz '
               '| above 2 kHz | Left - right dB |')
    out.append('|---|---|---|---|---|---|---|---|---|---|')
    for name in TRACKS:
        r = t[name]
        out.append('| %s | %.1f | %.1f | %.1f | %.2f | %.0f | %.0f %% | %.1f %% | %.1f %% | %+.1f |' % (
            name, r['lufs'], r['a_level'], r['rms'], r['peak'], r['centroid'], 100 * r['low_share'],
            100 * r['harsh_share'], 100 * r['high_share'], r['balance']))
    lufs = [t[n]['lufs'] for n in TRACKS]
    alev = [t[n]['a_level'] for n in TRACKS]
    out.append('\nSpread between tracks: %.1f LU (BS.1770), %.1f dB (A-weighted).\n' % (
        max(lufs) - min(lufs), max(alev) - min(alev)))
    out.append('Long-term spectra, Pearson correlation in dB (linear magnitude in brackets):\n')
    short = [n.replace('.mod', '') for n in TRACKS]
    out.append('| | ' + ' | '.join(short) + ' |')
    out.append('|---' * (len(TRACKS) + 1) + '|')
    for a in TRACKS:
        cells = []
        for b in TRACKS:
            if a == b:
                cells.append('')
                continue
            key = '%s %s' % tuple(sorted((a, b)))
            d, g = m['correlations'][key]
            cells.append('%.2f (%.2f)' % (d, g))
        out.append('| %s | %s |' % (a.replace('.mod', ''), ' | '.join(cells)))
    dbs = [v[0] for v in m['correlations'].values()]
    mags = [v[1] for v in m['correlations'].values()]
    out.append('\nHighest correlation: %.2f in dB, %.2f in magnitude.\n' % (max(dbs), max(mags)))
    out.append('Effects at level %d against the music\'s mean A-weighted level (%.1f dBFS):\n' % (
        EFFECTS_LEVEL, m['music_a']))
    out.append('| Effect | Length s | Peak | Loudest 100 ms, A-weighted dBFS | Above the music dB |')
    out.append('|---|---|---|---|---|')
    for name in EFFECTS:
        e = m['effects'][name]
        out.append('| %s | %.2f | %.2f | %.1f | %+.1f |' % (name, e['seconds'], e['peak'], e['a_max'], e['gap']))
    return '\n'.join(out) + '\n'


def failures(m):
    bad = []
    t = m['tracks']
    lo, hi = LIMITS['centroid']
    for name in TRACKS:
        r = t[name]
        if not lo <= r['centroid'] <= hi:
            bad.append('%s: centroid %.0f Hz outside %g..%g' % (name, r['centroid'], lo, hi))
        if abs(r['balance']) > LIMITS['balance_db']:
            bad.append('%s: leans %.1f dB to one side' % (name, r['balance']))
        if r['harsh_share'] > LIMITS['harsh_share_max']:
            bad.append('%s: %.0f %% of its power in 2-5 kHz' % (name, 100 * r['harsh_share']))
        if r['full_scale'] or r['peak'] > LIMITS['peak_max']:
            bad.append('%s: peaks at %.2f' % (name, r['peak']))
    for key, limit in (('lufs', 'loudness_spread_db'), ('a_level', 'a_spread_db')):
        vals = [t[n][key] for n in TRACKS]
        if max(vals) - min(vals) > LIMITS[limit]:
            bad.append('%s differs by %.1f dB between tracks' % (key, max(vals) - min(vals)))
    for pair, (d, g) in m['correlations'].items():
        if max(d, g) >= LIMITS['correlation_max']:
            bad.append('%s: spectra correlate %.2f (dB) / %.2f (magnitude)' % (pair, d, g))
    lo, hi = LIMITS['effect_gap_db']
    for name, e in m['effects'].items():
        if not lo <= e['gap'] <= hi:
            bad.append('%s: %.1f dB above the music, not %g..%g' % (name, e['gap'], lo, hi))
    return bad


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--media', default=os.path.join(ROOT, 'media'))
    ap.add_argument('--render', default=os.path.join(ROOT, 'build', 'tools', 'audio', 'kelvaro_render_music'))
    ap.add_argument('--seconds', type=float, default=60)
    ap.add_argument('--level', type=int, default=80)
    ap.add_argument('--wavs', help='folder for the rendered tracks (kept; reused when present)')
    ap.add_argument('--json', help='also write the figures to this file')
    ap.add_argument('--check', action='store_true', help='exit 1 when a figure is out of range')
    args = ap.parse_args(argv)
    with tempfile.TemporaryDirectory() as tmp:
        wav_dir = args.wavs or tmp
        os.makedirs(wav_dir, exist_ok=True)
        m = measure(os.path.abspath(args.media), args.render, args.seconds, args.level, wav_dir)
    sys.stdout.write(report(m))
    if args.json:
        with open(args.json, 'w') as f:
            json.dump(m, f, indent=1, sort_keys=True)
    bad = failures(m)
    if args.check:
        for b in bad:
            print('out of range: ' + b)
        return 1 if bad else 0
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
