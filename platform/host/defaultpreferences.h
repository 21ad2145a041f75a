#pragma once
// Where the user's default preferences live: the settings of the product
// "rx8c2" under our own organisation domain, in the user's configuration
// folder, as an INI file. System Setup's "Set Default" saves the host's
// store there; a host without a preference file starts from it.
//
// The path is worked out on each call (the toolkit's own settings paths are
// fixed once per process), so that a changed XDG_CONFIG_HOME is followed.

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace DefaultPreferences {

// Ours, under a reserved top-level domain so that it can be nobody else's.
inline constexpr const char* kDomain = "rx8c-editor.invalid";
inline constexpr const char* kProduct = "rx8c2";

// $XDG_CONFIG_HOME/<domain>/rx8c2.conf, the user-scope INI file of the
// product, read through a QSettings object over it (IniFormat). The host's
// store writes it whole, through a temporary file and a rename.
inline QString filePath()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(QDir(folder).filePath(QLatin1String(kDomain))).filePath(QLatin1String(kProduct) + QLatin1String(".conf"));
}

} // namespace DefaultPreferences
