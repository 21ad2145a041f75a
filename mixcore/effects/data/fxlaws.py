"""The laws of the effect data: the value tables, text lists and time tables
that the effect formatters read, each built from one rule that meets every
end point and count the console states. gen_effects.py turns them into C++;
the checks at the bottom of each law stop the build when a law misses a
stated value.
"""

import math
import os
import sys
from decimal import Decimal, ROUND_HALF_UP

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'memory', 'data'))
import gen_tables  # noqa: E402  (the series and laws the memory's value tables use)

# Sampling-rate classes of the hold and decay tables: 32, 44.1, 48, 64, 88.2 and 96 kHz. The sampling-rate
# index 0 to 3 (44.1, 48, 88.2, 96 kHz) selects class 1, 2, 4 or 5.
CLASS_RATES = [32000, 44100, 48000, 64000, 88200, 96000]
FS_CLASS = [1, 2, 4, 5]


class LawError(Exception):
    pass


def check(cond, msg):
    if not cond:
        raise LawError(msg)


def half_up(x):
    return int(Decimal(repr(x)).quantize(Decimal(1), ROUND_HALF_UP))


# ---------------------------------------------------------------- value tables

def reverb_times(count):
    """Reverb times in tenths of a second: 0.3 to 5.0 s by 0.1, 5.5 to 10 s by 0.5, 11 to 20 s by 1, 25 to 95 s
    by 5, then 99 s. The first 70 are the reverb-time table of the reverb graph (0.3 ... 25, 30 s); all 84 are the
    hall reverb's value table 0 (3, 4, 5 ... 950, 990)."""
    out = list(range(3, 51)) + list(range(55, 101, 5)) + list(range(110, 201, 10)) + list(range(250, 951, 50)) + [990]
    check(len(out) == 84 and out[:3] == [3, 4, 5] and out[-2:] == [950, 990], 'reverb times')
    check(out[68:70] == [250, 300], 'reverb graph times end at 25 and 30 s')
    return out[:count]


def attenuation():
    """Input and output levels of the single compressor: 60 log10(v / 200) dB, 0 for -180.0 dB. Entries 1 to 4 in
    tenths of a dB, 5 to 199 in hundredths (the formatter shows them with 1 and 2 decimals), truncated."""
    out = [1800]
    for v in range(1, 200):
        db = -60 * math.log10(v / 200)
        out.append(int(db * (10 if v < 5 else 100)))
    out.append(0)
    check(out[:3] == [1800, 1380, 1200] and out[-2:] == [13, 0] and len(out) == 201, 'attenuation table')
    return out


def geometric(first, last, count, v):
    return first * (last / first) ** (v / (count - 1))


def attack_201():
    """Attack of the single compressor: 0.022 ms to 50.40 ms on a geometric scale; below entry 105 in
    microseconds (3 decimals), from 105 in hundredths of a millisecond (2 decimals)."""
    out = []
    for v in range(201):
        ms = geometric(0.022, 50.40, 201, v)
        out.append(half_up(ms * 1000) if v < 105 else half_up(ms * 100))
    check(out[:3] == [22, 23, 24] and out[-1] == 5040, 'attack table of 201 entries')
    return out


def release_201():
    """Release of the single compressor in hundredths of a millisecond: 10.88 ms to 544.20 ms, geometric."""
    out = [half_up(geometric(1088, 54420, 201, v)) for v in range(201)]
    check(out[0] == 1088 and out[-1] == 54420, 'release table of 201 entries')
    return out


def attack_284():
    """Attack of the VCA compressor: 10 + (e^(b i) - 1) / b microseconds, which starts in 1-microsecond steps
    (10, 11, 12 ...) and grows to 80 ms at entry 283; b is chosen so. Below entry 214 in microseconds (3 decimals),
    from 214 in hundredths of a millisecond (2 decimals)."""
    lo, hi = 0.001, 0.1
    for _ in range(200):
        b = (lo + hi) / 2
        if 10 + (math.exp(b * 283) - 1) / b > 80000:
            hi = b
        else:
            lo = b
    b = (lo + hi) / 2
    out = []
    for i in range(284):
        us = 10 + (math.exp(b * i) - 1) / b
        out.append(half_up(us) if i < 214 else half_up(us / 10))
    check(out[:3] == [10, 11, 12] and out[-1] == 8000 and max(out) < 65536, 'attack table of 284 entries')
    return out


def release_301():
    """Release of the VCA compressor in tenths of a millisecond: 6.2 ms to 999.0 ms, geometric."""
    out = [half_up(geometric(62, 9990, 301, v)) for v in range(301)]
    check(out[0] == 62 and out[-1] == 9990, 'release table of 301 entries')
    return out


