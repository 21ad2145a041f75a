/*
 * Turns lists of byte buffers into one drag payload and back. encode writes each non-empty buffer
 * as a 32-bit length in native byte order followed by its bytes. decode walks that run and rejects
 * the whole payload on any bad length or leftover bytes. The constructor stores the encoded
 * payload once under the single content-type format. encodedData re-encodes the kept buffers on
 * each call. Row references use a separate fixed layout of eight-byte (content type, entry number)
 * pairs.
 */
#include "mixwidgets/list/clistwidgedrag.h"

#include <cstring>

namespace {

void appendInt(QByteArray& out, qint32 value)
{
    // memcpy keeps the machine's byte order with no swapping.
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

qint32 readInt(const char* at)
{
    // memcpy reads at any offset, which is needed because lengths sit right after buffers of any
    // size.
    qint32 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

CListWidgeDrag::CListWidgeDrag(int contentType, const QList<QByteArray>& buffers, QObject* parent)
    : m_format(formatFor(contentType)), m_buffers(buffers)
{
    if (parent)
        setParent(parent);
    setData(m_format, encode(m_buffers));
}

QString CListWidgeDrag::formatFor(int contentType)
{
    return QStringLiteral("rx8c_type:%1").arg(contentType);
}

QString CListWidgeDrag::format(int i) const
{
    return i == 0 ? m_format : QString();
}

QByteArray CListWidgeDrag::encodedData(const char*) const
{
    return encode(m_buffers);
}

QByteArray CListWidgeDrag::encode(const QList<QByteArray>& buffers)
{
    QByteArray out;
    for (const QByteArray& buffer : buffers) {
        // An empty buffer would encode a length of 0, which decode rejects.
        if (buffer.isEmpty())
            continue;
        appendInt(out, static_cast<qint32>(buffer.size()));
        out.append(buffer);
    }
    return out;
}

bool CListWidgeDrag::decode(const QByteArray& data, QList<QByteArray>& out)
{
    QList<QByteArray> buffers;
    const qsizetype size = data.size();
    qsizetype at = 0;
    while (at < size) {
        if (size - at < qsizetype(sizeof(qint32)))
            return false;
        const qint32 length = readInt(data.constData() + at);
        at += sizeof(qint32);
        // Example: 7 bytes holding length 3 and then 3 bytes end with at equal to 7. A trailing 2
        // bytes would fail at the size check above.
        if (length <= 0 || length > size - at)
            return false;
        buffers.append(data.mid(at, length));
        at += length;
    }
    if (buffers.isEmpty())
        return false;
    // out is touched only after the whole payload has parsed.
    out.append(buffers);
    return true;
}

bool CListWidgeDrag::decodeData(const QMimeData* source, QList<QByteArray>& out, int contentType)
{
    if (!source)
        return false;
    const QString format = formatFor(contentType);
    if (!source->hasFormat(format))
        return false;
    return decode(source->data(format), out);
}

QByteArray CListWidgeDrag::encodeReferences(int contentType, const QList<int>& numbers)
{
    QByteArray out;
    for (int number : numbers) {
        appendInt(out, contentType);
        appendInt(out, number);
    }
    return out;
}

bool CListWidgeDrag::decodeReferences(const QByteArray& references, int contentType, QList<int>& numbers)
{
    // Three rows take 24 bytes. A 20-byte buffer fails.
    constexpr qsizetype kReference = 2 * sizeof(qint32);
    if (references.isEmpty() || references.size() % kReference != 0)
        return false;
    QList<int> decoded;
    for (qsizetype at = 0; at < references.size(); at += kReference) {
        if (readInt(references.constData() + at) != contentType)
            return false;
        decoded << readInt(references.constData() + at + sizeof(qint32));
    }
    numbers = decoded;
    return true;
}
