#pragma once
// The session file (".VTE", "Editor File"): the stream the editor saves its
// whole state in. Big-endian, in this order: the version record (a stream
// variant holding "Version;3.00;Name;RX8CV2 Editor"), the length of the
// console image and the image itself (a whole console file), the selected
// effect unit, the selected channel and the selected GEQ (32-bit each),
// then the host's preference section and the host's own section.
//
// Session files come from outside: the head of the file (everything up to
// the two host sections) is read whole and checked - every length inside
// the file, the console image readable to its end - before anything of it
// is applied.

#include "platform/host/com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QDataStream;

namespace SessionFile {

// The editor's name in the version record and the document framework.
inline constexpr const char* kModuleName = "RX8CV2 Editor";
// The version the editor writes and the newest it reads.
inline constexpr float kVersion = 3.00f;

// Codes of a session load.
inline constexpr HResult kNotThisEditor = -7;   // another module's file, or a record of fewer than four parts
inline constexpr HResult kFormatRefused = -9;   // a version the editor cannot read
inline constexpr HResult kBrokenFile = -6;      // a length or the image does not fit the file

// The version record's text: "Version;3.00;Name;" and the module name.
QString versionText();
// The version record as written: type 3 (string), the byte count (twice
// the characters) and the characters in UTF-16, big-endian.
QByteArray createVersionInfo();
// Whether the text names this editor: at least four parts separated by ";"
// (empty parts dropped), the fourth being the module name.
bool namesThisEditor(const QString& versionText);

// The head of a session: the fields before the host sections.
struct SessionHead {
    QString version;
    QByteArray image;
    std::int32_t effectUnit = 0;
    std::int32_t selectedChannel = 0;
    std::int32_t selectedGEQ = 0;
};

// Reads the version record. kNotThisEditor when the record is no string
// record of a sensible size or does not name this editor; kBrokenFile when
// the stream ends inside it; else 0 with the text.
HResult readVersionRecord(QDataStream& stream, QString* text);

// Reads the rest of the head after the version record: the image length,
// the image (which must be a whole, readable console file) and the three
// selections. kBrokenFile with a message for the user when a length runs
// past the end of the stream or the image is broken; 0 otherwise. Nothing
// is applied.
HResult readHeadAfterVersion(QDataStream& stream, SessionHead* head, QString* why);

} // namespace SessionFile
