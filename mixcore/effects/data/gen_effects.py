#!/usr/bin/env python3
"""Turns the effect sheets into C++: the effect types, the parameter control
records, the per-algorithm parameter types, the display-position tables and
their inverse, the categories, the formatter lists and value tables, the
hold, decay and limit-text lists, the tempo classes, the effect range table
of the memory and the 55 effect presets.

Inputs (next to this script):
  types.tsv       the 71 effect types (fx_type) and the hidden offsets of a type
  records.tsv     the 303 parameter control records (fx_prmCtl)
  algorithms.tsv  the record of every offset of an algorithm (fx_prmTypeNum)
  pages.tsv       the display pages of every type (fxDispToAdrOfsTbl)
  tempo.tsv       the 25 tempo classes (fx_prmAdrTempo)
  lists.tsv       the formatter table (fxPrmTable)
  presets.tsv     the 55 effect presets of the effect library
  fxlaws.py       the laws the value tables and lists follow

Output (into --out): effect_tables.cpp, the data declared in
mixcore/effects/fxtables.h. The script stops with a message when a sheet is
inconsistent; gen_collections.py reads the presets through load().
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fxlaws  # noqa: E402
from fxlaws import gen_tables  # noqa: E402  (the descriptor sheets' reader and writer)

TYPE_COUNT, UNIT_TYPES, ALGORITHMS, SLOTS, RECORD_COUNT, FORMATTERS, TEMPO_CLASSES = 71, 63, 64, 32, 303, 68, 25
SECOND, NONE = 0xFFFF, 0xFF
SAMPLE_RECORD = 142
IDENTITY_TYPES = (23, 43, 48, 55)
# Offsets shown only through a special item: the equaliser's algorithm switch (items 87 and 88).
SPECIAL_ONLY = {56: {26}}
TEMPO_VALUE_KINDS, TEMPO_NOTE_KINDS = (1, 2, 6, 7), (4, 5, 9, 10)

# What the text states of the records (number: name), of the display rows and of the range rows.
STATED_RECORDS = {0: 'REV TIME', 12: 'HOLD', 13: 'DECAY', 39: 'SYNC', 48: 'FREQ.', 63: 'EQ G', 139: 'START',
                  140: 'END', 141: 'LOOP', 142: '[SAMPLE]', 173: 'EXP.REL', 174: 'CMP.REL', 175: 'LIM.REL',
                  185: 'L-M XOVR', 186: 'M-H XOVR', 206: 'REV TIME', 246: 'LO   F', 250: 'MID1 F', 254: 'MID2 F',
                  258: 'MID3 F', 262: 'MID4 F', 266: 'HI   F', 296: 'RELEASE'}
STATED_FIELDS = {0: dict(unit='s ', max=83, kind=0, table=1, decimals=1, formatter=0, maxtext='99.0', mintext='0.3'),
                 48: dict(unit='Hz', max=799, offset=1, kind=3, decimals=2, formatter=8, maxtext='40.00',
                          mintext='0.05'),
                 63: dict(unit='dB', max=48, offset=-24, kind=3, decimals=1, formatter=11, maxtext='+12.0',
                          mintext='-12.0'),
                 139: dict(unit='ms', max=262000, kind=3, formatter=28), 142: dict(max=262000, kind=0)}
STATED_PAGES = {0: [1, 0, 2, 3, 4, 5, 8, 9, 6, 7, 10, 11, 12, 13],
                56: [0, 4, 8, 12, 16, 20, 24, 25, 1, 5, 9, 13, 17, 21, None, None, 2, 6, 10, 14, 18, 22, None, None,
                     3, 7, 11, 15, 19, 23, None, None],
                40: [0, 3, 6, 9, None, None, None, None, 1, 4, 7, 10, None, None, None, None, 2, 5, 8, 11]}
STATED_RANGES = {0: [5000, 83, 9, 23, 10, 100, 104, 101, 1000, 100, 61, 120, 215, 159], 62: [540, 44, 540, 44]}
# The maxima that the effect windows state for their types (offset: maximum): the reverb graph of the Lum-Q types,
# the equaliser, single-compressor and VCA-compressor windows.
_TS = {0: 3, 20: 3, 24: 360, 25: 360, 26: 1}
for _b in range(6):
    _TS.update({4 * _b + 1: 136, 4 * _b + 2: 360, 4 * _b + 3: 1})
for _b in range(1, 5):
    _TS[4 * _b] = 60
_LUMQ = {0: 69, 2: 9, 3: 13, 4: 10, 5: 31, 6: 63, 7: 58, 8: 52, 9: 26}
STATED_WINDOW_MAXIMA = {58: _LUMQ, 59: _LUMQ, 60: _LUMQ, 56: _TS,
                        53: {0: 200, 1: 4, 2: 200, 3: 200, 4: 200, 5: 1, 6: 1},
                        55: {0: 300, 1: 2, 2: 283, 3: 300, 4: 120, 5: 300}}
STATED_TEMPO = {0: {0: (2, 7), 1: (3, 7), 7: (5, 0)}, 1: {0: (1, 8), 1: (1, 9), 8: (4, 0), 9: (4, 1)},
                5: {0: (6, 13), 13: (9, 0)},
                3: {0: (2, 16), 1: (3, 16), 2: (2, 17), 3: (3, 17), 4: (2, 18), 5: (3, 18), 6: (2, 19), 7: (3, 19),
                    16: (5, 0), 17: (5, 2), 18: (5, 4), 19: (5, 6)}}
# The default-preset table: the effect library entry that holds a type's defaults.
PRESET_ENTRY = {**{t: t + 1 for t in range(43)}, 49: 44, 61: 45, 58: 46, 59: 47, 60: 48, 52: 49, 53: 50, 54: 51,
                55: 52, 56: 53, 57: 54, 62: 55}


class SheetError(Exception):
    pass


def fail(where, msg):
    raise SheetError(f'{where}: {msg}')


def rows(path):
    """The rows of a sheet with the place each comes from (the descriptor sheets' reader)."""
    name = os.path.basename(path)
    try:
        for n, row in gen_tables.rows(path):
            yield f'{name}:{n}', row
    except gen_tables.SheetError as e:
        raise SheetError(str(e)) from e


def num(text, where):
    try:
        return int(text)
    except ValueError:
        fail(where, f'bad number {text!r}')


def unescape(text):
    return re.sub(r'\\x([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), text)


# ---------------------------------------------------------------- sheets

def load_types(path):
    types = {}
    for where, r in rows(path):
        t = num(r['type'], where)
        name = r['name']
        if len(name) > 16 or t in types or not 0 <= t < TYPE_COUNT:
            fail(where, f'type {t} or its name')
        hidden = {}
        if r['hidden'] != '-':
            for cell in r['hidden'].split():
                o, m = cell.split(':')
                hidden[num(o, where)] = num(m, where)
        types[t] = dict(name=name, algorithm=num(r['algorithm'], where), params=num(r['params'], where),
                        tempo=num(r['tempo'], where), inp=num(r['in'], where), out=num(r['out'], where),
                        b22=num(r['b22'], where), hidden=hidden)
    if sorted(types) != list(range(TYPE_COUNT)):
        fail('types.tsv', 'every type 0 to 70 needs a row')
    for t in range(63, 68):
        if types[t]['name'] or types[t]['algorithm'] != 255:
            fail('types.tsv', f'type {t} is an empty row')
    return types


def load_lists(path):
    lists = {}
    for where, r in rows(path):
        f = num(r['formatter'], where)
        kind, entries = r['kind'], r['entries']
        if f in lists or not 0 <= f < FORMATTERS:
            fail(where, f'formatter {f}')
        if entries.startswith('law '):
            name, *args = entries[4:].split()
            laws = fxlaws.VALUE_LAWS if kind == 'values' else fxlaws.TEXT_LAWS
            if name not in laws:
                fail(where, f'unknown law {name}')
            items = laws[name](args)
        elif entries == '-':
            items = []
        else:
            items = [unescape(s) for s in re.findall(r'"([^"]*)"', entries)]
        if kind == 'texts' and any(len(s) != 6 for s in items):
            fail(where, 'texts are six characters')
        if kind == 'freqs' and any(len(s) != 5 for s in items):
            fail(where, 'frequencies are five characters')
        if kind == 'values' and any(not 0 <= v < 65536 for v in items):
            fail(where, 'values are u16')
        if kind not in ('values', 'texts', 'freqs', 'code'):
            fail(where, f'kind {kind}')
        lists[f] = dict(kind=kind, items=items)
    if sorted(lists) != list(range(FORMATTERS)):
        fail('lists.tsv', 'every formatter 0 to 67 needs a row')
    return lists


def load_records(path, lists):
    records = []
    for where, r in rows(path):
        i = num(r['index'], where)
        if i != len(records):
            fail(where, f'record {i} out of order')
        rec = dict(name=r['name'], unit=r['unit'], max=num(r['max'], where), offset=num(r['offset'], where),
                   kind=num(r['kind'], where), table=num(r['table'], where), decimals=num(r['decimals'], where),
                   formatter=255 if r['formatter'] == '-' else num(r['formatter'], where),
                   maxtext=unescape(r['maxtext']), mintext=unescape(r['mintext']),
                   category=num(r['category'], where))
        if len(rec['name']) > 8 or len(rec['unit']) > 2:
            fail(where, 'name or unit too long')
        if not 0 <= rec['kind'] <= 6 or not 0 <= rec['decimals'] <= 3 or rec['max'] < 0:
            fail(where, 'kind, decimals or maximum')
        if not 0 <= rec['category'] <= 6:
            fail(where, 'categories of a record are 0 to 6')
        if len(rec['maxtext']) > 6 or len(rec['mintext']) > 6:
            fail(where, 'limit texts are six characters at most')
        f = rec['formatter']
        if rec['kind'] == 0 and rec['table'] and (f == 255 or lists[f]['kind'] != 'values'):
            fail(where, 'a value-table record names a value table')
        if rec['kind'] in (2, 3, 4, 6) and f == 255:
            fail(where, 'the kind needs a formatter')
        if rec['table'] and rec['kind'] != 0:
            fail(where, 'only kind 0 reads a value table')
        if f != 255 and lists[f]['items']:
            last = rec['max'] + rec['offset']
            if rec['offset'] < 0 or last >= len(lists[f]['items']):
                fail(where, f'formatter {f} ends at {len(lists[f]["items"]) - 1}, the record reaches {last}')
        records.append(rec)
    if len(records) != RECORD_COUNT:
        fail('records.tsv', f'{len(records)} records, the console has {RECORD_COUNT}')
    for i, name in STATED_RECORDS.items():
        if records[i]['name'] != name:
            fail('records.tsv', f'record {i} is {name!r}')
    for i, fields in STATED_FIELDS.items():
        for k, v in fields.items():
            if records[i][k] != v:
                fail('records.tsv', f'record {i}: {k} is {v!r}')
    return records


def load_algorithms(path, records, types):
    algos = {}
    for where, r in rows(path):
        a = num(r['algorithm'], where)
        cells = r['records'].split()
        slots = []
        for k, c in enumerate(cells):
            if c == '+':
                if not slots or slots[-1] == SECOND or records[slots[-1]]['max'] < 16384:
                    fail(where, f'offset {k}: a second half follows a two-offset value')
                slots.append(SECOND)
            else:
                v = num(c, where)
                if not 0 <= v < RECORD_COUNT:
                    fail(where, f'offset {k}: record {v}')
                if v == SAMPLE_RECORD and (not slots or slots[-1] == SECOND
                                           or records[slots[-1]]['max'] < 16384):
                    fail(where, f'offset {k}: a sample counter follows a two-offset value')
                slots.append(v)
        for k, v in enumerate(slots):
            if v not in (SECOND, SAMPLE_RECORD) and records[v]['max'] >= 16384:
                if k + 1 >= len(slots) or slots[k + 1] not in (SECOND, SAMPLE_RECORD):
                    fail(where, f'offset {k}: a two-offset value needs its second half')
        if len(slots) > SLOTS or a in algos:
            fail(where, f'algorithm {a}')
        algos[a] = slots
    for t, ty in types.items():
        if ty['algorithm'] == 255 or ty['algorithm'] >= 62:
            continue
        slots = algos.get(ty['algorithm'])
        if slots is None or len(slots) != ty['params']:
            fail('algorithms.tsv', f'type {t} has {ty["params"]} parameters')
    return algos


def load_pages(path, types, algos):
    disp = {}
    for where, r in rows(path):
        t = num(r['type'], where)
        positions = []
        for page in r['pages'].split('|'):
            cells = page.split()
            if len(cells) > 8:
                fail(where, 'a page shows eight items')
            positions += [None if c == '-' else num(c, where) for c in cells] + [None] * (8 - len(cells))
        while positions and positions[-1] is None:
            positions.pop()
        if t in disp or not 0 <= t < UNIT_TYPES or len(positions) > SLOTS:
            fail(where, f'type {t}')
        slots = algos[types[t]['algorithm']]
        shown = [o for o in positions if o is not None]
        if len(set(shown)) != len(shown):
            fail(where, 'an offset shown twice')
        for o in shown:
            if o >= types[t]['params']:
                fail(where, f'offset {o} is at or above the parameter count {types[t]["params"]}')
            if slots[o] == SECOND:
                fail(where, f'offset {o} is a second half')
        for o, v in enumerate(slots):
            if v != SECOND and o not in shown and o not in SPECIAL_ONLY.get(t, ()):
                fail(where, f'offset {o} has no position')
        disp[t] = positions + [None] * (SLOTS - len(positions))
    if sorted(disp) != list(range(UNIT_TYPES)):
        fail('pages.tsv', 'every type 0 to 62 needs its pages')
    for t, row in STATED_PAGES.items():
        if disp[t][:len(row)] != row or any(o is not None for o in disp[t][len(row):]):
            fail('pages.tsv', f'type {t} differs from its stated row')
    for t in IDENTITY_TYPES:
        if disp[t] != list(range(types[t]['params'])) + [None] * (SLOTS - types[t]['params']):
            fail('pages.tsv', f'type {t} shows its offsets in order')
    for t in range(UNIT_TYPES, TYPE_COUNT):
        disp[t] = [None] * SLOTS
    return disp


def inverse(types, disp):
    inv = {}
    for t in range(TYPE_COUNT):
        row = [NONE] * SLOTS
        for p, o in enumerate(disp[t]):
            if o is not None:
                row[o] = p
        inv[t] = row
    return inv


def load_tempo(path, types, algos, records):
    classes = {}
    for where, r in rows(path):
        c = num(r['class'], where)
        row = {}
        for cell in r['entries'].split():
            o, k, p = (num(x, where) for x in cell.split(':'))
            row[o] = (k, p)
        classes[c] = row
    if sorted(classes) != list(range(TEMPO_CLASSES)):
        fail('tempo.tsv', 'every class 0 to 24 needs a row')
    for c, row in STATED_TEMPO.items():
        if classes[c] != row:
            fail('tempo.tsv', f'class {c} differs from its stated row')
    for t, ty in types.items():
        c = ty['tempo']
        if c == 255 or t >= UNIT_TYPES:
            continue
        slots = algos[ty['algorithm']]
        for o, (k, p) in classes[c].items():
            where = f'tempo.tsv: class {c}, type {t}, offset {o}'
            if o >= ty['params'] or p >= ty['params'] or k not in (1, 2, 3, 4, 5, 6, 7, 9, 10):
                fail(where, 'offset, partner or kind')
            first = records[slots[o]] if slots[o] != SECOND else None
            if k in (4, 5, 9, 10) and (first is None or first['kind'] != 4):
                fail(where, 'a note offset holds a NOTE record')
            if k in (2, 7) and (first is None or first['max'] < 16384):
                fail(where, 'a two-offset value')
            if k in (1, 6) and (first is None or first['max'] >= 16384):
                fail(where, 'a one-offset value')
            if k == 3 and slots[o] != SECOND:
                fail(where, 'a second half')
            if k in (4, 5, 9, 10) and classes[c].get(p, (0,))[0] not in {4: (1,), 5: (2,), 9: (6,), 10: (7,)}[k]:
                fail(where, 'the partner of a note holds its value')
        if sum(1 for v in slots if v != SECOND and records[v]['name'] == 'SYNC') > 1:
            fail('algorithms.tsv', f'type {t} has one synchronisation switch at most')
    return classes


def ranges(types, algos, records):
    out = {}
    for t in range(UNIT_TYPES):
        ty = types[t]
        slots = algos[ty['algorithm']]
        row = [0] * SLOTS
        for o, v in enumerate(slots):
            if v == SECOND or v == SAMPLE_RECORD:
                continue
            m = records[v]['max']
            if m >= 16384:
                row[o], row[o + 1] = m >> 14, 0x3FFF
            else:
                row[o] = m
        for o, m in ty['hidden'].items():
            if o < ty['params'] or o >= SLOTS:
                fail('types.tsv', f'type {t}: hidden offset {o}')
            row[o] = m
        out[t] = row
    for t, stated in STATED_WINDOW_MAXIMA.items():
        for o, m in stated.items():
            if out[t][o] != m:
                fail('range table', f'type {t} offset {o}: the effect window states {m}')
    for t, stated in STATED_RANGES.items():
        if out[t] != stated + [0] * (SLOTS - len(stated)):
            fail('range table', f'type {t} differs from its stated row')
    return out


def categories(types, algos, records, disp, tempo):
    out = {}
    for t in range(TYPE_COUNT):
        row = [NONE] * SLOTS
        if t < UNIT_TYPES:
            ty = types[t]
            roles = tempo[ty['tempo']] if ty['tempo'] != 255 else {}
            slots = algos[ty['algorithm']]
            for p, o in enumerate(disp[t]):
                if o is None:
                    continue
                k = roles.get(o, (0,))[0]
                row[p] = 32 if k in TEMPO_VALUE_KINDS else 33 if k in TEMPO_NOTE_KINDS else records[slots[o]]['category']
        out[t] = row
    return out


def load_presets(path, types, algos, records, rng):
    presets = []
    for where, r in rows(path):
        e, t = num(r['entry'], where), num(r['type'], where)
        vals = [num(v, where) for v in r['values'].split()]
        if PRESET_ENTRY.get(t) != e or len(vals) != SLOTS:
            fail(where, f'entry {e} is not the default preset of type {t}')
        for o, v in enumerate(vals):
            if not 0 <= v <= rng[t][o]:
                fail(where, f'offset {o}: {v} outside 0 to {rng[t][o]}')
        slots = algos[types[t]['algorithm']]
        for o, rec in enumerate(slots):
            if rec != SECOND and rec != SAMPLE_RECORD and records[rec]['max'] >= 16384:
                if (vals[o] << 14) + vals[o + 1] > records[rec]['max']:
                    fail(where, f'offset {o}: the two-offset value is above its maximum')
        bpm, mix = num(r['bpm'], where), num(r['mix'], where)
        if not 25 <= bpm <= 300 or not 0 <= mix <= 100:
            fail(where, 'tempo or mix')
        presets.append(dict(entry=e, type=t, bpm=bpm, mix=mix, values=vals))
    if sorted(p['entry'] for p in presets) != list(range(1, 56)):
        fail('presets.tsv', 'the effect library has the presets 1 to 55')
    return sorted(presets, key=lambda p: p['entry'])


def load(indir=HERE):
    """Every sheet, checked against each other."""
    types = load_types(os.path.join(indir, 'types.tsv'))
    lists = load_lists(os.path.join(indir, 'lists.tsv'))
    records = load_records(os.path.join(indir, 'records.tsv'), lists)
    algos = load_algorithms(os.path.join(indir, 'algorithms.tsv'), records, types)
    disp = load_pages(os.path.join(indir, 'pages.tsv'), types, algos)
    tempo = load_tempo(os.path.join(indir, 'tempo.tsv'), types, algos, records)
    rng = ranges(types, algos, records)
    presets = load_presets(os.path.join(indir, 'presets.tsv'), types, algos, records, rng)
    return dict(types=types, lists=lists, records=records, algos=algos, disp=disp, inv=inverse(types, disp),
                tempo=tempo, ranges=rng, categories=categories(types, algos, records, disp, tempo), presets=presets,
                limits=fxlaws.limit_lists(), holds=fxlaws.hold_tables(), decays=fxlaws.decay_tables())


# ---------------------------------------------------------------- C++

def c_bytes(s):
    out = '"'
    for ch in s:
        o = ord(ch)
        if ch in '"\\':
            out += '\\' + ch
        elif 32 <= o < 127:
            out += ch
        else:
            out += f'\\x{o:02x}""'
    return out + '"'


def c_chars(s, n):
    return '{' + ', '.join(f"'{c}'" if c not in "'\\" else f"'\\{c}'" for c in s.ljust(n)) + '}'


def numbers(values, per_line=16, indent='    '):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ', '.join(str(v) for v in values[i:i + per_line]) + ',')
    return lines


def emit(d, outdir):
    out = ['// Generated from the effect sheets by gen_effects.py. Do not edit.',
           '#include "mixcore/effects/fxtables.h"', '', 'namespace fxtables {', '']
    out.append('const TypeRow kTypeTable[kTypes] = {')
    for t in range(TYPE_COUNT):
        ty = d['types'][t]
        out.append(f'    {{{c_chars(ty["name"], 16)}, 0, {ty["algorithm"]}, {ty["params"]}, {ty["tempo"]}, '
                   f'{ty["inp"]}, {ty["out"]}, {ty["b22"]}}}, // {t}')
    out += ['};', '']
    out.append('const Record kRecordTable[kRecords] = {')
    for i, r in enumerate(d['records']):
        fmt = (r['kind'] << 13) | (r['table'] << 12) | (6 << 8) | (r['decimals'] << 4)
        out.append(f'    {{{c_chars(r["name"], 8)}, 0, {c_chars(r["unit"], 2)}, 0, {r["max"]}, {r["offset"]}, '
                   f'0x{fmt:04X}, {r["formatter"]}, 0, {c_bytes(r["maxtext"])}, {c_bytes(r["mintext"])}}}, // {i}')
    out += ['};', '']
    out.append('const std::uint16_t kParamType[kAlgorithms][kSlots] = {')
    for a in range(ALGORITHMS):
        slots = d['algos'].get(a, [])
        out.append('    {' + ', '.join(str(v) for v in slots + [SECOND] * (SLOTS - len(slots))) + f'}}, // {a}')
    out += ['};', '']
    for name, table in (('kDispToOffset', d['disp']), ('kOffsetToDisp', d['inv']), ('kCategory', d['categories'])):
        out.append(f'const std::uint8_t {name}[kTypes][kSlots] = {{')
        for t in range(TYPE_COUNT):
            row = [NONE if v is None else v for v in table[t]]
            out.append('    {' + ', '.join(str(v) for v in row) + f'}}, // {t}')
        out += ['};', '']
    out.append('const std::uint16_t kDefaultPresetEntry[kTypes] = {')
    out += numbers([PRESET_ENTRY.get(t, 0) for t in range(TYPE_COUNT)])
    out += ['};', '']
    for f in range(FORMATTERS):
        lst = d['lists'][f]
        if lst['kind'] == 'values':
            out.append(f'static const std::uint16_t kValues{f}[] = {{')
            out += numbers(lst['items'])
            out += ['};']
        elif lst['items']:
            out.append(f'static const char* const kTexts{f}[] = {{')
            out += ['    ' + ', '.join(c_bytes(s) for s in lst['items'][i:i + 8]) + ','
                    for i in range(0, len(lst['items']), 8)]
            out += ['};']
    out += ['', 'const FormatterList kFormatterTable[kFormatters] = {']
    for f in range(FORMATTERS):
        lst = d['lists'][f]
        kind = {'values': 'Values', 'texts': 'Texts', 'freqs': 'Freqs', 'code': 'None'}[lst['kind']]
        if lst['kind'] == 'values':
            out.append(f'    {{ListKind::Values, {len(lst["items"])}, nullptr, kValues{f}}}, // {f}')
        elif lst['items']:
            out.append(f'    {{ListKind::{kind}, {len(lst["items"])}, kTexts{f}, nullptr}}, // {f}')
        else:
            out.append(f'    {{ListKind::None, 0, nullptr, nullptr}}, // {f}')
    out += ['};', '']
    out.append('const std::uint16_t kTempoTable[kTempoClasses][kSlots] = {')
    for c in range(TEMPO_CLASSES):
        row = [0x00FF] * SLOTS
        for o, (k, p) in d['tempo'][c].items():
            row[o] = (k << 8) | p
        out.append('    {' + ', '.join(f'0x{v:04X}' for v in row) + f'}}, // {c}')
    out += ['};', '']
    out.append('const std::uint8_t kHoldShort[kRateClasses][52] = {')
    out += ['    {' + ', '.join(map(str, h[0])) + '},' for h in d['holds']]
    out += ['};', 'const std::uint16_t kHoldMid[kRateClasses][128] = {']
    out += ['    {' + ', '.join(map(str, h[1])) + '},' for h in d['holds']]
    out += ['};', 'const std::uint16_t kHoldLong[kRateClasses][36] = {']
    out += ['    {' + ', '.join(map(str, h[2])) + '},' for h in d['holds']]
    out += ['};', 'const std::uint16_t kDecay[kRateClasses][160] = {']
    out += ['    {' + ', '.join(map(str, x)) + '},' for x in d['decays']]
    out += ['};', '']
    lim = d['limits']
    for name, key in (('kHoldMaxText', 'hold_max'), ('kHoldMinText', 'hold_min'), ('kDecayMaxText', 'decay_max'),
                      ('kDecayMinText', 'decay_min'), ('kFreezeMaxText', 'freeze_max'),
                      ('kSwtEqFreqMaxText', 'swteq_max'), ('kSwtEqHiFreqMinText', 'swteq_hi_min')):
        out.append(f'const char* const {name}[4] = {{' + ', '.join(c_bytes(s) for s in lim[key]) + '};')
    for name, suffix in (('kLumQMaxText', 'max'), ('kLumQMinText', 'min')):
        out.append(f'const char* const {name}[3][32] = {{')
        for kind in ('hall', 'room', 'plate'):
            out.append('    {' + ', '.join(c_bytes(s) for s in lim[f'lumq_{kind}_{suffix}']) + '},')
        out.append('};')
    out.append('')
    out.append('const std::uint16_t kRanges[kUnitTypes][kSlots] = {')
    for t in range(UNIT_TYPES):
        out.append('    {' + ', '.join(map(str, d['ranges'][t])) + f'}}, // {t}')
    out += ['};', '']
    out.append('const Preset kPresets[kPresetCount] = {')
    for p in d['presets']:
        out.append(f'    {{{p["entry"]}, {p["type"]}, {p["bpm"]}, {p["mix"]}, {{' + ', '.join(map(str, p['values']))
                   + '}},')
    out += ['};', '', '} // namespace fxtables']
    gen_tables.write(outdir, 'effect_tables.cpp', out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--in', dest='indir', default=HERE)
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    try:
        emit(load(args.indir), args.out)
    except (SheetError, fxlaws.LawError) as e:
        print(f'gen_effects.py: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
