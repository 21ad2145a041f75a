#pragma once
// Reading the host's sections of a session file: a text or byte array is
// read only when its length prefix stays within a limit and within what the
// stream's device still holds, so that a damaged length is refused before
// anything is allocated for it.

#include <QtGlobal>

class QDataStream;

namespace SessionStream {

// Whether the text or byte array at the stream's position may be read: a
// null one, or one of at most maxBytes bytes that ends inside the device. A
// prefix that cannot be looked at is left to the read, which then fails on
// its own.
bool lengthFits(QDataStream& stream, quint32 maxBytes);

} // namespace SessionStream
