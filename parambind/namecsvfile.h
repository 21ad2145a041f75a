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

// Reads a file of a kind into the memory: the whole file, every line of it,
// whatever its names' lengths or its line ends. A file that cannot be read,
// is larger than kMaxFileSize or is refused changes nothing; *error says why
// (naming the line when the text is refused).
bool load(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error);

} // namespace NameCSVFile
