/*
 * Unpacks the packed factory blocks. Lh5Decomp checks the size word and the target, then Decode
 * reads one block header after another. Each header builds three canonical prefix codes: the
 * pre-tree, the literal-and-length code and the position code. Decode then turns symbols into
 * bytes or matches in a ring window, which is flushed into a temporary vector. Bits are read most
 * significant first through PeekBits and Skip. The stream position, the codes and the window are
 * members that each call resets.
 */
#include "mixcore/memory/collections/lh5decomp.h"

#include "mixcore/memory/memtypes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

// A symbol c above 255 is a match of c − 253 bytes, so 256 gives 3 and 508 gives 255.
constexpr unsigned kLiteralCodes = 509;  // bytes 0-255, matches of length code - 253
constexpr unsigned kPreCodes = 19;       // the code-length code
// For a position symbol k above 0, k − 1 extra bits follow and the distance is 2^(k−1) + extra; k
// = 4 with extra 5 gives 13.
constexpr unsigned kPositionCodes = 11;  // distance 0, then 2^(k-1) + k - 1 bits
constexpr unsigned kLiteralCountBits = 9;
constexpr unsigned kPreCountBits = 5;
constexpr unsigned kPositionCountBits = 4;
// After the third pre-tree length a 2-bit count of zero lengths follows.
constexpr int kPreSpecial = 3;           // followed by a 2-bit count of zero lengths
// The literal code decodes through a 4,096-slot table; the pre-tree and the position code use 256
// slots.
constexpr unsigned kLiteralTableBits = 12;
constexpr unsigned kShortTableBits = 8;
constexpr unsigned kMaxCodeLength = 16;
constexpr unsigned kMatchOffset = 253;
// Marks a table slot whose code is longer than the table, so the decoder must walk the code bit by
// bit.
constexpr std::uint16_t kLong = 0xFFFF;
// The window starts as blanks, so matches at the very start of a block copy blanks.
constexpr std::uint8_t kBlank = 0x20;

} // namespace

CLH5Base::~CLH5Base() = default;

void CLH5Base::fill_byte(std::uint8_t* buffer, std::size_t count, std::uint8_t byte)
{
    std::memset(buffer, byte, count);
}

void CLH5Base::copy_byte(const std::uint8_t* source, std::uint8_t* target, std::size_t count)
{
    if (count)
        std::memcpy(target, source, count);
}

CLH5Decomp::CLH5Decomp() = default;
CLH5Decomp::~CLH5Decomp() = default;

// The big-endian size is read into 64 bits, so every 32-bit size is non-negative; Lh5Decomp
// refuses sizes above INT32_MAX.
std::int64_t CLH5Decomp::UnpackedSize(const void* source, std::size_t sourceSize)
{
    if (!source || sourceSize < 4)
        return -1;
    const auto* p = static_cast<const std::uint8_t*>(source);
    return (std::int64_t(p[0]) << 24) | (std::int64_t(p[1]) << 16) | (std::int64_t(p[2]) << 8) | p[3];
}

std::int32_t CLH5Decomp::Lh5Decomp(const void* source, std::size_t sourceSize, void* target, std::size_t targetSize)
{
    const std::int64_t size = UnpackedSize(source, sourceSize);
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        return MemResult::kOutOfRange;
    if (static_cast<std::uint64_t>(size) > targetSize)
        return MemResult::kBufferTooSmall;
    // A null target is refused only when there are bytes to write; a block of size 0 answers 0.
    if (size > 0 && !target)
        return MemResult::kOutOfRange;
    // Skips the 4-byte size word; m_bitPos counts from the first byte after it.
    m_source = static_cast<const std::uint8_t*>(source) + 4;
    m_sourceSize = sourceSize - 4;
    m_bitPos = 0;
    m_size = static_cast<std::uint32_t>(size);
    m_blockCodes = 0;
    // Decoding into a temporary vector leaves target untouched when the block turns out to be
    // broken.
    std::vector<std::uint8_t> out(m_size);
    const bool ok = Decode(out);
    // The source pointer is cleared so that no pointer into the caller's buffer stays behind.
    m_source = nullptr;
    m_sourceSize = 0;
    if (!ok)
        return MemResult::kOutOfRange;
    if (m_size)
        std::memcpy(target, out.data(), m_size);
    return static_cast<std::int32_t>(m_size);
}

