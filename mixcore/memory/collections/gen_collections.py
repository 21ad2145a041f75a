#!/usr/bin/env python3
"""Turns the image sheets into C++: the layouts, the version tables, the
collection descriptors and the factory default images.

Inputs:
  kinds.tsv     one row per image kind (the 40 rows of the version table)
  layouts.tsv   the layout entries of every kind and version
  versions.tsv  older layout versions and their converters
  widths.tsv    values older layouts stored narrower than today's kinds
  images.tsv    the default-data blocks of gDefaultTable
  factory.tsv   factory values that differ from the descriptor defaults
  ../data/      the descriptor sheets (read through gen_tables.py)
  ../../effects/data/  the effect presets (read through gen_effects.py): the
                effect library's preset records and the effect parameters of
                every effect unit in the other images

Outputs (into --out, a directory of the build tree):
  collection_tables.cpp    layouts, version tables, gVersionTable, gCollectionDesc
  factory_images.cpp       the packed images, the fixed blocks and gDefaultTable
  factory_images_raw.cpp   the packed images unpacked, for the tests
  layout_blocks.cpp        the block maps of the layouts that converters copy by layout

The images are packed with the static-Huffman LZSS block coding that the
memory's decoder reads (1,024-byte window, 509 literal-and-length codes,
11 position codes). The script stops with a message when a sheet is
inconsistent or a layout misses the image size the console gives.
"""

import argparse
import heapq
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'data'))
import gen_tables  # noqa: E402  (the descriptor sheets)

EFFECT_LIBRARY_ENTRY = 19  # gDefaultTable entry of the effect library's presets
EFFECT, EFFECT_BPM, EFFECT_MIX, EFFECT_TYPE, EFFECT_PARAM1 = 118, 4, 9, 10, 11

KIND_COUNT = 40
COLLECTION_FIRST = 20
DEFAULT_ENTRIES = 27
HEADER = [(291, 1, 0, 3, 0xD800), (292, 1, 0, 0, 0x9800), (293, 1, 0, 0, 0x9800), (294, 1, 0, 0, 0xD800)]
TRAILER = [(301, 1, 0, 0, 0x1800)]
MODE_MASK, MODE_BANK, MODE_STATUS, MODE_BANKED = 0x3800, 0x1000, 0x1800, 0x2000
TITLE = b'Initial Data    '
TITLE_ELEMENT = 291


class SheetError(Exception):
    pass


def fail(where, msg):
    raise SheetError(f'{where}: {msg}')


def rows(path):
    return gen_tables.rows(path)


# ---------------------------------------------------------------- sheets

def opt_int(text, where):
    text = text.strip()
    if text in ('', '-'):
        return None
    try:
        return int(text, 0)
    except ValueError:
        fail(where, f'bad number {text!r}')


def load_kinds(path):
    kinds = {}
    for n, r in rows(path):
        where = f'kinds.tsv:{n}'
        k = int(r['kind'])
        if k != len(kinds):
            fail(where, f'kind {k} out of order')
        kind = dict(kind=k, table=r['table'], highest=int(r['highest']), memory=int(r['memory']),
                    banks=int(r['banks']), size=opt_int(r['size'], where))
        if kind['memory'] > kind['highest'] or kind['banks'] < 1:
            fail(where, 'memory version above the highest version, or no bank')
        if k >= COLLECTION_FIRST:
            for f in ('status', 'prestore', 'poststore', 'prerecall', 'postrecall', 'factory'):
                v = opt_int(r[f], where)
                if v is None or not 0 <= v <= 0xFFFF:
                    fail(where, f'collection column field {f} missing')
                kind[f] = v
        kinds[k] = kind
    if len(kinds) != KIND_COUNT:
        fail('kinds.tsv', f'{len(kinds)} kinds, expected {KIND_COUNT}')
    return kinds


def parse_params(text, count, where):
    if text == 'all':
        return 0, count - 1
    m = re.fullmatch(r'(\d+)-(\d+)', text)
    if not m:
        fail(where, f'bad parameter range {text!r}')
    first, last = int(m.group(1)), int(m.group(2))
    if first > last or last >= count:
        fail(where, f'parameters {first}-{last} outside 0-{count - 1}')
    return first, last


