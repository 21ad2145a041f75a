#!/usr/bin/env python3
"""Turns the descriptor sheets and the value-table description into C++.

Inputs (next to this script):
  elements.tsv     one row per element
  params.tsv       one row per parameter
  procedures.tsv   procedure names and their table indexes
  valuetables.txt  value texts and numbers by table number and variant

Outputs (into --out, a directory of the build tree):
  descriptor_data.cpp   gElementDesc, gParamDesc and their sizes
  nametable_data.cpp    element and parameter names
  valuetables_data.cpp  the value tables
  include/mixcore/memory/data/procedureindex.h   procedure table indexes by name
  include/mixcore/memory/data/elementids.h       element numbers by name

The script stops with a message when a sheet is inconsistent (wrong counts,
a value outside its kind, an unknown procedure name, a malformed line).
"""

import argparse
import math
import os
import re
import sys
from decimal import Decimal, ROUND_HALF_UP

HERE = os.path.dirname(os.path.abspath(__file__))
ELEMENT_COUNT = 402
GROUP_BASES = [0, 125, 133, 143, 146, 279]          # element groups 1-6
KINDS = {'bit': 0, 'u8': 1, 'u16': 2, 'u32': 4, 'text': 4, 's8': 129, 's16': 130, 's32': 132}
KIND_RANGE = {'bit': (0, 1), 'u8': (0, 255), 'u16': (0, 65535), 'u32': (0, 0xFFFFFFFF), 'text': (0, 0xFFFFFFFF),
              's8': (-128, 127), 's16': (-32768, 32767), 's32': (-2**31, 2**31 - 1)}
FAMILY_LIMITS = {'exception': 95, 'limit': 37, 'get': 14, 'default': 5, 'related': 153}


class SheetError(Exception):
    pass


def fail(where, msg):
    raise SheetError(f'{where}: {msg}')


def rows(path):
    with open(path, encoding='utf-8') as f:
        header = None
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            cells = line.split('\t')
            if header is None:
                header = cells
                continue
            if len(cells) != len(header):
                fail(f'{os.path.basename(path)}:{n}', f'{len(cells)} columns, expected {len(header)}')
            yield n, dict(zip(header, cells))


def parse_value(text, where):
    text = text.strip()
    m = re.fullmatch(r'"(.{4})"', text)
    if m:
        return int.from_bytes(m.group(1).encode('latin-1'), 'big')
    try:
        return int(text, 0)
    except ValueError:
        fail(where, f'bad value {text!r}')


# ---------------------------------------------------------------- descriptors

def load_procedures(path):
    families = {}
    for n, r in rows(path):
        fam, idx, name = r['family'], int(r['index']), r['procedure']
        if fam not in FAMILY_LIMITS:
            fail(f'procedures.tsv:{n}', f'unknown family {fam}')
        if not 1 <= idx <= FAMILY_LIMITS[fam]:
            fail(f'procedures.tsv:{n}', f'index {idx} outside 1-{FAMILY_LIMITS[fam]}')
        tab = families.setdefault(fam, {})
        if name in tab or idx in tab.values():
            fail(f'procedures.tsv:{n}', f'{name} or index {idx} given twice')
        tab[name] = idx
    return families


def proc_index(families, fam, name, where):
    if name in ('', '-'):
        return 0
    try:
        return families[fam][name]
    except KeyError:
        fail(where, f'unknown {fam} procedure {name}')