def ratio_121():
    """Ratios of the VCA compressor: 1.00 to 5.25 by 0.05 (hundredths, entries 0 to 85), 5.5 to 19.5 by 0.5
    (tenths, entries 86 to 114), 20, 30, 50, 100 and 500 (whole, entries 115 to 119), then 3000 for infinity."""
    out = [100 + 5 * i for i in range(86)] + [55 + 5 * i for i in range(29)] + [20, 30, 50, 100, 500, 3000]
    check(len(out) == 121 and out[:3] == [100, 105, 110] and out[-2:] == [500, 3000], 'ratio table')
    return out


VALUE_LAWS = {'reverb_times': lambda a: reverb_times(int(a[0])), 'attenuation': lambda a: attenuation(),
              'attack_201': lambda a: attack_201(), 'release_201': lambda a: release_201(),
              'attack_284': lambda a: attack_284(), 'release_301': lambda a: release_301(),
              'ratio_121': lambda a: ratio_121()}


# ---------------------------------------------------------------- text lists

def freq_text(f):
    """A frequency as the console's five characters."""
    f = float(f)
    if f < 100:
        return f'{f:4.1f} '
    if f < 1000:
        return f' {f:3.0f} '
    if f < 10000:
        return f'{f / 1000:4.2f}k'
    return f'{f / 1000:4.1f}k'


def r40_freqs(lo, hi):
    """The 1/40-decade series (R40 preferred numbers) from lo to hi Hz."""
    return [freq_text(v) for v in gen_tables.series(gen_tables.R40, lo, hi)]


GRAPH_FREQS = [20, 22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 70, 80, 90, 100, 110, 125, 140, 160, 180, 200, 225, 250,
               280, 315, 355, 400, 450, 500, 560, 630, 700, 800, 900, 1000, 1100, 1200, 1400, 1600, 1800, 2000, 2200,
               2500, 2800, 3200, 3600, 4000, 4500, 5000, 5600, 6300, 7000, 8000, 9000, 10000, 11000, 12000, 14000,
               16000, 18000, 20000]


def graph_freqs():
    """The 61 frequencies of the reverb graph, 20 Hz to 20 kHz."""
    return [freq_text(f) for f in GRAPH_FREQS]


def pan(neg, pos):
    return [f'{neg}{n}'.rjust(6) for n in range(63, 0, -1)] + ['CENTER'] + [f'{pos}{n}'.rjust(6) for n in range(1, 64)]


NOTE_NAMES = ['C ', 'C#', 'D ', 'D#', 'E ', 'F ', 'F#', 'G ', 'G#', 'A ', 'A#', 'B ']


def midi_notes():
    """OFF, the 61 notes C 1 to C 6, then ALL."""
    notes = [f'{NOTE_NAMES[n % 12]}{1 + n // 12}'.rjust(6) for n in range(61)]
    return ['   OFF'] + notes + ['   ALL']


def q_semitones():
    """Q of the equaliser add-on: 0.50 to 16.00 in 1/12-octave steps."""
    return [f'{0.5 * 2 ** (k / 12):6.2f}' for k in range(61)]


def q_values():
    """Q of the effect equalisers: 10.0 to 0.10, the Q law of the channel equaliser."""
    return [t.rjust(6) for t in gen_tables.law_q_values(['10.0'], False)]


TEXT_LAWS = {'pan': lambda a: pan(a[0], a[1]), 'midi_notes': lambda a: midi_notes(), 'q_semitones': lambda a: q_semitones(),
             'q_values': lambda a: q_values(), 'graph_freqs': lambda a: graph_freqs(),
             'stages': lambda a: [f'{n:6d}' for n in range(2, 17, 2)],
             'notes': lambda a: [' ---- '] + ['      '] * (int(a[0]) - 1),
             'freqs': lambda a: r40_freqs(a[0], a[1])}


# ---------------------------------------------------------------- hold and decay

def hold_samples():
    """Gate hold of the reverbs in samples: 1 to 94,208 on the geometric scale of the channel gate's hold (one
    sample a step while the geometric steps are smaller). 94,208 samples meet the stated maxima 2.13 s, 1.96 s,
    1.06 s and 981 ms at 44.1, 48, 88.2 and 96 kHz."""
    return gen_tables.geometric_counts(1, 94208, 216)


def hold_tables():
    """Per sampling-rate class: 52 bytes (values 0 to 51), 128 u16 (52 to 179) and 36 u16 in tens (180 to 215), all
    in hundredths of a millisecond."""
    s = hold_samples()
    out = []
    for rate in CLASS_RATES:
        n = [half_up(x * 100000 / rate) for x in s]
        short, mid, long_ = n[:52], n[52:180], [half_up(x / 10) for x in n[180:]]
        check(max(short) < 256 and max(mid) < 65536 and max(long_) < 65536, f'hold table at {rate} Hz')
        out.append((short, mid, long_))
    check(out[0][0][:4] == [3, 6, 9, 13], 'hold bytes of class 0 start 3, 6, 9, 13')
    return out