def load_layouts(path, elements, kinds):
    bodies = {}
    for n, r in rows(path):
        where = f'layouts.tsv:{n}'
        k, v = int(r['kind']), int(r['version'])
        if k not in kinds or v > kinds[k]['highest']:
            fail(where, f'kind {k} version {v} is not in kinds.tsv')
        e = int(r['element'])
        if not 0 <= e < len(elements):
            fail(where, f'element {e}')
        el = elements[e]
        channels = el['channels'] if r['channels'] == 'all' else int(r['channels'])
        first, last = parse_params(r['params'], len(el['params']), where)
        flags = int(r['flags'], 16)
        if channels < 1 or channels > el['channels']:
            fail(where, f'{channels} channels, the element has {el["channels"]}')
        if flags & MODE_MASK == MODE_BANKED:
            banks = kinds[k]['banks']
            if el['channels'] % banks:
                fail(where, 'banked element whose channels do not split into the banks')
            if any(el['params'][p]['record'][3] == 0 for p in range(first, last + 1)):
                fail(where, 'a banked entry holds a bit parameter')
        bodies.setdefault((k, v), []).append((e, channels, first, last, flags))
    layouts = {}
    for key, body in bodies.items():
        layouts[key] = HEADER + body + TRAILER
    return layouts


WIDTHS = {'u8': 1, 'u16': 2, 's8': 129, 's16': 130}


def load_widths(path, layouts):
    widths = {}
    for n, r in rows(path):
        where = f'widths.tsv:{n}'
        k, v, e, p = int(r['kind']), int(r['version']), int(r['element']), int(r['param'])
        if (k, v) not in layouts:
            fail(where, f'kind {k} version {v} has no layout rows')
        if not any(row[0] == e and row[2] <= p <= row[3] for row in layouts[(k, v)]):
            fail(where, f'element {e} parameter {p} is not in that layout')
        if r['width'] not in WIDTHS:
            fail(where, f'bad width {r["width"]!r}')
        widths.setdefault((k, v), {})[(e, p)] = WIDTHS[r['width']]
    return widths


def load_versions(path, kinds, layouts):
    """Older versions: converter name, record size and copy mode; a version that shares another's rows gets them."""
    converters = {}
    for n, r in rows(path):
        where = f'versions.tsv:{n}'
        k, v = int(r['kind']), int(r['version'])
        if k not in kinds or v >= kinds[k]['memory']:
            fail(where, f'kind {k} version {v} is not an older version')
        shared = opt_int(r['layout'], where)
        if shared is not None:
            if (k, v) in layouts or (k, shared) not in layouts or shared == v:
                fail(where, f'version {v} shares the rows of version {shared}: it must have none and that one must')
            layouts[(k, v)] = layouts[(k, shared)]
        elif (k, v) not in layouts:
            fail(where, 'an older version needs its layout rows')
        if not re.fullmatch(r'[A-Za-z_]\w*', r['converter']):
            fail(where, 'bad converter name')
        if r['copy'] not in ('layout', 'fixed'):
            fail(where, 'copy is layout or fixed')
        converters[(k, v)] = dict(name=r['converter'], size=int(r['size']), shared=shared, copy=r['copy'])
    return converters


# ---------------------------------------------------------------- packing

def value_size(kind):
    """Bytes of one value: 0 for bits, None for a kind that takes no space."""
    if kind == 0:
        return 0
    return kind & 0x7F if kind & 0x7F in (1, 2, 4) else None


def align(offset, size):
    return (offset + size - 1) // size * size


def layout_blocks(layout, elements, banks, widths=None):
    """The blocks of a layout, (element, parameter, offset, values, kind), and the image size."""
    widths = widths or {}
    blocks = []
    offset = 0
    for e, channels, first, last, flags in layout:
        el = elements[e]
        count = el['channels'] // banks if flags & MODE_MASK == MODE_BANKED else channels
        for p in range(first, last + 1):
            kind = widths.get((e, p), el['params'][p]['record'][3])
            size = value_size(kind)
            if kind == 0:
                blocks.append((e, p, offset, count, 0))
                offset += (count + 7) // 8
            elif size:
                offset = align(offset, size)
                blocks.append((e, p, offset, count, kind))
                offset += count * size
    return blocks, (offset + 1) & ~1