def load_descriptors(indir):
    families = load_procedures(os.path.join(indir, 'procedures.tsv'))
    elements = []
    for n, r in rows(os.path.join(indir, 'elements.tsv')):
        where = f'elements.tsv:{n}'
        e = int(r['element'])
        if e != len(elements):
            fail(where, f'element {e} out of order')
        sets = [] if r['dirty_sets'] == '-' else [int(s) for s in r['dirty_sets'].split(',')]
        if any(not 0 <= s <= 12 for s in sets):
            fail(where, 'dirty set outside 0-12')
        area = int(r['area'])
        if not (0 <= area <= 17 or area == 31):
            fail(where, f'area {area}')
        elements.append(dict(number=e, name=r['name'], area=area, preview=r['preview'] == '1', sets=sets,
                             related=proc_index(families, 'related', r['related'], where),
                             channels=int(r['channels']), groups=int(r['groups']), params=[]))
    if len(elements) != ELEMENT_COUNT:
        fail('elements.tsv', f'{len(elements)} rows, expected {ELEMENT_COUNT}')
    for n, r in rows(os.path.join(indir, 'params.tsv')):
        where = f'params.tsv:{n}'
        e, p = int(r['element']), int(r['param'])
        if not 0 <= e < ELEMENT_COUNT:
            fail(where, f'element {e}')
        el = elements[e]
        if p != len(el['params']):
            fail(where, f'parameter {p} of element {e} out of order')
        kind = r['kind']
        if kind not in KINDS:
            fail(where, f'kind {kind}')
        lo, hi = KIND_RANGE[kind]
        mn, mx, df = (parse_value(r[c], where) for c in ('min', 'max', 'default'))
        for v in (mn, mx, df):
            if not lo <= v <= hi:
                fail(where, f'value {v} outside the {kind} kind')
        if mn > mx:
            fail(where, 'minimum above maximum')
        group = int(r['group'])
        if not 0 <= group < el['groups']:
            fail(where, f'group {group} outside the element groups')
        rec = (mn, mx, df, KINDS[kind],
               proc_index(families, 'exception', r['exception'], where),
               proc_index(families, 'limit', r['limit'], where),
               proc_index(families, 'default', r['default_proc'], where),
               proc_index(families, 'get', r['get'], where),
               int(r['pair_copy']), int(r['pair_reset']), int(r['fill']))
        if not 0 <= rec[8] <= 12 or not 0 <= rec[9] <= 24:
            fail(where, 'pair kind out of range')
        el['params'].append(dict(name=r['name'], group=group, record=rec))
    for el in elements:
        if not el['params']:
            fail('params.tsv', f'element {el["number"]} has no parameters')
    return elements, families


def to_s32(v):
    return v - (1 << 32) if v >= 1 << 31 else v


def emit_descriptors(elements, outdir):
    records, index = [], {}
    words = [ELEMENT_COUNT]
    for el in elements:
        w0 = (el['area'] << 27) | (int(el['preview']) << 24)
        for s in el['sets']:
            w0 |= 1 << s
        words += [w0, (el['related'] << 16) | el['channels'], (el['groups'] << 16) | len(el['params'])]
        for p in el['params']:
            rec = p['record']
            if rec not in index:
                index[rec] = len(records)
                records.append(rec)
            words.append((p['group'] << 16) | index[rec])
    if len(records) > 0xFFFF:
        fail('params.tsv', 'too many records')
    out = ['// Generated from the descriptor sheets by gen_tables.py. Do not edit.',
           '#include "mixcore/memory/tableglobal.h"', '#include "mixcore/memory/data/descriptorcounts.h"', '',
           f'extern const ElementDesc gElementDesc[{len(words)}] = {{']
    for i in range(0, len(words), 8):
        out.append('    ' + ', '.join(f'0x{w:08X}u' for w in words[i:i + 8]) + ',')
    out += ['};', '', f'extern const ParamDesc gParamDesc[{len(records)}] = {{']
    for r in records:
        vals = ', '.join(str(v) if v != -2**31 else '(-2147483647 - 1)' for v in (to_s32(r[0]), to_s32(r[1]), to_s32(r[2])))
        out.append(f'    {{{vals}, {", ".join(str(x) for x in r[3:])}}},')
    out += ['};', '',
            f'extern const unsigned gElementDescWords = {len(words)};',
            f'extern const unsigned gParamDescCount = {len(records)};', '']
    write(outdir, 'descriptor_data.cpp', out)
    return words, records


