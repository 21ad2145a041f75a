/*
 * Peeks at the four-byte length prefix of a QString or QByteArray without consuming it, reading
 * the prefix in the stream's byte order.
 */
#include "host/sessionstream.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

bool SessionStream::lengthFits(QDataStream& stream, quint32 maxBytes)
{
    QIODevice* device = stream.device();
    if (!device || stream.status() != QDataStream::Ok)
        return true;
    uchar prefix[4];
    if (device->peek(reinterpret_cast<char*>(prefix), sizeof prefix) != qint64(sizeof prefix))
        return true;
    const quint32 length = stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(prefix)
                                                                         : qFromLittleEndian<quint32>(prefix);
    // All ones is how QDataStream marks a null string or array, which needs no allocation.
    if (length == 0xFFFFFFFFu)
        return true; // null
    if (length > maxBytes)
        return false;
    // A sequential device cannot tell how much is still to come, so only the limit applies there.
    return device->isSequential() || device->bytesAvailable() - qint64(sizeof prefix) >= qint64(length);
}