def data_size(layout, elements, banks, widths=None):
    """The image size of a layout as the collection computes it."""
    return layout_blocks(layout, elements, banks, widths)[1]


def checksum(image):
    n = len(image) // 4
    total = 0
    for i in range(max(n - 1, 0)):
        total += int.from_bytes(image[4 * i:4 * i + 4], 'big')
    return ~total & 0xFFFFFFFF


class Defaults:
    """Default values per element, parameter and channel, default procedures included."""

    COMP = {0: (30, 37, 6, 0, 2, -80), 1: (1, 11, 4, 35, 2, -230), 2: (1, 37, 8, 180, 5, -100),
            3: (25, 30, 9, 180, 23, -80)}
    GATE = {0: (0, -56, 60, 44, -260), 1: (93, -22, 202, 113, -190)}

    def __init__(self, elements, families, presets):
        self.elements = elements
        # The preset of each effect type: an effect parameter's default is its value there.
        self.presets = {p['type']: p for p in presets}
        procs = families.get('default', {})
        self.proc = {procs.get(name, -1): name for name in
                     ('CompDefaultProc', 'EffParamDefaultProc', 'GateDefaultProc', 'InputAttGangDefaultProc',
                      'MIDIMessageDefaultProc')}

    def descriptor(self, e, p):
        return self.elements[e]['params'][p]['record'][2]

    def value(self, e, p, c):
        rec = self.elements[e]['params'][p]['record']
        name = self.proc.get(rec[6]) if rec[6] else None
        if name == 'CompDefaultProc':
            t = self.value(e, 3, c)
            return self.COMP[t if 0 <= t <= 3 else 0][p - 4] if 4 <= p <= 9 else 0
        if name == 'GateDefaultProc':
            t = self.value(e, 7, c)
            return self.GATE[t if 0 <= t <= 1 else 0][p - 8] if 8 <= p <= 12 else 0
        if name == 'InputAttGangDefaultProc':
            return 1 if c > 48 else 0
        if name == 'MIDIMessageDefaultProc':
            return 259 if c == 0 else 258
        if name == 'EffParamDefaultProc':
            preset = self.presets.get(self.value(e, EFFECT_TYPE, c))
            if preset and EFFECT_PARAM1 <= p < EFFECT_PARAM1 + len(preset['values']):
                return preset['values'][p - EFFECT_PARAM1]
        return rec[2]


def pack_value(buf, offset, kind, value):
    size = value_size(kind)
    buf[offset:offset + size] = (value & ((1 << (8 * size)) - 1)).to_bytes(size, 'big')


