#pragma once
// Writing a file whole or not at all. The bytes go to a new file in the
// target's folder that nobody else can see: one without a name where the
// file system offers that, else one under a hidden name of its own, made
// with no more permissions than the old file has. Every write is checked to
// its last byte (a short write is taken up again until the system refuses
// with a reason), the new file is flushed to the disk and closed with its
// answer checked, and only then renamed over the target. Whatever fails,
// the target is left as it was (or absent) and the new file removed; a save
// cut short (the process killed) leaves at most the one hidden name, which
// the next save of that file removes. The new file is locked from before it
// has the hidden name until it is renamed: another save of the same file
// meanwhile (another editor's) that finds the name taken by a locked file
// fails and removes nothing, and only a file no save holds is taken for one
// left by a save cut short. Saves of other files of the folder go on as
// ever.
//
// Every file the editor writes goes through here: a buffered writer that
// commits at its close loses the error of its last bytes, and a file cut
// there would be taken for saved.

#include <QByteArray>
#include <QString>

namespace NS_Utilities {

// Writes bytes as the whole content of the file at path (a link is followed
// to the file it names, which keeps its place and its permissions); any name
// the folder's file system takes can be written. True when every byte is on
// the disk under that name. Otherwise false, with why (when given) set to
// the system's reason in words ("No space left on device", "Permission
// denied", or that another save of the file is under way); an existing file
// that the user may not write is refused so, as it would be written in
// place.
bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* why = nullptr);

} // namespace NS_Utilities