def emit_procedure_index(families, outdir):
    out = ['// Generated from procedures.tsv by gen_tables.py. Do not edit.',
           '// Table indexes of the element procedures, by procedure name.', '#pragma once', '']
    for fam, ns in (('exception', 'ExceptionProcIndex'), ('limit', 'MinMaxProcIndex'), ('get', 'GetProcIndex'),
                    ('default', 'DefaultProcIndex'), ('related', 'RelatedProcIndex')):
        out.append(f'namespace {ns} {{')
        for name, i in sorted(families.get(fam, {}).items(), key=lambda x: x[1]):
            out.append(f'inline constexpr unsigned {name} = {i};')
        out += [f'}} // namespace {ns}', '']
    out += ['// Every named procedure of each family, by index, for checking the tables against the sheet.',
            'namespace ProcedureSheet {', 'struct Named {', '    unsigned index;', '    const char* name;', '};']
    for fam, var in (('exception', 'kException'), ('limit', 'kMinMax'), ('get', 'kGet'), ('default', 'kDefault'),
                     ('related', 'kRelated')):
        out.append(f'inline constexpr Named {var}[] = {{')
        for name, i in sorted(families.get(fam, {}).items(), key=lambda x: x[1]):
            out.append(f'    {{{i}, "{name}"}},')
        out.append('};')
    out += ['} // namespace ProcedureSheet', '']
    write(os.path.join(outdir, 'include', 'mixcore', 'memory', 'data'), 'procedureindex.h', out)


# ---------------------------------------------------------------- names

def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def emit_names(elements, outdir):
    out = ['// Generated from the descriptor sheets by gen_tables.py. Do not edit.',
           '#include "mixcore/memory/names/nametable.h"', '', 'namespace NS_NameTable {', '']
    for el in elements:
        e = el['number']
        group = max(g for g, base in enumerate(GROUP_BASES, 1) if e >= base)
        idx = e - GROUP_BASES[group - 1]
        out.append(f'static const ParamEntry kParams{e}[] = {{')
        for p, prm in enumerate(el['params']):
            if prm['name']:
                if p > 255:
                    fail('params.tsv', f'element {e}: parameter number {p} above 255 cannot be named')
                out.append(f'    {{{c_string(prm["name"])}, {idx}, {p}, {group}}},')
        out.append('    {nullptr, 0, 0, 0},')
        out.append('};')
    out += ['', f'const ElementEntry gElementNames[{ELEMENT_COUNT}] = {{']
    for el in elements:
        out.append(f'    {{{c_string(el["name"])}, kParams{el["number"]}}},')
    out += ['};', '', '} // namespace NS_NameTable', '']
    write(outdir, 'nametable_data.cpp', out)


# ---------------------------------------------------------------- value tables
# Laws of the console's stepped tables. Only the end points and counts of these
# tables are fixed; the steps in between follow the laws below.

def fader_centi_db(u):
    """The fader law: level in 0.01 dB of fader position u (0-1023)."""
    if u == 0:
        return None
    if u <= 15:
        return -13800 + 300 * (u - 1)
    if u <= 33:
        return -9600 + 100 * (u - 15)
    if u <= 223:
        return -7800 + 20 * (u - 33)
    if u <= 423:
        return -4000 + 10 * (u - 223)
    return -2000 + 5 * (u - 423)


def fmt_centi(c, decimals):
    return f'{c / 100:.{decimals}f}dB'


def law_fader_levels(args, numbers):
    if numbers:
        return [-141.0] + [fader_centi_db(u) / 100 for u in range(1, 1024)]
    return ['-InfdB'] + [fmt_centi(fader_centi_db(u), 1 if u < 423 else 2) for u in range(1, 1024)]


