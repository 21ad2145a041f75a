#pragma once
// Name, patch and title texts as files.

#include "parambind/imemapixtnd.h"

#include <QString>

namespace NameCSVFile {

// The largest file read: far above any text a kind holds.
inline constexpr qint64 kMaxFileSize = 1 << 20;

// Writes the text of a kind to the file through a temporary file and a
// rename. When the memory API refuses the text, or the file cannot be
// written, nothing is written, the old file stays, and *error says why.
bool save(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error);

// Reads a file of a kind into the memory. A file that cannot be read, is too
// large or is refused changes nothing; *error says why (naming the line when
// the text is refused).
bool load(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error);

} // namespace NameCSVFile