def hold_hundredths(tables, cls, value):
    short, mid, long_ = tables[cls]
    if value <= 51:
        return short[value]
    if value <= 179:
        return mid[value - 52]
    return long_[value - 180] * 10


def hold_text(n):
    """The five characters of a hold time n (hundredths of a millisecond)."""
    if n >= 100000:
        return f' {n // 100000}.{n // 1000 % 100:02d}'
    if n >= 10000:
        return f' {n // 100:3d}m'
    if n // 100 > 9:
        return f'{n // 100:2d}.{n // 10 % 10}m'
    return f'{n // 100}.{n % 100:02d}m'


def decay_samples():
    """Gate decay of the reverbs in samples: 265 to 2,029,000 on a geometric scale; the last meets the stated maxima
    46.0, 42.3, 23.0 and 21.1 s at 44.1, 48, 88.2 and 96 kHz."""
    return gen_tables.geometric_counts(265, 2029000, 160)


def decay_tables():
    out = []
    for rate in CLASS_RATES:
        ms = [half_up(x * 1000 / rate) for x in decay_samples()]
        check(max(ms) < 65536, f'decay table at {rate} Hz')
        out.append(ms)
    return out


def decay_text(n):
    """The four characters of a decay time n (milliseconds)."""
    if n <= 999:
        return f'{n:3d}m'
    if n < 10000:
        c = (n + 5) // 10
        return f'{c // 100}.{c % 100:02d}' if c < 1000 else f'{c // 100:2d}.{c // 10 % 10}'
    t = (n + 50) // 100
    return f'{t // 10:2d}.{t % 10}'


def short_form(text):
    """A limit text: the value without blanks, cut to five characters at a decimal place."""
    t = text.strip()
    while len(t) > 5 and '.' in t:
        t = t[:-1]
    return t.rstrip('.')


def limit_lists():
    holds, decays = hold_tables(), decay_tables()
    lists = {
        'hold_max': [short_form(hold_text(hold_hundredths(holds, c, 215))) for c in FS_CLASS],
        'hold_min': [short_form(hold_text(hold_hundredths(holds, c, 0))) for c in FS_CLASS],
        'decay_max': [short_form(decay_text(decays[c][159])) for c in FS_CLASS],
        'decay_min': [short_form(decay_text(decays[c][0])) for c in FS_CLASS],
        'freeze_max': [str(int(262000 * 1000 / r)) + 'm' for r in (44100, 48000, 88200, 96000)],
        'swteq_max': ['20.0k', '20.0k', '40.0k', '40.0k'],
        'swteq_hi_min': ['16.0', '16.0', '1.0k', '1.0k'],
    }
    check(lists['hold_max'] == ['2.13', '1.96', '1.06', '981m'], f'hold maxima {lists["hold_max"]}')
    check(lists['hold_min'] == ['0.02m', '0.02m', '0.01m', '0.01m'], f'hold minima {lists["hold_min"]}')
    check(lists['decay_max'] == ['46.0', '42.3', '23.0', '21.1'], f'decay maxima {lists["decay_max"]}')
    check(lists['freeze_max'] == ['5941m', '5458m', '2970m', '2729m'], f'freeze maxima {lists["freeze_max"]}')
    freqs = r40_freqs('16', '40000')
    check([short_form(freqs[i]) for i in (124, 124, 136, 136)] == lists['swteq_max'], 'equaliser frequency maxima')
    # The Lum-Q reverb times by room size (the value at offset 5): base x 0.965^d or x 1.035^-d, d = reference - size.
    base = reverb_times(70)
    for name, ref in (('hall', 30), ('room', 19), ('plate', 15)):
        mx, mn = [], []
        for size in range(32):
            mx.append(short_form(lumq_text(base[69], ref - size)))
            mn.append(short_form(lumq_text(base[0], ref - size)))
        lists[f'lumq_{name}_max'], lists[f'lumq_{name}_min'] = mx, mn
    check(lists['lumq_hall_max'][:2] == ['10.30', '10.68'] and lists['lumq_hall_min'][:2] == ['0.10', '0.11'],
          'Lum-Q hall limits')
    check(lists['lumq_room_max'][0] == '15.25' and lists['lumq_room_min'][0] == '0.15', 'Lum-Q room limits')
    check(lists['lumq_plate_max'][0] == '17.58' and lists['lumq_plate_min'][0] == '0.18', 'Lum-Q plate limits')
    return lists


def lumq_hundredths(base, d):
    return int(base * (1.035 ** -d if d < 1 else 0.965 ** d) * 10 + 0.5)


def lumq_text(base, d):
    r = lumq_hundredths(base, d)
    return f'{r // 100}.{r % 100:02d}'
