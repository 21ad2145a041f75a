#pragma once
// Console files read from a device: the whole image is read and its
// structure checked before a caller takes anything from it. (Console files
// are written by the document framework, through a temporary file that
// replaces the old one only when the whole image is written.)

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads the device whole, from its start, into the image and checks the
// image's structure. Refused, with the image left empty and the message
// saying why: a device that cannot be read, one larger than the largest
// size given (or than any console file can be), an empty one and a broken
// image. The device's position is left at its end.
bool readConsoleImage(QIODevice& device, qint64 largest, QByteArray* image, QString* error);
