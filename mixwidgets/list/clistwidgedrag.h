#pragma once
// CListWidgeDrag: the data of a drag of library-list rows. Its format is
// "rx8c_type:<content type>", so that only lists of the same content type
// take each other's rows. The data is a run of buffers, each a 32-bit length
// in the machine's byte order followed by that many bytes:
//   buffer 0      the row references: per dragged row, in list order, the
//                 content type and the entry number (two 32-bit integers);
//   buffers 1..n  per dragged row, its entry's complete data, or the single
//                 byte 0xFF for a row that holds no data.
// Rows are referred to by entry number, never by address; the references
// are only looked at when the drag comes from the receiving list itself (or
// its partner).

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QString>

class CListWidgeDrag : public QMimeData {
    Q_OBJECT
public:
    // The data buffer of a row without data.
    static constexpr char kEmptySlot = char(0xFF);

    CListWidgeDrag(int contentType, const QList<QByteArray>& buffers, QObject* parent = nullptr);

    // The format text of a content type ("rx8c_type:-1" for -1).
    static QString formatFor(int contentType);

    // The format text for 0, nothing for any other index.
    QString format(int i) const;
    // The drag data, whatever format is asked for.
    QByteArray encodedData(const char* format = nullptr) const;
    const QList<QByteArray>& buffers() const { return m_buffers; }

    // Joins buffers into drag data; empty buffers are left out.
    static QByteArray encode(const QList<QByteArray>& buffers);
    // Splits the data of the content type's format into buffers, appended to
    // out. False, and out unchanged, when the source has no such data or the
    // data is malformed: a length past the end, an empty buffer or bytes
    // left over.
    static bool decodeData(const QMimeData* source, QList<QByteArray>& out, int contentType);
    static bool decode(const QByteArray& data, QList<QByteArray>& out);

    // The references of rows, by content type and entry number.
    static QByteArray encodeReferences(int contentType, const QList<int>& numbers);
    // False when the buffer is not a whole number of references or a
    // reference names another content type.
    static bool decodeReferences(const QByteArray& references, int contentType, QList<int>& numbers);

    // Whether a data buffer stands for an empty slot.
    static bool isEmptySlot(const QByteArray& buffer) { return buffer.size() <= 1 || buffer.at(0) == kEmptySlot; }

private:
    QString m_format;
    QList<QByteArray> m_buffers;
};
