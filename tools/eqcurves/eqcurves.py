"""Display curves of equalizer filters on a frequency-index grid.

A curve is the magnitude response of one filter kind, in response units
(1/512 dB unless a caller says otherwise), sampled on a grid of frequency
indexes with a given number of points per octave: index `centre` is the
filter's centre or corner frequency and the index `centre + d` lies d grid
steps (d / points_per_octave octaves) above it. The filters are the analogue
prototypes of the console's bands, so a bell is exactly symmetric about its
centre on the logarithmic axis and the curves do not depend on a sampling
rate.

Two layouts are made (the display code walks them):
  symmetric   [kind 0, c0, values for indexes c0 .. centre]: index centre - d
              is the response d steps from the centre on either side.
  one-sided   [kind 2, L, values for indexes 0 .. L-1]: index centre is the
              corner, index centre + d is d steps on the passing side (above
              the corner for a high-pass or a low shelf), index 0 the far
              value on the other side.
Each curve is cut where its values have fallen to about 1 unit.

The module is used by gen_eqcurvetables.py and is meant for every table of
display curves (parametric bells, pass filters, shelves, graphic-EQ bells).
"""

import cmath
import math
import os
import sys

UNITS_PER_DB = 512
INT16_MIN = -32768
INT16_MAX = 32767
SQRT_HALF = math.sqrt(0.5)

KIND_SYMMETRIC = 0
KIND_ONE_SIDED = 2


# ---------------------------------------------------------------------------
# Filter kinds: complex responses of the analogue prototypes at s = jw, with w
# the frequency relative to the centre or corner.

def _peaking(s, gain_db, q):
    """Peaking bell: gain_db at the centre, bandwidth by q (amplitude-scaled)."""
    a = 10.0 ** (gain_db / 40.0)
    return (s * s + s * a / q + 1) / (s * s + s / (a * q) + 1)


def _bandpass_bell(s, gain_db, q):
    """Parallel band-pass branch around a unity path: 1 + (K - 1) BP(s),
    gain_db at the centre with the band-pass's own (constant) bandwidth."""
    k = 10.0 ** (gain_db / 20.0)
    return (s * s + s * k / q + 1) / (s * s + s / q + 1)


def _notch(s, gain_db, q):
    """Band-reject: no output at the centre; gain is not used."""
    return (s * s + 1) / (s * s + s / q + 1)


def _highpass(s, gain_db, q):
    """Second-order high-pass with resonance q (12 dB per octave)."""
    return (s * s) / (s * s + s / q + 1)


def _low_shelf1(s, gain_db, q):
    """First-order low shelf: gain_db far below the corner, half of it there."""
    r = math.sqrt(10.0 ** (gain_db / 20.0))
    return (s + r) / (s + 1.0 / r)


def _low_shelf2(s, gain_db, q):
    """Second-order low shelf (slope set by q): gain_db far below the corner,
    half of it there."""
    a = 10.0 ** (gain_db / 40.0)
    b = math.sqrt(a) / q
    return a * (s * s + b * s + a) / (a * s * s + b * s + 1)


KINDS = {
    'peaking': _peaking,
    'bandpass': _bandpass_bell,
    'notch': _notch,
    'highpass': _highpass,
    'lowshelf1': _low_shelf1,
    'lowshelf2': _low_shelf2,
}


def magnitude_db(kind, w, gain_db=0.0, q=SQRT_HALF):
    """The magnitude of a filter kind at relative frequency w, in dB; -inf at a
    zero of the response."""
    h = abs(KINDS[kind](complex(0.0, w), gain_db, q))
    return -math.inf if h == 0.0 else 20.0 * math.log10(h)


# ---------------------------------------------------------------------------
# Sampling

def to_units(db, floor=INT16_MIN, ceiling=INT16_MAX, units_per_db=UNITS_PER_DB):
    """dB to whole response units, rounded half away from zero, kept within
    floor .. ceiling."""
    if db == -math.inf:
        return floor
    x = db * units_per_db
    v = int(math.floor(abs(x) + 0.5))
    v = -v if x < 0 else v
    return max(floor, min(ceiling, v))


