#pragma once
// The text of the user's default preferences: a settings file in the
// toolkit's INI form (QSettings::IniFormat reads it), with the group
// "numbers" (identifier = whole number, read back as its text) and the group
// "texts" (identifier = text, quoted and escaped so that every text, a list
// separator, a leading "@" or a control character in it too, reads back as
// that one text).

#include "host/preferenceinifile.h"

#include <QString>

namespace DefaultsIniFile {

QString format(const PreferenceIniFile::Values& values);

} // namespace DefaultsIniFile
