/*
 * Implements the bounded field writer and reader that the layout coders use to build and parse
 * messages. On a refused field, TByteWriter only sets a flag and keeps appending, so a coder can
 * run every step unconditionally and check once at finish, which clears the output. TByteReader
 * moves a position through a span. It answers false without moving whenever a field would run past
 * the end.
 */
#include "mixcore/link/coding/msgio.h"

namespace NS_SyncUtil {

void TByteWriter::head(std::uint8_t msgClass, int device)
{
    // The class must stay at or below 7 so that class << 4 leaves the status byte below 80.
    if (device < 0 || device > 7 || msgClass > 7)
        refuse();
    std::uint8_t buf[4];
    // The class goes in the high nibble and the device in the low nibble: class 3 with device 2
    // gives 32.
    build_stdhdr(buf, static_cast<std::uint8_t>(msgClass << 4 | (device & 0x0F)));
    m_out.append(reinterpret_cast<const char*>(buf), 4);
}

void TByteWriter::head(std::uint8_t msgClass, int device, std::uint8_t type)
{
    head(msgClass, device);
    raw(kModelByte);
    byte(type);
}

void TByteWriter::byte(int b)
{
    if (b < 0 || b > 0x7F)
        refuse();
    // Even a refused byte is appended (masked), so the message keeps its layout length until
    // finish discards it.
    raw(static_cast<std::uint8_t>(b & 0x7F));
}

void TByteWriter::pair(int v)
{
    if (v < 0 || v > kMaxPair)
        refuse();
    std::uint8_t buf[2];
    // For example, 300 is written as 02 2C (2 × 128 + 44).
    write16(static_cast<std::uint16_t>(v & 0x3FFF), buf);
    m_out.append(reinterpret_cast<const char*>(buf), 2);
}

void TByteWriter::index(int v)
{
    if (v < 1 || v > kMaxIndex)
        refuse();
    std::uint8_t buf[3];
    // A refused number is coded as 1, so writeIndex only ever sees a number that its coding
    // covers.
    const std::uint8_t* e = writeIndex(buf, static_cast<std::int16_t>(v < 1 || v > kMaxIndex ? 1 : v));
    m_out.append(reinterpret_cast<const char*>(buf), e - buf);
}

void TByteWriter::value(std::int32_t v)
{
    std::uint8_t buf[5];
    writeValue(buf, v);
    m_out.append(reinterpret_cast<const char*>(buf), 5);
}

void TByteWriter::name8(const QByteArray& name)
{
    if (name.size() != 8) {
        refuse();
        // Returning here adds no bytes for a name of the wrong length; a name of the right length
        // with a byte of 80 or above is refused byte by byte.
        return;
    }
    for (char c : name)
        byte(static_cast<std::uint8_t>(c));
}

void TByteWriter::text(const QByteArray& t, int width)
{
    for (int i = 0; i < width; ++i)
        raw(static_cast<std::uint8_t>((i < t.size() ? static_cast<std::uint8_t>(t[i]) : 0x20) & 0x7F));
}

void TByteWriter::data(std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes)
        byte(b);
}

std::int32_t TByteWriter::finish()
{
    if (m_bad) {
        m_out.clear();
        return kLinkRefused;
    }
    return kLinkOk;
}

bool TByteReader::byte(std::uint8_t& b)
{
    if (remaining() < 1)
        return false;
    b = m_bytes[m_pos++];
    return true;
}

bool TByteReader::flag(std::uint8_t& f)
{
    std::uint8_t b = 0;
    if (!byte(b))
        return false;
    f = b ? 1 : 0;
    return true;
}

bool TByteReader::pair(std::uint16_t& v)
{
    if (remaining() < 2)
        return false;
    const std::uint8_t* p = m_bytes.data() + m_pos;
    v = read16(p);
    m_pos += 2;
    return true;
}

bool TByteReader::index(int& v)
{
    if (remaining() < 1)
        return false;
    const std::uint8_t first = m_bytes[m_pos];
    // readIndex would read a first byte of 80 or above as a negative number.
    if (first >= 0x80)
        return false;
    // A leading 00 starts the three-byte form, so both following bytes must exist and be below 80
    // before readIndex, which checks nothing.
    if (first == 0x00 && (remaining() < 3 || m_bytes[m_pos + 1] >= 0x80 || m_bytes[m_pos + 2] >= 0x80))
        return false;
    std::int16_t x = 0;
    const std::uint8_t* p = m_bytes.data() + m_pos;
    m_pos += static_cast<std::size_t>(readIndex(p, x) - p);
    v = x;
    return true;
}

bool TByteReader::value(std::int32_t& v)
{
    if (remaining() < 5)
        return false;
    v = readValue(m_bytes.data() + m_pos);
    m_pos += 5;
    return true;
}

bool TByteReader::bytes(std::size_t n, QByteArray& out)
{
    if (remaining() < n)
        return false;
    // Copies the n bytes into out rather than pointing into the span.
    out = toByteArray(m_bytes.subspan(m_pos, n));
    m_pos += n;
    return true;
}

bool TByteReader::skip(std::size_t n)
{
    if (remaining() < n)
        return false;
    m_pos += n;
    return true;
}

} // namespace NS_SyncUtil