def relative_frequency(distance, points_per_octave):
    """The frequency ratio of a grid distance."""
    return 2.0 ** (distance / points_per_octave)


def symmetric_curve(kind, centre, points_per_octave, gain_db=0.0, q=SQRT_HALF, floor=INT16_MIN,
                    centre_value=None):
    """[KIND_SYMMETRIC, c0, values c0 .. centre]. c0 is the lowest index whose
    value is still at least 1 in magnitude (0 when the curve is wider than the
    grid). centre_value, when given, is checked against the computed one."""
    values = [to_units(magnitude_db(kind, relative_frequency(-d, points_per_octave), gain_db, q), floor)
              for d in range(centre + 1)]
    if centre_value is not None and values[0] != centre_value:
        raise ValueError(f'{kind} gain {gain_db} q {q}: centre {values[0]}, expected {centre_value}')
    reach = max((d for d, v in enumerate(values) if abs(v) >= 1), default=0)
    c0 = centre - reach
    return [KIND_SYMMETRIC, c0] + list(reversed(values[:reach + 1]))


def one_sided_curve(kind, centre, points_per_octave, gain_db=0.0, q=SQRT_HALF, floor=INT16_MIN,
                    far_value=None, max_length=4096):
    """[KIND_ONE_SIDED, L, values 0 .. L-1]. Index 0 holds far_value, which
    must equal the computed value there (the curve has settled at its far
    value within the grid); L is one past the last index whose value is at
    least 1 in magnitude."""
    values = [to_units(magnitude_db(kind, relative_frequency(j - centre, points_per_octave), gain_db, q), floor)
              for j in range(max_length)]
    if far_value is not None and values[0] != far_value:
        raise ValueError(f'{kind} gain {gain_db} q {q}: far value {values[0]}, expected {far_value}')
    length = max(j for j, v in enumerate(values) if abs(v) >= 1) + 1
    if length <= centre or length >= max_length:
        raise ValueError(f'{kind} gain {gain_db} q {q}: length {length} outside the grid')
    return [KIND_ONE_SIDED, length] + values[:length]


# ---------------------------------------------------------------------------
# C++ output

class CurveSet:
    """Distinct curves, each written once, and tables of references to them."""

    def __init__(self, prefix='kCurve'):
        self.prefix = prefix
        self.curves = []      # (name, words)
        self.tables = []      # (name, [curve name or None], comment)

    def add(self, words):
        name = f'{self.prefix}{len(self.curves):04d}'
        self.curves.append((name, words))
        return name

    def table(self, name, entries, comment):
        self.tables.append((name, entries, comment))

    def emit(self, header, include, element_type='std::int16_t'):
        out = [f'// {line}'.rstrip() for line in header] + ['', f'#include "{include}"', '',
                                                                '#include <cstdint>', '', 'namespace {', '']
        for name, words in self.curves:
            out.append(f'const {element_type} {name}[] = {{')
            for i in range(0, len(words), 16):
                out.append('    ' + ', '.join(str(w) for w in words[i:i + 16]) + ',')
            out.append('};')
        out += ['', '} // namespace', '', 'extern "C" {', '']
        for name, entries, comment in self.tables:
            out.append(f'// {comment}')
            out.append(f'const {element_type}* const {name}[{len(entries)}] = {{')
            for i in range(0, len(entries), 6):
                out.append('    ' + ', '.join(e if e else 'nullptr' for e in entries[i:i + 6]) + ',')
            out.append('};')
            out.append('')
        out.append('} // extern "C"')
        return '\n'.join(out) + '\n'


# ---------------------------------------------------------------------------
# Output files

def write_or_check(text, out, check, program):
    """Writes text to out through a temporary file and a rename, or with check
    compares the file with it instead. Answers the exit status (0 same or
    written, 1 different or unreadable)."""
    if check:
        try:
            with open(out, encoding='utf-8') as f:
                same = f.read() == text
        except OSError as e:
            print(f'{program}: {e}', file=sys.stderr)
            return 1
        if not same:
            print(f'{program}: {out} differs from what the generator writes', file=sys.stderr)
            return 1
        return 0
    tmp = out + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(tmp, out)
    return 0
