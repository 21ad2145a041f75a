#pragma once
// TParamInfo: the copy/paste record of one parameter value, as bound values
// copy and paste themselves and as the undo records of the memory API hold
// them.
//
// Stream form (10 bytes, in the stream's byte order; the owners of the
// streams pin them to QDataStream::Qt_3_3, big-endian): channel, element and
// parameter as signed 16-bit integers, then the value as a signed 32-bit
// integer. Records follow one another without header, count or separator.

#include <QtGlobal>

class QDataStream;
class TMemProxy;

struct TParamInfo {
    qint16 element = 0;
    qint16 channel = 0;
    qint16 parameter = 0;
    qint32 value = 0;

    // The size of one record in a stream.
    static constexpr int kStreamSize = 10;

    friend bool operator==(const TParamInfo&, const TParamInfo&) = default;
};

// Reads records.
class TParamInfoReader : public TParamInfo {
public:
    // Reads one record at once when a stream is given.
    explicit TParamInfoReader(QDataStream* stream = nullptr);
    // Reads one record: channel, element, parameter, value. Answers whether
    // the whole record was read; a stream that ran out (or was already in
    // error) leaves the record invalid and the stream's status as it is.
    bool read(QDataStream& stream);
    // The last read brought a whole record.
    bool isValid() const { return m_valid; }

private:
    bool m_valid = false;
};

// Writes records.
class TParamInfoWriter : public TParamInfo {
public:
    // Element and channel of the bound value's own address; the parameter
    // given, or the value's own when the argument is below 0; the number as
    // the value. Writes the record at once when a stream is given.
    TParamInfoWriter(TMemProxy& value, int number, QDataStream* stream, short parameter);
    // A copy of the record; written at once when a stream is given.
    TParamInfoWriter(const TParamInfo& record, QDataStream* stream);
    // Writes one record: channel, element, parameter, value. Answers whether
    // the stream took it.
    bool write(QDataStream& stream) const;
};