def build_record(layout, elements, defaults, header, overrides):
    """One factory record: banked entries hold every channel of their entry, as factory delivery reads them."""
    buf = bytearray()
    offset = 0
    for e, channels, first, last, flags in layout:
        el = elements[e]
        start = 0  # one-channel entries take the values of channel 0
        for p in range(first, last + 1):
            kind = el['params'][p]['record'][3]
            size = value_size(kind)
            if kind != 0 and not size:
                continue
            if kind != 0:
                offset = align(offset, size)
            need = offset + ((channels + 7) // 8 if kind == 0 else channels * size)
            buf.extend(bytes(max(0, need - len(buf))))
            for i in range(channels):
                c = start + i
                if e in header:
                    v = overrides.get((e, p, c), header[e][p])
                else:
                    v = overrides.get((e, p, c), defaults.value(e, p, c))
                if kind == 0:
                    if v:
                        buf[offset + i // 8] |= 1 << (i % 8)
                else:
                    pack_value(buf, offset + i * size, kind, v)
            offset = need
    size = (offset + 1) & ~1
    buf.extend(bytes(max(0, size - len(buf))))
    del buf[size:]
    pos = (size & ~3) - 4
    buf[pos:pos + 4] = checksum(buf).to_bytes(4, 'big')
    return bytes(buf)


LISTS = {
    'inputlabels': [f'CH{c:2d}' for c in range(1, 49)] + [f'{p}{n}{s}' for p in ('ST', 'FX') for n in range(1, 5)
                                                          for s in ('L', 'R')],
    'mix': [f'MX{c:2d}' for c in range(1, 25)],
    'matrix': [f'MT{c:2d}' for c in range(1, 9)],
    'stereo': ['STAL', 'STAR', 'STBL', 'STBR'],
}


def load_factory(path):
    values = {}
    for n, r in rows(path):
        where = f'factory.tsv:{n}'
        entry, record = int(r['entry']), int(r['record'])
        e, p, c = int(r['element']), int(r['param']), int(r['channel'])
        text = r['value']
        if text.startswith('title:'):
            # A title of up to 16 characters: the four words of kBackupLibraryTitle.
            title = text[6:].strip('"')
            if e != TITLE_ELEMENT or p != 0 or c != 0 or len(title) > 16:
                fail(where, 'a title belongs to element 291, parameter 0, channel 0, and has at most 16 characters')
            words = title.ljust(16).encode('latin-1')
            target = values.setdefault((entry, record), {})
            for i in range(4):
                target[(e, i, 0)] = int.from_bytes(words[4 * i:4 * i + 4], 'big')
            continue
        if text.startswith('list:'):
            name = text[5:]
            if name not in LISTS:
                fail(where, f'unknown list {name}')
            items = [int.from_bytes(s.encode('latin-1'), 'big') for s in LISTS[name]]
        else:
            items = [gen_tables.parse_value(text, where)]
        target = values.setdefault((entry, record), {})
        for i, v in enumerate(items):
            target[(e, p, c + i)] = v
    return values


# ---------------------------------------------------------------- the block coder

NC, NT, NP = 509, 19, 11
CBIT, TBIT, PBIT = 9, 5, 4
WINDOW, MAXMATCH, THRESHOLD = 1024, 255, 3
MAXLEN = 16


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, nbits, value):
        for i in range(nbits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.n = 0

    def flush(self):
        if self.n:
            self.out.append(self.acc << (8 - self.n))
            self.acc = 0
            self.n = 0
        return bytes(self.out)


def huffman_lengths(freq):
    """Code lengths of a complete prefix code, none longer than 16; None when fewer than two symbols occur."""
    used = [i for i, f in enumerate(freq) if f]
    if len(used) < 2:
        return None
    weights = {i: freq[i] for i in used}
    while True:
        heap = [(w, i, (i,)) for i, w in weights.items()]
        heapq.heapify(heap)
        depth = {i: 0 for i in used}
        tie = len(freq)
        while len(heap) > 1:
            w1, _, s1 = heapq.heappop(heap)
            w2, _, s2 = heapq.heappop(heap)
            for s in s1 + s2:
                depth[s] += 1
            heapq.heappush(heap, (w1 + w2, tie, s1 + s2))
            tie += 1
        if max(depth.values()) <= MAXLEN:
            lengths = [0] * len(freq)
            for i, d in depth.items():
                lengths[i] = d
            return lengths
        weights = {i: (w + 1) // 2 for i, w in weights.items()}


def canonical_codes(lengths):
    codes = [0] * len(lengths)
    code = 0
    for length in range(1, MAXLEN + 1):
        for sym, l in enumerate(lengths):
            if l == length:
                codes[sym] = code
                code += 1
        code <<= 1
    return codes


def position_code(distance):
    return distance.bit_length()


def tokens_of(data):
    """Greedy LZSS over the data; matches reach at most 1,024 bytes back."""
    chains = {}
    tokens = []
    i = 0
    n = len(data)
    while i < n:
        best_len, best_dist = 0, 0
        if i + THRESHOLD <= n:
            key = data[i:i + THRESHOLD]
            for j in reversed(chains.get(key, [])):
                dist = i - j - 1
                if dist >= WINDOW:
                    break
                length = 0
                while length < MAXMATCH and i + length < n and data[j + length] == data[i + length]:
                    length += 1
                if length > best_len:
                    best_len, best_dist = length, dist
                    if length == MAXMATCH:
                        break
        step = best_len if best_len >= THRESHOLD else 1
        if best_len >= THRESHOLD:
            tokens.append((best_len + 253, best_dist))
        else:
            tokens.append((data[i], None))
        for k in range(i, i + step):
            if k + THRESHOLD <= n:
                lst = chains.setdefault(data[k:k + THRESHOLD], [])
                lst.append(k)
                if len(lst) > 64:
                    del lst[0]
        i += step
    return tokens


def write_pt_len(w, lengths, nbit, special):
    n = len(lengths)
    while n > 0 and lengths[n - 1] == 0:
        n -= 1
    w.put(nbit, n)
    i = 0
    while i < n:
        k = lengths[i]
        i += 1
        if k <= 6:
            w.put(3, k)
        else:
            w.put(k - 3, (1 << (k - 3)) - 2)
        if i == special:
            while i < 6 and lengths[i] == 0:
                i += 1
            w.put(2, (i - 3) & 3)


def c_len_symbols(c_len):
    """The pre-tree symbols (with their extra bits) that describe the literal-and-length code lengths."""
    n = NC
    while n > 0 and c_len[n - 1] == 0:
        n -= 1
    out = []
    i = 0
    while i < n:
        k = c_len[i]
        i += 1
        if k == 0:
            count = 1
            while i < n and c_len[i] == 0:
                i += 1
                count += 1
            if count <= 2:
                out += [(0, 0, 0)] * count
            elif count <= 18:
                out.append((1, 4, count - 3))
            elif count == 19:
                out += [(0, 0, 0), (1, 4, 15)]
            else:
                out.append((2, CBIT, count - 20))
        else:
            out.append((k + 2, 0, 0))
    return n, out


def send_block(w, tokens):
    c_freq = [0] * NC
    p_freq = [0] * NP
    for c, d in tokens:
        c_freq[c] += 1
        if d is not None:
            p_freq[position_code(d)] += 1
    w.put(16, len(tokens))
    c_len = huffman_lengths(c_freq)
    if c_len is None:
        single = next((i for i, f in enumerate(c_freq) if f), 0)
        w.put(TBIT, 0)
        w.put(TBIT, 0)
        w.put(CBIT, 0)
        w.put(CBIT, single)
        c_len, c_code = [0] * NC, [0] * NC
    else:
        c_code = canonical_codes(c_len)
        n, syms = c_len_symbols(c_len)
        t_freq = [0] * NT
        for s, _, _ in syms:
            t_freq[s] += 1
        t_len = huffman_lengths(t_freq)
        if t_len is None:
            single = next(i for i, f in enumerate(t_freq) if f)
            w.put(TBIT, 0)
            w.put(TBIT, single)
            t_len, t_code = [0] * NT, [0] * NT
        else:
            t_code = canonical_codes(t_len)
            write_pt_len(w, t_len, TBIT, 3)
        w.put(CBIT, n)
        for s, nbits, extra in syms:
            w.put(t_len[s], t_code[s])
            if nbits:
                w.put(nbits, extra)
    p_len = huffman_lengths(p_freq)
    if p_len is None:
        single = next((i for i, f in enumerate(p_freq) if f), 0)
        w.put(PBIT, 0)
        w.put(PBIT, single)
        p_len, p_code = [0] * NP, [0] * NP
    else:
        p_code = canonical_codes(p_len)
        write_pt_len(w, p_len, PBIT, -1)
    for c, d in tokens:
        w.put(c_len[c], c_code[c])
        if d is not None:
            k = position_code(d)
            w.put(p_len[k], p_code[k])
            if k > 1:
                w.put(k - 1, d - (1 << (k - 1)))


def pack(data):
    """A packed block: the big-endian unpacked size, then the bit stream."""
    w = BitWriter()
    tokens = tokens_of(data)
    for i in range(0, len(tokens), 0xFFFF):
        send_block(w, tokens[i:i + 0xFFFF])
    return len(data).to_bytes(4, 'big') + w.flush()


# ---------------------------------------------------------------- output

def c_bytes(data, indent='    '):
    lines = []
    for i in range(0, len(data), 16):
        lines.append(indent + ', '.join(f'0x{b:02X}' for b in data[i:i + 16]) + ',')
    return lines or [indent + '0']


def write(directory, name, lines):
    gen_tables.write(directory, name, lines)


def emit_tables(kinds, layouts, converters, outdir):
    out = ['// Generated from the image sheets by gen_collections.py. Do not edit.',
           '#include "mixcore/memory/collectiondesc.h"', '#include "mixcore/memory/tableglobal.h"', '',
           '#include <cstdint>', '']
    for (k, v), conv in sorted(converters.items()):
        out.append(f'std::int32_t {conv["name"]}(const void* source, unsigned long sourceSize, void* destination, '
                   f'unsigned long destinationSize);')
    out += ['', 'namespace {', '']
    for (k, v), layout in sorted(layouts.items()):
        if (k, v) in converters and converters[(k, v)]['shared'] is not None:
            continue
        words = [len(layout)]
        for e, channels, first, last, flags in layout:
            words += [(e << 16) | channels, (first << 16) | last, flags]
        out.append(f'const std::uint32_t kLayout{k}v{v}[] = {{')
        for i in range(0, len(words), 9):
            out.append('    ' + ', '.join(f'0x{x:08X}u' for x in words[i:i + 9]) + ',')
        out += ['};', '']
    for k in range(KIND_COUNT):
        kind = kinds[k]
        out.append(f'// {kind["table"]}')
        out.append(f'const VersionRow k{kind["table"]}[] = {{')
        for v in range(kind['highest'] + 1):
            shared = converters[(k, v)]['shared'] if (k, v) in converters else None
            own = v if shared is None else shared
            layout = f'kLayout{k}v{own}' if (k, v) in layouts else 'nullptr'
            if v == kind['memory']:
                out.append(f'    {{{layout}, nullptr, 0}},')
            elif (k, v) in converters:
                conv = converters[(k, v)]
                out.append(f'    {{{layout}, {conv["name"]}, {conv["size"]}u}},')
            else:
                out.append('    {nullptr, nullptr, 0}, // older version: no layout or converter yet')
        out += ['};', '']
    out += ['} // namespace', '', 'extern const void* const gVersionTable[40] = {']
    for k in range(KIND_COUNT):
        out.append(f'    k{kinds[k]["table"]},')
    out += ['};', '', '// The collection descriptors: the count, then one column record per collection.',
            f'extern const std::uint32_t gCollectionDesc[{1 + 7 * (KIND_COUNT - COLLECTION_FIRST)}] = {{',
            f'    {KIND_COUNT - COLLECTION_FIRST},']
    for k in range(COLLECTION_FIRST, KIND_COUNT):
        c = kinds[k]
        words = [c['highest'], (c['memory'] << 16) | k, c['factory'] << 16, (c['prestore'] << 16) | c['poststore'],
                 (c['prerecall'] << 16) | c['postrecall'], (c['banks'] << 16) | c['status'], 0]
        out.append('    ' + ', '.join(f'0x{x:08X}u' for x in words) + f', // {k - COLLECTION_FIRST} {c["table"]}')
    out += ['};', '']
    write(outdir, 'collection_tables.cpp', out)


def emit_blocks(kinds, layouts, converters, widths, elements, outdir):
    """The block maps of every layout that a converter copies by layout, and of its kind's current layout."""
    keys = set()
    for (k, v), conv in converters.items():
        if conv['copy'] == 'layout':
            keys.add((k, v))
            keys.add((k, kinds[k]['memory']))
    out = ['// Generated from the image sheets by gen_collections.py. Do not edit.',
           '#include "mixcore/library/layoutblocks.h"', '', 'namespace {', '']
    table = []
    for k, v in sorted(keys):
        shared = converters[(k, v)]['shared'] if (k, v) in converters else None
        blocks, size = layout_blocks(layouts[(k, v)], elements, kinds[k]['banks'], widths.get((k, v)))
        if shared is not None and (k, v) not in widths:
            # The rows of another version, read the same way: its map serves.
            table.append(f'    {{{k}, {v}, {size}u, kBlocks{k}v{shared}, {len(blocks)}u}},')
            continue
        seen = set()
        for b in blocks:
            if (b[0], b[1]) in seen:
                fail('layouts.tsv', f'kind {k} version {v} holds element {b[0]} parameter {b[1]} twice')
            seen.add((b[0], b[1]))
        out.append(f'const LayoutBlock kBlocks{k}v{v}[] = {{')
        for e, p, offset, count, kind in sorted(blocks):
            out.append(f'    {{{e}, {p}, {offset}u, {count}, 0x{kind:02X}}},')
        out += ['};', '']
        table.append(f'    {{{k}, {v}, {size}u, kBlocks{k}v{v}, {len(blocks)}u}},')
    out += ['} // namespace', '', f'extern const LayoutBlocks gLayoutBlocks[{len(table)}] = {{'] + table
    out += ['};', f'extern const unsigned gLayoutBlocksCount = {len(table)};', '']
    write(outdir, 'layout_blocks.cpp', out)


def emit_images(images, outdir):
    out = ['// Generated from the image sheets by gen_collections.py. Do not edit.',
           '#include "mixcore/memory/collections/factoryimages.h"', '', '#include <cstdint>', '']
    raw = ['// Generated from the image sheets by gen_collections.py. Do not edit.',
           '// The packed factory images as they were before packing (for the tests).',
           '#include "mixcore/memory/collections/factoryimages.h"', '', '#include <cstdint>', '', 'namespace {', '']
    table = ['nullptr'] * DEFAULT_ENTRIES
    sizes = [0] * DEFAULT_ENTRIES
    packed = []
    for img in images:
        name, data = img['name'], img['data']
        sizes[img['entry']] = len(data)
        if img['packed']:
            blob = pack(data)
            out.append(f'const std::uint8_t {name}Compressed[{len(blob)}] = {{')
            out += c_bytes(blob)
            out += ['};', f'std::uint8_t {name}[{len(data)}];', '']
            packed.append((img['packed'], name, img['entry'], len(blob), len(data)))
            raw.append(f'const std::uint8_t k{name}[{len(data)}] = {{')
            raw += c_bytes(data)
            raw += ['};', '']
        else:
            out.append(f'const std::uint8_t {name}[{len(data)}] = {{')
            out += c_bytes(data)
            out += ['};', '']
        table[img['entry']] = name
    packed.sort()
    out.append(f'extern const void* const gDefaultTable[{DEFAULT_ENTRIES}] = {{')
    out += [f'    {t},' for t in table]
    out += ['};', '', f'extern const std::uint32_t gDefaultDataSize[{DEFAULT_ENTRIES}] = {{']
    out += ['    ' + ', '.join(f'{s}u' for s in sizes) + ',', '};', '',
            f'extern const PackedImage gPackedImages[{len(packed)}] = {{']
    for _, name, entry, blob, size in packed:
        out.append(f'    {{"{name}", {entry}, {name}Compressed, {blob}u, {name}, {size}u}},')
    out += ['};', f'extern const unsigned gPackedImageCount = {len(packed)};', '']
    write(outdir, 'factory_images.cpp', out)
    raw += ['} // namespace', '', f'extern const RawImage gRawPackedImages[{len(packed)}] = {{']
    for _, name, entry, blob, size in packed:
        raw.append(f'    {{{entry}, k{name}, {size}u}},')
    raw += ['};', '']
    write(outdir, 'factory_images_raw.cpp', raw)


def load_effect_presets(directory):
    """The 55 presets of the effect sheets, checked with the rest of the effect data."""
    sys.path.insert(0, directory)
    import gen_effects  # noqa: E402  (the effect sheets)
    try:
        data = gen_effects.load(directory)
    except (gen_effects.SheetError, gen_effects.fxlaws.LawError) as e:
        raise SheetError(f'effect sheets: {e}') from e
    # Each preset is titled with the name of the type it holds.
    for p in data['presets']:
        p['title'] = data['types'][p['type']]['name']
    return data['presets']


def effect_presets(presets):
    """The effect library's preset records: title, tempo, mix, type and the 32 effect parameters of each preset."""
    values = {}
    for p in presets:
        target = values.setdefault((EFFECT_LIBRARY_ENTRY, p['entry']), {})
        target[(EFFECT, EFFECT_BPM, 0)] = p['bpm']
        target[(EFFECT, EFFECT_MIX, 0)] = p['mix']
        target[(EFFECT, EFFECT_TYPE, 0)] = p['type']
        title = p['title'].ljust(16).encode('latin-1')
        for i in range(4):
            target[(TITLE_ELEMENT, i, 0)] = int.from_bytes(title[4 * i:4 * i + 4], 'big')
        for k, v in enumerate(p['values']):
            target[(EFFECT, EFFECT_PARAM1 + k, 0)] = v
    return values


def build_images(path, kinds, layouts, elements, defaults, factory):
    images = []
    seen = set()
    for n, r in rows(path):
        where = f'images.tsv:{n}'
        entry, k = int(r['entry']), int(r['kind'])
        if not 1 <= entry < DEFAULT_ENTRIES or entry in seen:
            fail(where, f'entry {entry}')
        seen.add(entry)
        key = (k, kinds[k]['memory'])
        if key not in layouts:
            fail(where, f'kind {k} has no current layout')
        records, variant = int(r['records']), int(r['variant'])
        header = {291: [int.from_bytes(TITLE[i:i + 4], 'big') for i in range(0, 16, 4)],
                  292: [kinds[k]['memory']], 293: [0], 294: [variant], 301: [0]}
        data = b''.join(build_record(layouts[key], elements, defaults, header, factory.get((entry, rec), {}))
                        for rec in range(records))
        images.append(dict(entry=entry, name=r['name'], data=data, packed=int(r['packed'])))
    for (entry, rec) in factory:
        if entry not in seen:
            fail('factory.tsv', f'entry {entry} is not a default-data block')
    order = sorted(i['packed'] for i in images if i['packed'])
    if order != list(range(1, len(order) + 1)):
        fail('images.tsv', 'the unpack order must count 1, 2, 3 ...')
    return images


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--in', dest='indir', default=HERE)
    ap.add_argument('--data', default=os.path.join(HERE, '..', 'data'))
    ap.add_argument('--effects', default=os.path.join(HERE, '..', '..', 'effects', 'data'))
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    try:
        elements, families = gen_tables.load_descriptors(args.data)
        kinds = load_kinds(os.path.join(args.indir, 'kinds.tsv'))
        layouts = load_layouts(os.path.join(args.indir, 'layouts.tsv'), elements, kinds)
        for k, kind in kinds.items():
            key = (k, kind['memory'])
            if key not in layouts:
                fail('layouts.tsv', f'kind {k} has no layout for its memory version {kind["memory"]}')
            size = data_size(layouts[key], elements, kind['banks'])
            if kind['size'] is not None and size != kind['size']:
                fail('layouts.tsv', f'kind {k} ({kind["table"]}) comes to {size} bytes, the console gives '
                                    f'{kind["size"]}')
        converters = load_versions(os.path.join(args.indir, 'versions.tsv'), kinds, layouts)
        widths = load_widths(os.path.join(args.indir, 'widths.tsv'), layouts)
        for (k, v), conv in converters.items():
            size = data_size(layouts[(k, v)], elements, kinds[k]['banks'], widths.get((k, v)))
            if size != conv['size']:
                fail('versions.tsv', f'kind {k} version {v} comes to {size} bytes, the console gives {conv["size"]}')
        presets = load_effect_presets(args.effects)
        defaults = Defaults(elements, families, presets)
        factory = load_factory(os.path.join(args.indir, 'factory.tsv'))
        for key, values in effect_presets(presets).items():
            if key in factory:
                fail('factory.tsv', f'entry {key[0]} record {key[1]} comes from the effect presets')
            factory[key] = values
        images = build_images(os.path.join(args.indir, 'images.tsv'), kinds, layouts, elements, defaults, factory)
        emit_tables(kinds, layouts, converters, args.out)
        emit_blocks(kinds, layouts, converters, widths, elements, args.out)
        emit_images(images, args.out)
    except (SheetError, gen_tables.SheetError) as e:
        print(f'gen_collections.py: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
