/*
 * Moves parameter records between a QDataStream and TParamInfo fields: the reader decodes one
 * record and flags it whole or not, and the writers fill the fields and can emit them at once.
 */
#include "parambind/tparaminfo.h"

#include "parambind/tmemproxy.h"

#include <QDataStream>

TParamInfoReader::TParamInfoReader(QDataStream* stream)
{
    if (stream)
        read(*stream);
}

bool TParamInfoReader::read(QDataStream& stream)
{
    // Cleared before any check, so a failed read never leaves an earlier success showing as valid.
    m_valid = false;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Read into locals first, so a record cut short leaves the previous fields untouched.
    qint16 channelField = 0;
    qint16 elementField = 0;
    qint16 parameterField = 0;
    qint32 valueField = 0;
    stream >> channelField >> elementField >> parameterField >> valueField;
    if (stream.status() != QDataStream::Ok)
        return false;
    channel = channelField;
    element = elementField;
    parameter = parameterField;
    value = valueField;
    m_valid = true;
    return true;
}

TParamInfoWriter::TParamInfoWriter(TMemProxy& proxy, int number, QDataStream* stream, short parameterArg)
{
    element = proxy.element;
    channel = proxy.channel;
    // Example: an argument of -1 takes the proxy's own parameter, while 0 and above replace it.
    parameter = parameterArg < 0 ? proxy.parameter : parameterArg;
    value = number;
    if (stream)
        write(*stream);
}

TParamInfoWriter::TParamInfoWriter(const TParamInfo& record, QDataStream* stream)
    : TParamInfo(record)
{
    if (stream)
        write(*stream);
}

bool TParamInfoWriter::write(QDataStream& stream) const
{
    // Channel comes before element here as in read, unlike the struct's member order.
    stream << channel << element << parameter << value;
    return stream.status() == QDataStream::Ok;
}