def law_level_to_zero(args, numbers):
    """1024 levels ending at 0 dB: 2 dB, 1 dB, 0.2 dB, 0.1 dB and 0.05 dB steps, in the regions of the fader law."""
    steps = [(4, 200), (8, 100), (410, 20), (200, 10), (400, 5)]
    c, out = -13800, ['-InfdB', fmt_centi(-13800, 1)]
    for count, step in steps:
        for _ in range(count):
            c += step
            out.append(fmt_centi(c, 2 if step == 5 else 1))
    assert c == 0 and len(out) == 1024
    return out


def law_level_8bit(args, numbers):
    """256 levels: -Inf twice, -96.00 dB, then even steps from -90.00 dB to 9.79 dB, and 10.00 dB."""
    out = ['-InfdB', '-InfdB', '-96.00dB']
    for n in range(3, 255):
        c = -9000 + (979 + 9000) * (n - 3) / 251
        out.append(fmt_centi(int(Decimal(c).quantize(Decimal(1), ROUND_HALF_UP)), 2))
    out.append('10.00dB')
    return out


def geometric_counts(first, last, count):
    out = [first]
    for n in range(1, count):
        v = round(first * (last / first) ** (n / (count - 1)))
        out.append(max(out[-1] + 1, v))
    assert out[-1] == last
    return out


FS = [44100, 48000, 88200, 96000]


def law_short_times(args, numbers):
    """216 times of 1 to 94,080 samples on a geometric scale, shown at the variant's sampling rate."""
    fs = FS[int(args[0])]
    out = []
    for s in geometric_counts(1, 94080, 216):
        ms = s * 1000 / fs
        if ms < 10:
            out.append(f'{ms:.2f}ms')
        elif ms < 100:
            out.append(f'{ms:.1f}ms')
        elif ms < 1000:
            out.append(f'{ms:.0f}ms')
        else:
            out.append(f'{ms / 1000:.2f} s')
    return out


def law_long_times(args, numbers):
    """160 times of 265 to 2,033,010 samples on a geometric scale, shown at the variant's sampling rate."""
    fs = FS[int(args[0])]
    out = []
    for s in geometric_counts(265, 2033010, 160):
        ms = s * 1000 / fs
        if ms < 100:
            text = f'{ms:.1f}'
            out.append((text[:-2] if text.endswith('.0') else text) + 'ms')
        elif ms < 1000:
            out.append(f'{ms:.0f}ms')
        elif ms < 10000:
            out.append(f'{ms / 1000:.2f} s')
        else:
            out.append(f'{ms / 1000:.1f} s')
    return out


R20 = ['1.00', '1.12', '1.25', '1.40', '1.60', '1.80', '2.00', '2.24', '2.50', '2.80',
       '3.15', '3.55', '4.00', '4.50', '5.00', '5.60', '6.30', '7.10', '8.00', '9.00']
R40 = ['1.00', '1.06', '1.12', '1.18', '1.25', '1.32', '1.40', '1.50', '1.60', '1.70', '1.80', '1.90', '2.00', '2.12',
       '2.24', '2.36', '2.50', '2.65', '2.80', '3.00', '3.15', '3.35', '3.55', '3.75', '4.00', '4.25', '4.50', '4.75',
       '5.00', '5.30', '5.60', '6.00', '6.30', '6.70', '7.10', '7.50', '8.00', '8.50', '9.00', '9.50']


def series(mantissas, lo, hi):
    vals = [Decimal(m) * Decimal(10) ** k for k in range(-2, 6) for m in mantissas]
    return [v for v in vals if Decimal(lo) <= v <= Decimal(hi)]


def law_q_values(args, numbers):
    """Q values of the 1/20-decade series from the top value down to 0.10."""
    vals = list(reversed(series(R20, '0.10', args[0])))
    if numbers:
        return [float(v) for v in vals]
    return [str(v.quantize(Decimal('0.1') if v >= 1 else Decimal('0.01'), ROUND_HALF_UP)) for v in vals]


