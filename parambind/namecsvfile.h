#pragma once
// Name, patch and title texts as files.

#include "parambind/imemapixtnd.h"

#include <QString>

namespace NameCSVFile {

// What a memory API says about the last name text it refused, when it keeps
// that (a memory API that does not is told apart by a cross cast).
class IRefusalReport {
public:
    virtual ~IRefusalReport();
    virtual QString nameCSVMessage() const = 0;
};

// The largest file read: far above any text a kind holds.
inline constexpr qint64 kMaxFileSize = 1 << 20;

// Writes the text of a kind to the file through a temporary file and a
// rename. When the memory API refuses the text, or the file cannot be
// written, nothing is written, the old file stays, and *error says why.
bool save(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error);

// Reads a file of a kind into the memory. A file that cannot be read, is too
// large or is refused changes nothing; *error says why (naming the line when
// the text is refused). With a limit above 0 the text is first fitted to it
// (fitText).
bool load(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error, qsizetype limit = 0);

// A file's text as a reader of fixed-size texts takes it: without a UTF-8
// byte-order mark, every line end (LF, CR or CR LF) made CR LF, and, when
// longer than limit bytes, cut after the last complete line that fits.
QByteArray fitText(const QByteArray& text, qsizetype limit);

} // namespace NameCSVFile
