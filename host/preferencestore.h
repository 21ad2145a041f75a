#pragma once
// The host's preference store: values by integer identifier, kept in an INI
// file in the user's configuration folder and in a section of each session
// file. Safe to use from any thread.

#include "host/preferenceinifile.h"
#include "platform/host/hostinterfaces.h"
#include "platform/host/sessionsectioncheck.h"

#include <QMutex>
#include <QString>

class PreferenceStore : public IPrefsQuery, public IPrefsWriteFailure, public ISessionSectionCheck {
public:
    // Preferences that name ports and folders of this machine: kept in the
    // file but not carried by session files.
    static constexpr int kInputPortUuid = 8;
    static constexpr int kOutputPortUuid = 9;
    static constexpr int kConsoleFileFolder = 1025;
    static bool isMachineLocal(int id);
    // Switches, answered as booleans: the patch-change confirmations (5 and
    // 13). Stored as 0 or 1; unset reads false.
    static bool isBoolean(int id);

    // The file that the store reads and writes; nothing is read yet. When
    // defaultsPath is given, a missing file makes the store start from the
    // user's default preferences saved there (PQ_saveDefaults).
    explicit PreferenceStore(const QString& filePath = defaultFilePath(), const QString& defaultsPath = {});

    // $XDG_CONFIG_HOME/rx8c-editor/preferences.ini (the program's
    // configuration folder).
    static QString defaultFilePath();
    QString filePath() const { return m_path; }

    // Reads the file. A missing file gives the saved defaults, or an empty
    // store without them; unusable defaults are left out. False, with the
    // reason, when the file cannot be read or is too large; the values then
    // stay as they were.
    bool load(QString* error = nullptr);
    // Writes the file whole through a temporary file and a rename; the old
    // file stays as it was when the disk takes less than all of it.
    bool save(QString* error = nullptr);

    // A value that the host offers of itself (Fast Sync's compressor):
    // answered by PQ_value in place of a stored one, never written to the
    // file, a session or the defaults.
    void setHostOffer(int id, const QVariant& value);

    // IPrefsQuery
    // A switch (isBoolean) gives a boolean. Any other unset identifier gives
    // an invalid variant: 0 as a number, false as a truth value and an empty
    // text.
    QVariant PQ_value(int id) const override;
    // Stores a value (an invalid variant removes it) and, outside a batch,
    // writes the file. 0x80000003 for an identifier outside 0..65535 or a
    // value that is neither a number nor a text; 0x80000008 when the value
    // is kept but the file could not be written.
    HResult PQ_setValue(int id, const QVariant& value) override;
    // 8 and 9 hold the input and output port identifiers as text.
    QUuid PQ_portUuid(int direction) const override;
    // Batches do not nest: beginning a second one answers 0x80000008. Ending
    // one writes the file when something changed.
    HResult PQ_batch(bool begin) override;
    // The session section: a version word, a count and the entries.
    HResult PQ_save(QDataStream& stream, int flag) override;
    // Reads a section written by PQ_save. Every entry is checked before any
    // is used; a bad or truncated section changes nothing and answers
    // 0x80000008. A good one replaces every preference that sessions carry.
    HResult PQ_load(QDataStream& stream, int flag) override;
    // Writes every stored value as the settings' file, whole (groups
    // "numbers" and "texts", identifier = value; the file holds nothing
    // else), then has the settings read it; 0 when the file was written. A
    // failure leaves the old file as it was. Changes the settings hold
    // unsynced are the caller's: they reach the file at its next sync.
    HResult PQ_saveDefaults(QSettings& settings) override;
    // IPrefsWriteFailure: the preference file and the defaults each until
    // they are written again.
    QString PQ_writeFailure() const override;
    bool checkSessionSection(QDataStream& stream, int flag) override;

private:
    // Reads a section into values; false for a bad or truncated one.
    static bool readSection(QDataStream& stream, PreferenceIniFile::Values* values);
    // The values saved by PQ_saveDefaults at path; empty when there are none
    // or the file is not a settings file of a sensible size.
    static PreferenceIniFile::Values readDefaults(const QString& path);
    // Writes the file; called without m_lock.
    HResult persist();

    mutable QMutex m_lock; // values and batch state
    QMutex m_fileLock;     // one writer of the file at a time
    QString m_path;
    QString m_defaultsPath;
    PreferenceIniFile::Values m_offers;
    PreferenceIniFile::Values m_values;
    bool m_batch = false;
    bool m_dirty = false;
    // Why the last write of each file failed; empty once it was written.
    QString m_fileFailure;
    QString m_defaultsFailure;
};