def law_frequencies(args, numbers):
    """The 128 semitone frequencies of the 1/40-decade series, 16 Hz to 23.6 kHz."""
    vals = series(R40, '16', '23600')
    if numbers:
        return [float(v) for v in vals]
    out = []
    for v in vals:
        f = float(v)
        if f < 100:
            out.append(f'{f:.1f}Hz')
        elif f < 1000:
            out.append(f'{f:.0f}Hz')
        elif f < 10000:
            out.append(f'{f / 1000:.2f}kHz')
        else:
            out.append(f'{f / 1000:.1f}kHz')
    return out


def law_tenth_db(args, numbers):
    a, b = int(args[0]), int(args[1])
    return [f'{v / 10:.1f}dB' for v in range(a, b + 1)]


def law_tenth_db_plus(args, numbers):
    a, b = int(args[0]), int(args[1])
    return [f'+{v / 10:.1f}dB' for v in range(a, b + 1)]


LAWS = {'fader_levels': law_fader_levels, 'level_to_zero': law_level_to_zero, 'level_8bit': law_level_8bit,
        'short_times': law_short_times, 'long_times': law_long_times, 'q_values': law_q_values,
        'frequencies': law_frequencies, 'tenth_db': law_tenth_db, 'tenth_db_plus': law_tenth_db_plus}


def printf(fmt, *nums):
    return fmt % nums


