#pragma once
// The text of the preference file: an INI file with one section,
// [preferences], and one line per preference, "<identifier>=<value>".
// Whole numbers are written as they are, texts in double quotes with
// backslash escapes, so that the type survives a round trip.

#include <QMap>
#include <QString>
#include <QVariant>

namespace PreferenceIniFile {

// Identifiers run from 0 to kMaxId.
inline constexpr int kMaxId = 65535;
// A preference file larger than this is not read.
inline constexpr qint64 kMaxFileSize = 1 << 20;

using Values = QMap<int, QVariant>;

QString format(const Values& values);

// Reads the text; lines that are not understood are skipped and counted in
// skipped (when given).
Values parse(const QString& text, int* skipped = nullptr);

// The stored form of a value: a whole number as int, or qint64 when it does
// not fit (bool as 0 or 1), any
// other convertible value as its text; an invalid variant for a null or
// unconvertible value.
QVariant normalise(const QVariant& value);

} // namespace PreferenceIniFile
