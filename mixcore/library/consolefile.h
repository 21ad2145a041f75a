#pragma once
// Console files on disk: written through a temporary file that replaces the
// old one only when the whole image is written, and read whole with the
// structure of the image checked before a caller takes anything from it.

#include <QByteArray>
#include <QString>

// Writes the image to the path. On failure the previous file stays as it
// was and the message says why.
bool saveConsoleFile(const QString& path, const unsigned char* image, unsigned long length, QString* error);

// Reads the whole file into the image and checks its structure. On failure
// the image is left empty and the message says why.
bool readConsoleFile(const QString& path, QByteArray* image, QString* error);