def parse_value_tables(path):
    texts, numbers, blocks48 = {}, {}, {}
    cur = None
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            where = f'valuetables.txt:{n}'
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            tokens = re.findall(r'"[^"]*"|\S+', line)
            if not line[0].isspace():
                if tokens[0] == 'text':
                    tid = int(tokens[1])
                    var = int(tokens[3]) if len(tokens) > 3 and tokens[2] == 'variant' else 0
                    if not 0 <= var <= 3:
                        fail(where, 'variant outside 0-3')
                    cur = ('text', tid, var)
                    texts.setdefault(tid, {})
                    if var in texts[tid]:
                        fail(where, 'table variant given twice')
                    texts[tid][var] = []
                elif tokens[0] == 'number':
                    cur = ('number', int(tokens[1]), 0)
                    numbers[cur[1]] = []
                else:
                    fail(where, f'unknown block {tokens[0]}')
                continue
            if cur is None:
                fail(where, 'entry outside a block')
            kind, tid, var = cur
            target = texts[tid][var] if kind == 'text' else numbers[tid]
            op = tokens[0]
            if op.startswith('"'):
                target += [t[1:-1] for t in tokens]
            elif op == 'law':
                if tokens[1] not in LAWS:
                    fail(where, f'unknown law {tokens[1]}')
                target += LAWS[tokens[1]](tokens[2:], kind == 'number')
            elif op == 'empty':
                target += [''] * int(tokens[1])
            elif op == 'seq' and kind == 'number':
                a, b, step = int(tokens[1]), int(tokens[2]), int(tokens[3])
                target += [float(v) for v in range(a, b + (1 if step > 0 else -1), step)]
            elif op == 'seq':
                fmt, a, b = tokens[1][1:-1], int(tokens[2]), int(tokens[3])
                step = int(tokens[4]) if len(tokens) > 4 else 1
                fmt2 = tokens[5][1:-1] if len(tokens) > 5 else None
                for v in range(a, b + (1 if step > 0 else -1), step):
                    target.append(printf(fmt, v))
                    if fmt2:
                        target.append(printf(fmt2, v))
            elif op == 'seq2':
                fmt, a, b, c, d = tokens[1][1:-1], *(int(t) for t in tokens[2:6])
                target += [printf(fmt, x, y) for x in range(a, b + 1) for y in range(c, d + 1)]
            elif op == 'chan48':
                blocks48.setdefault(tid, []).append(len(target))
                target += [printf(tokens[1][1:-1], v) for v in range(1, 49)]
            elif op == 'pairorder':
                src = int(tokens[1])
                base = list(texts[src][0])
                for start in blocks48.get(src, []):
                    block = base[start:start + 48]
                    base[start:start + 48] = [block[i // 2 + (24 if i % 2 else 0)] for i in range(48)]
                if len(tokens) > 3 and tokens[2] == 'drop':
                    base = base[:-int(tokens[3])]
                target += base
            elif kind == 'number':
                target += [float(t) for t in tokens]
            else:
                fail(where, f'unknown entry {op}')
    return texts, numbers


def emit_value_tables(texts, numbers, outdir):
    out = ['// Generated from valuetables.txt by gen_tables.py. Do not edit.',
           '#include "mixcore/memory/names/valuetabledata.h"', '', 'namespace NS_ValueTableData {', '']
    for tid in sorted(texts):
        for var, entries in sorted(texts[tid].items()):
            out.append(f'static const char* const kText{tid}_{var}[] = {{')
            for i in range(0, len(entries), 6):
                out.append('    ' + ', '.join(c_string(t) for t in entries[i:i + 6]) + ',')
            out.append('    nullptr,')
            out.append('};')
    for tid in sorted(numbers):
        out.append(f'static const float kNumber{tid}[] = {{')
        vals = numbers[tid]
        for i in range(0, len(vals), 8):
            out.append('    ' + ', '.join(repr(float(v)) + 'f' for v in vals[i:i + 8]) + ',')
        out.append('};')
    out += ['', f'const TextTableDef kTextTables[{len(texts)}] = {{']
    for tid in sorted(texts):
        ptrs = ', '.join(f'kText{tid}_{v}' if v in texts[tid] else 'nullptr' for v in range(4))
        counts = ', '.join(str(len(texts[tid][v])) if v in texts[tid] else '0' for v in range(4))
        out.append(f'    {{{tid}, {{{ptrs}}}, {{{counts}}}}},')
    out += ['};', f'const int kTextTableCount = {len(texts)};', '',
            f'const NumberTableDef kNumberTables[{len(numbers)}] = {{']
    for tid in sorted(numbers):
        out.append(f'    {{{tid}, kNumber{tid}, {len(numbers[tid])}}},')
    out += ['};', f'const int kNumberTableCount = {len(numbers)};', '', '} // namespace NS_ValueTableData', '']
    write(outdir, 'valuetables_data.cpp', out)


# ---------------------------------------------------------------- main

def emit_element_ids(elements, outdir):
    out = ['// Generated from elements.tsv by gen_tables.py. Do not edit.',
           '// The number of every element, by element name.', '#pragma once', '', '#include <cstdint>', '',
           'namespace ElementId {']
    for el in elements:
        out.append(f'inline constexpr std::uint32_t {el["name"]} = {el["number"]};')
    out += ['} // namespace ElementId', '']
    write(os.path.join(outdir, 'include', 'mixcore', 'memory', 'data'), 'elementids.h', out)


def write(directory, name, lines):
    os.makedirs(directory, exist_ok=True)
    path = os.path.join(directory, name)
    text = '\n'.join(lines) + '\n'
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--in', dest='indir', default=HERE)
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    try:
        elements, families = load_descriptors(args.indir)
        words, records = emit_descriptors(elements, args.out)
        emit_procedure_index(families, args.out)
        emit_element_ids(elements, args.out)
        emit_names(elements, args.out)
        texts, numbers = parse_value_tables(os.path.join(args.indir, 'valuetables.txt'))
        emit_value_tables(texts, numbers, args.out)
    except SheetError as e:
        print(f'gen_tables.py: {e}', file=sys.stderr)
        return 1
    params = sum(len(el['params']) for el in elements)
    print(f'gen_tables.py: {len(elements)} elements, {params} parameters, {len(words)} table words, '
          f'{len(records)} records, {len(texts)} text tables, {len(numbers)} number tables')
    return 0


if __name__ == '__main__':
    sys.exit(main())