bool CLH5Decomp::Decode(std::vector<std::uint8_t>& out)
{
    fill_byte(m_window, kWindowSize, kBlank);
    std::size_t pos = 0;
    std::size_t flushed = 0;
    std::uint32_t produced = 0;
    // Each full window is copied to out at the running flush offset. produced never exceeds
    // m_size, so a flush ends at or before the end of out.
    auto put = [&](std::uint8_t byte) {
        m_window[pos++] = byte;
        ++produced;
        if (pos == kWindowSize) {
            copy_byte(m_window, out.data() + flushed, kWindowSize);
            flushed += kWindowSize;
            pos = 0;
        }
    };
    while (produced < m_size) {
        // When a block's symbols are used up, a new header is read; the loop then checks produced
        // again.
        if (m_blockCodes == 0) {
            if (!ReadBlockHeader())
                return false;
            continue;
        }
        --m_blockCodes;
        unsigned c = 0;
        if (!DecodeSymbol(m_literal, &c))
            return false;
        if (c <= 0xFF) {
            put(static_cast<std::uint8_t>(c));
            continue;
        }
        const std::uint32_t length = c - kMatchOffset;
        unsigned k = 0;
        if (!DecodeSymbol(m_position, &k))
            return false;
        unsigned distance = 0;
        if (k != 0) {
            unsigned extra = 0;
            if (!GetBits(k - 1, &extra))
                return false;
            // The byte copied sits distance + 1 places behind the write position, so distance 0
            // repeats the previous byte. Because each copied byte is written before the next one
            // is read, a match may overlap the bytes it is writing.
            distance = (1u << (k - 1)) + extra;
        }
        // A match that runs past the stated size is a broken block.
        if (length > m_size - produced)
            return false;
        for (std::uint32_t n = 0; n < length; ++n)
            put(m_window[(pos + kWindowSize - distance - 1) % kWindowSize]);
    }
    copy_byte(m_window, out.data() + flushed, pos);
    return true;
}

// A 16-bit symbol count comes first. The codes follow in stream order: the pre-tree with 5-bit
// counts and the zero run after length 3, the literal lengths coded by that pre-tree, and the
// position code with 4-bit counts and no zero run.
bool CLH5Decomp::ReadBlockHeader()
{
    unsigned codes = 0;
    if (!GetBits(16, &codes))
        return false;
    m_blockCodes = codes;
    return ReadPreLengths(m_pre, kPreCodes, kPreCountBits, kPreSpecial) && ReadCodeLengths()
           && ReadPreLengths(m_position, kPositionCodes, kPositionCountBits, -1);
}

// Reads n 3-bit lengths; the symbols from n up stay at length 0. A stored count of 0 means a
// single symbol that takes no bits.
bool CLH5Decomp::ReadPreLengths(Code& code, unsigned count, unsigned countBits, int special)
{
    code.lengths.assign(count, 0);
    code.tableBits = kShortTableBits;
    code.single = false;
    unsigned n = 0;
    if (!GetBits(countBits, &n))
        return false;
    if (n == 0) {
        unsigned symbol = 0;
        if (!GetBits(countBits, &symbol) || symbol >= count)
            return false;
        code.single = true;
        code.singleSymbol = static_cast<std::uint16_t>(symbol);
        return true;
    }
    if (n > count)
        return false;
    unsigned i = 0;
    while (i < n) {
        unsigned length = 0;
        if (!GetBits(3, &length))
            return false;
        // Length 7 grows by one for each 1 bit that follows: bits 1, 1, 0 give 9.
        if (length == 7) {
            // Longer lengths continue in unary: one 1 bit per step, ended by a 0.
            for (;;) {
                unsigned bit = 0;
                if (!GetBits(1, &bit))
                    return false;
                if (!bit)
                    break;
                if (++length > kMaxCodeLength)
                    return false;
            }
        }
        code.lengths[i++] = static_cast<std::uint8_t>(length);
        if (static_cast<int>(i) == special) {
            unsigned zeros = 0;
            if (!GetBits(2, &zeros))
                return false;
            // With special 3 and a zero count of 2, lengths 3 and 4 become 0 and i goes on from 5.
            while (zeros-- > 0) {
                if (i >= count)
                    return false;
                code.lengths[i++] = 0;
            }
        }
    }
    return BuildCode(code);
}

// Pre-tree symbol 0 means one zero length. Symbol 1 means 3 to 18 zeros from 4 bits, and symbol 2
// means 20 to 531 zeros from 9 bits. Any larger symbol c is the length c − 2, so 5 gives length 3.
bool CLH5Decomp::ReadCodeLengths()
{
    Code& code = m_literal;
    code.lengths.assign(kLiteralCodes, 0);
    code.tableBits = kLiteralTableBits;
    code.single = false;
    unsigned n = 0;
    if (!GetBits(kLiteralCountBits, &n))
        return false;
    if (n == 0) {
        unsigned symbol = 0;
        if (!GetBits(kLiteralCountBits, &symbol) || symbol >= kLiteralCodes)
            return false;
        code.single = true;
        code.singleSymbol = static_cast<std::uint16_t>(symbol);
        return true;
    }
    if (n > kLiteralCodes)
        return false;
    unsigned i = 0;
    while (i < n) {
        unsigned c = 0;
        if (!DecodeSymbol(m_pre, &c))
            return false;
        if (c <= 2) {
            unsigned zeros = 1;
            if (c == 1) {
                if (!GetBits(4, &zeros))
                    return false;
                zeros += 3;
            } else if (c == 2) {
                if (!GetBits(kLiteralCountBits, &zeros))
                    return false;
                zeros += 20;
            }
            // The run is checked against the table size before i moves.
            if (zeros > kLiteralCodes - i)
                return false;
            i += zeros; // the lengths are 0 already
        } else {
            if (c - 2 > kMaxCodeLength)
                return false;
            code.lengths[i++] = static_cast<std::uint8_t>(c - 2);
        }
    }
    return BuildCode(code);
}

