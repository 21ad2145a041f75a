#!/usr/bin/env python3
"""Writes the parametric-EQ display curve tables of the widget library.

The six tables that the EQ gain calculation walks (mixwidgets/graphs/eqgain.cpp),
sampled on the 1/24-octave frequency-index grid with the centre or corner at
index 240, values in 1/512 dB:

  _peq_table            89 Q rows x 24 gain steps: peaking bells of 1 .. 24 dB
  _bpf_parallel_table   89 Q rows: 1 dB band-pass branches of a parallel EQ
  _notch_table          113 Q rows: notches
  _hpf_table            2 x 89: order 0 one 12 dB/octave Butterworth high-pass
                        for every row, order 1 a 12 dB/octave high-pass with
                        the row's Q
  _low_shelving_table   36 first-order low shelves of 0.5 .. 18.0 dB
  _low_shelving2_table  36 second-order low shelves of 0.5 .. 18.0 dB, then null

Q rows: even row r (0 .. 88) takes entry (88 - r) / 2 of the console's Q
series (number table 9 of the memory's value tables, 16.0 down to 0.10); the
pass-filter row 34 is Q 0.70. Notch rows 90 .. 112 continue the series beyond
16.0 at its mean ratio. Every odd row shares the curve of the row before it.

Run from anywhere; the output is committed and a test re-runs the script and
compares. --check compares instead of writing.
"""

import argparse
import os
import sys

# Nothing is left in the source tree by the imports below.
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, 'mixcore', 'memory', 'data'))

import eqcurves as eq  # noqa: E402
import gen_tables  # noqa: E402

CENTRE = 240
POINTS_PER_OCTAVE = 24
Q_ROWS = 89            # rows 0 .. 88
NOTCH_ROWS = 113       # rows 0 .. 112
GAIN_STEPS = 24        # peaking: 1 .. 24 dB
SHELF_STEPS = 36       # shelves: 0.5 .. 18.0 dB
PASS_FILTER_ROW = 34
# Values that the display code's checks fix: row -> Q.
FIXED_Q = {0: 0.10, 34: 0.70, 40: 1.0, 66: 4.5, 80: 10.0, 88: 16.0}
# Far values of the two high-pass families (order 0, order 1).
HPF_FLOORS = (-32768, -30719)
BUTTERWORTH_Q = eq.SQRT_HALF
SHELF2_Q = eq.SQRT_HALF

OUTPUT = os.path.join(ROOT, 'mixwidgets', 'graphs', 'eqcurvetables.cpp')
INCLUDE = 'mixwidgets/graphs/eqcurvetables.h'


def q_series(valuetables):
    """Q of each even row 0 .. 112 (index = row / 2)."""
    _, numbers = gen_tables.parse_value_tables(valuetables)
    series = numbers[9]                        # 16.0 down to 0.10
    if len(series) != Q_ROWS // 2 + 1:
        raise SystemExit(f'gen_eqcurvetables.py: number table 9 has {len(series)} entries, expected 45')
    qs = [series[(Q_ROWS - 1 - r) // 2] for r in range(0, Q_ROWS, 2)]
    for row, q in FIXED_Q.items():
        if abs(qs[row // 2] - q) > 0.015:
            raise SystemExit(f'gen_eqcurvetables.py: row {row} has Q {qs[row // 2]}, expected {q}')
        qs[row // 2] = q
    ratio = (qs[-1] / qs[0]) ** (1.0 / (len(qs) - 1))
    while len(qs) < (NOTCH_ROWS + 1) // 2:
        qs.append(qs[-1] * ratio)
    return qs


def build(qs):
    curves = eq.CurveSet()

    def rows_of(per_even_row, rows):
        """Every row's entry: even rows their own, odd rows the row before."""
        return [per_even_row[r // 2] for r in range(rows)]

    # Peaking bells.
    peq_rows = []
    for r in range(0, Q_ROWS, 2):
        peq_rows.append([curves.add(eq.symmetric_curve('peaking', CENTRE, POINTS_PER_OCTAVE, gain_db=s + 1,
                                                       q=qs[r // 2], centre_value=(s + 1) * 512))
                         for s in range(GAIN_STEPS)])
    peq = [name for row in rows_of(peq_rows, Q_ROWS) for name in row]
    curves.table('_peq_table', peq, 'Q row x 24 + gain step; step s is a bell of (s + 1) dB.')

    bpf = [curves.add(eq.symmetric_curve('bandpass', CENTRE, POINTS_PER_OCTAVE, gain_db=1.0, q=qs[r // 2],
                                         centre_value=512))
           for r in range(0, Q_ROWS, 2)]
    curves.table('_bpf_parallel_table', rows_of(bpf, Q_ROWS), 'Q row; a 1 dB branch, scaled by the band gain.')

    notch = [curves.add(eq.symmetric_curve('notch', CENTRE, POINTS_PER_OCTAVE, q=qs[r // 2], centre_value=-32768))
             for r in range(0, NOTCH_ROWS, 2)]
    curves.table('_notch_table', rows_of(notch, NOTCH_ROWS), 'Q row (0 .. 112).')

    hpf0 = curves.add(eq.one_sided_curve('highpass', CENTRE, POINTS_PER_OCTAVE, q=BUTTERWORTH_Q,
                                         floor=HPF_FLOORS[0], far_value=HPF_FLOORS[0]))
    hpf1 = [curves.add(eq.one_sided_curve('highpass', CENTRE, POINTS_PER_OCTAVE, q=qs[r // 2], floor=HPF_FLOORS[1],
                                          far_value=HPF_FLOORS[1]))
            for r in range(0, Q_ROWS, 2)]
    curves.table('_hpf_table', [hpf0] * Q_ROWS + rows_of(hpf1, Q_ROWS),
                 'order x 89 + Q row; order 0 one curve for every row.')

    for name, kind, terminated in (('_low_shelving_table', 'lowshelf1', False),
                                   ('_low_shelving2_table', 'lowshelf2', True)):
        shelves = [curves.add(eq.one_sided_curve(kind, CENTRE, POINTS_PER_OCTAVE, gain_db=(s + 1) * 0.5,
                                                 q=SHELF2_Q, far_value=(s + 1) * 256))
                   for s in range(SHELF_STEPS)]
        curves.table(name, shelves + ([None] if terminated else []),
                     'gain step; step s is a shelf of (s + 1) x 0.5 dB' + (', then null.' if terminated else '.'))
    return curves


def generate(valuetables):
    qs = q_series(valuetables)
    header = ['Generated by tools/eqcurves/gen_eqcurvetables.py. Do not edit.',
              '',
              'Display curves of the parametric EQ on the 1/24-octave index grid, centre',
              'or corner at index 240, values in 1/512 dB. Q of the even rows:']
    for first in range(0, len(qs), 8):
        header.append(' ' + ' '.join(f'{2 * i:3d}:{q:<6.3f}' for i, q in enumerate(qs[first:first + 8], first)).rstrip())
    return build(qs).emit(header, INCLUDE)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--valuetables', default=os.path.join(ROOT, 'mixcore', 'memory', 'data', 'valuetables.txt'))
    ap.add_argument('--out', default=OUTPUT)
    ap.add_argument('--check', action='store_true', help='compare with --out instead of writing it')
    args = ap.parse_args()
    return eq.write_or_check(generate(args.valuetables), args.out, args.check, 'gen_eqcurvetables.py')


if __name__ == '__main__':
    sys.exit(main())
