#pragma once
// Console files read from a device: the whole image is read and its
// structure checked before a caller takes anything from it. (Console files
// are written by the document framework, through a temporary file that
// replaces the old one only when the whole image is written.)

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// The console files a reader takes: the categories of the records it
// takes, and what it tells the user of a file of another kind.
struct ConsoleFileKind {
    std::vector<unsigned char> categories;
    QString otherKind;

    bool takes(unsigned category) const;
};

// Reads the device whole, from its start, into the image and checks the
// image's structure. Refused, with the image left empty and the message
// saying why: a device that cannot be read, an empty one, one of another
// kind (the kind's message: no console file at all, or one whose head names
// a category the kind does not take; told from the file's head alone, so
// whatever the file's size), a console file that ends inside its head (a
// leaf of a category the kind does not take is of another kind even so),
// one larger than the largest size given (or than any console file can be)
// and a broken image. A whole image read leaves the device's position at
// its end.
bool readConsoleImage(QIODevice& device, const ConsoleFileKind& kind, qint64 largest, QByteArray* image,
                      QString* error);