// Checks that the code is complete. Each code of length l adds 2^(16−l), and the sum must equal
// 2^16; lengths 1, 2, 2 give 32768 + 16384 + 16384. The check refuses codes with gaps, codes with
// overlaps and codes with no lengths at all.
bool CLH5Decomp::BuildCode(Code& code)
{
    std::fill(std::begin(code.counts), std::end(code.counts), 0);
    for (std::uint8_t length : code.lengths)
        if (length)
            ++code.counts[length];
    // Only a complete prefix code decodes every bit pattern.
    std::uint32_t kraft = 0;
    for (unsigned l = 1; l <= kMaxCodeLength; ++l)
        kraft += std::uint32_t(code.counts[l]) << (kMaxCodeLength - l);
    if (kraft != (1u << kMaxCodeLength))
        return false;
    code.symbols.clear();
    // Symbols are ordered by length, then by symbol number, which is the canonical code order that
    // the table fill and DecodeSymbol both rely on.
    for (unsigned l = 1; l <= kMaxCodeLength; ++l)
        for (std::size_t s = 0; s < code.lengths.size(); ++s)
            if (code.lengths[s] == l)
                code.symbols.push_back(static_cast<std::uint16_t>(s));
    code.table.assign(std::size_t(1) << code.tableBits, kLong);
    std::uint32_t next = 0;
    std::size_t index = 0;
    for (unsigned l = 1; l <= kMaxCodeLength; ++l) {
        for (unsigned k = 0; k < code.counts[l]; ++k, ++next, ++index) {
            if (l > code.tableBits)
                continue;
            // A code of length l fills 2^(tableBits−l) slots from code << (tableBits−l). With 8
            // table bits, the 2-bit code 10 fills slots 128 to 191.
            const std::uint32_t first = next << (code.tableBits - l);
            const std::uint32_t last = (next + 1) << (code.tableBits - l);
            for (std::uint32_t t = first; t < last; ++t)
                code.table[t] = code.symbols[index];
        }
        // The next length's first code is the following code doubled, as canonical codes require.
        next <<= 1;
    }
    return true;
}

// A single-symbol code takes no bits. A table lookup consumes only the real length of the symbol
// it finds, not the full peeked width.
bool CLH5Decomp::DecodeSymbol(const Code& code, unsigned* symbol)
{
    if (code.single) {
        *symbol = code.singleSymbol;
        return true;
    }
    if (code.table.empty())
        return false;
    const std::uint16_t s = code.table[PeekBits(code.tableBits)];
    if (s != kLong) {
        *symbol = s;
        return Skip(code.lengths[s]);
    }
    // Longer codes: walk the canonical code bit by bit.
    const unsigned bits = PeekBits(kMaxCodeLength);
    std::uint32_t value = 0;
    std::uint32_t first = 0;
    std::size_t index = 0;
    // value holds the first l bits and first holds the first code of length l. When value is below
    // first, the unsigned difference wraps to a large number and fails the count test.
    for (unsigned l = 1; l <= kMaxCodeLength; ++l) {
        value |= (bits >> (kMaxCodeLength - l)) & 1;
        const std::uint32_t count = code.counts[l];
        if (value - first < count) {
            *symbol = code.symbols[index + (value - first)];
            return Skip(l);
        }
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return false;
}

// Bits beyond the stream read as 0, so peeking a full table width near the end still works; only
// Skip reports running past the end.
unsigned CLH5Decomp::PeekBits(unsigned n) const
{
    unsigned value = 0;
    std::uint64_t pos = m_bitPos;
    for (unsigned i = 0; i < n; ++i, ++pos) {
        const std::uint64_t byte = pos / 8;
        const unsigned bit = byte < m_sourceSize ? (m_source[byte] >> (7 - pos % 8)) & 1 : 0;
        value = (value << 1) | bit;
    }
    return value;
}

// The position moves even past the end, and the answer tells whether it still lies inside the
// stream.
bool CLH5Decomp::Skip(unsigned n)
{
    m_bitPos += n;
    return m_bitPos <= std::uint64_t(m_sourceSize) * 8;
}

bool CLH5Decomp::GetBits(unsigned n, unsigned* value)
{
    *value = PeekBits(n);
    return Skip(n);
}
