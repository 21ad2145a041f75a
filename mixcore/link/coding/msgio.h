#pragma once
// Bounded writing and reading of message fields (used by the coders of this
// folder). The writer appends to a byte array and remembers a refused field;
// the reader never reads past the end of its span.

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/nssyncutil.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>

namespace NS_SyncUtil {

inline std::span<const std::uint8_t> asBytes(const QByteArray& a)
{
    return {reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}

inline QByteArray toByteArray(std::span<const std::uint8_t> s)
{
    return QByteArray(reinterpret_cast<const char*>(s.data()), static_cast<qsizetype>(s.size()));
}

class TByteWriter {
public:
    explicit TByteWriter(QByteArray& out) : m_out(out) { m_out.clear(); }

    // F0 7D (class << 4 | device) 2A; refuses a device above 7.
    void head(std::uint8_t msgClass, int device);
    // head, then 0B and the type byte.
    void head(std::uint8_t msgClass, int device, std::uint8_t type);
    void raw(std::uint8_t b) { m_out.append(static_cast<char>(b)); }
    void byte(int b);                        // 0..7F
    void flag(int f) { raw(f ? 1 : 0); }     // written as 0 or 1
    void pair(int v);                        // 0..16383
    void index(int v);                       // 1..16510
    void value(std::int32_t v);
    void name8(const QByteArray& name);      // exactly eight bytes below 80
    void text(const QByteArray& t, int width); // cut or padded with spaces, low seven bits
    void data(std::span<const std::uint8_t> bytes); // bytes below 80
    void end() { raw(kSysExEnd); }
    void refuse() { m_bad = true; }
    qsizetype size() const { return m_out.size(); }
    std::uint8_t* at(qsizetype pos) { return reinterpret_cast<std::uint8_t*>(m_out.data()) + pos; }

    // 0, or kLinkRefused with the output cleared.
    std::int32_t finish();

private:
    QByteArray& m_out;
    bool m_bad = false;
};

class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool byte(std::uint8_t& b);
    bool flag(std::uint8_t& f);               // any non-zero byte reads as 1
    bool pair(std::uint16_t& v);
    bool index(int& v);                        // fails on a byte of 80 or above
    bool value(std::int32_t& v);
    bool bytes(std::size_t n, QByteArray& out);
    bool skip(std::size_t n);
    std::span<const std::uint8_t> rest() const { return m_bytes.subspan(m_pos); }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace NS_SyncUtil
