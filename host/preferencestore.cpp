/*
 * Holds the preference values in memory behind a mutex and mirrors them into the preference file,
 * a defaults file and session streams. Values come from the file or, when it is absent, from a
 * defaults INI. Each change through PQ_setValue or PQ_load is written at once, unless a batch is
 * open; then it only marks the store dirty until the batch ends. Host offers shadow stored values
 * on read but are never written. Port identities, port names and the console-file folder are kept
 * out of session streams in both directions. A second mutex serialises file writes, and failures
 * are kept as text for PQ_writeFailure.
 */
#include "host/preferencestore.h"

#include "host/defaultsinifile.h"
#include "host/sessionstream.h"
#include "platform/deskutil/filewrite.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {
// Written at the head of each session section; readSection rejects any other version.
constexpr quint32 kSectionVersion = 1;
// A section never holds more entries than there are identifiers.
constexpr quint32 kMaxSectionEntries = quint32(PreferenceIniFile::kMaxId) + 1;
// Longest text accepted, in characters, from the defaults file and from sessions.
constexpr qsizetype kMaxSectionText = 65536;

// The tag byte before each session entry's payload.
enum EntryKind : quint8 { kNumber = 1, kText = 2 };

QString configFolder()
{
    // XDG_CONFIG_HOME is used only when it is an absolute path; otherwise the folder goes under
    // Qt's generic config location.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir(xdg).filePath(QStringLiteral("rx8c-editor"));
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(generic).filePath(QStringLiteral("rx8c-editor"));
}
} // namespace

// Machine-local preferences describe this computer, so PQ_save leaves them out and PQ_load keeps
// the current ones.
bool PreferenceStore::isMachineLocal(int id)
{
    return id == kInputPortUuid || id == kOutputPortUuid || id == Pref::InputPortName
           || id == Pref::OutputPortName || id == kConsoleFileFolder;
}

PreferenceStore::PreferenceStore(const QString& filePath, const QString& defaultsPath)
    : m_path(filePath)
    , m_defaultsPath(defaultsPath)
{
}

// Offers are normalised like stored values; a value that normalises to invalid removes the offer.
void PreferenceStore::setHostOffer(int id, const QVariant& value)
{
    QMutexLocker guard(&m_lock);
    const QVariant stored = PreferenceIniFile::normalise(value);
    if (stored.isValid())
        m_offers.insert(id, stored);
    else
        m_offers.remove(id);
}

PreferenceIniFile::Values PreferenceStore::readDefaults(const QString& path)
{
    PreferenceIniFile::Values values;
    const QFileInfo info(path);
    // An empty path, a non-file or a file over the size limit gives an empty map and no error.
    if (path.isEmpty() || !info.isFile() || info.size() > PreferenceIniFile::kMaxFileSize)
        return values;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return values;
    // Accepts a key only when it is a whole number within the identifier range.
    const auto identifier = [](const QString& key, int* id) {
        bool ok = false;
        *id = key.toInt(&ok);
        return ok && *id >= 0 && *id <= PreferenceIniFile::kMaxId;
    };
    int id = 0;
    settings.beginGroup(QStringLiteral("numbers"));
    for (const QString& key : settings.childKeys()) {
        const QVariant value = settings.value(key);
        bool ok = false;
        // Only values read as text are parsed as numbers; any other value leaves ok false and the
        // entry is skipped.
        const qlonglong number = value.typeId() == QMetaType::QString ? value.toString().toLongLong(&ok) : 0;
        if (identifier(key, &id) && ok)
            values.insert(id, PreferenceIniFile::normalise(number));
    }
    settings.endGroup();
    settings.beginGroup(QStringLiteral("texts"));
    for (const QString& key : settings.childKeys()) {
        const QVariant value = settings.value(key);
        // Texts over the length limit are skipped, not cut short.
        if (identifier(key, &id) && value.typeId() == QMetaType::QString && value.toString().size() <= kMaxSectionText)
            values.insert(id, value.toString());
    }
    settings.endGroup();
    return values;
}

QString PreferenceStore::defaultFilePath()
{
    return QDir(configFolder()).filePath(QStringLiteral("preferences.ini"));
}

bool PreferenceStore::load(QString* error)
{
    QFile file(m_path);
    // Without a file the defaults are used and the store is not dirty, so nothing is written until
    // something changes.
    if (!file.exists()) {
        const PreferenceIniFile::Values defaults = readDefaults(m_defaultsPath);
        QMutexLocker guard(&m_lock);
        m_values = defaults;
        m_dirty = false;
        return true;
    }
    if (file.size() > PreferenceIniFile::kMaxFileSize) {
        if (error)
            *error = QStringLiteral("%1 is too large to be a preference file").arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
        return false;
    }
    // Reading one byte beyond the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(PreferenceIniFile::kMaxFileSize + 1);
    if (bytes.size() > PreferenceIniFile::kMaxFileSize) {
        if (error)
            *error = QStringLiteral("%1 is too large to be a preference file").arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    // The count of skipped lines is not asked for; unreadable lines are simply dropped.
    const PreferenceIniFile::Values values = PreferenceIniFile::parse(QString::fromUtf8(bytes));
    QMutexLocker guard(&m_lock);
    m_values = values;
    m_dirty = false;
    return true;
}

bool PreferenceStore::save(QString* error)
{
    // One writer at a time, and each writes the newest values.
    QMutexLocker fileGuard(&m_fileLock);
    // The text is built under the value lock, and that lock is released before the disk is
    // touched.
    QString text;
    {
        QMutexLocker guard(&m_lock);
        text = PreferenceIniFile::format(m_values);
    }
    // A folder that cannot be made is named by the write's own failure.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString why;
    // On failure, why holds the writer's reason, which is then wrapped with the file path.
    if (!NS_Utilities::writeFileWhole(m_path, text.toUtf8(), &why))
        why = QStringLiteral("The preferences could not be saved to \"%1\": %2.")
                  .arg(QDir::toNativeSeparators(m_path), why);
    {
        QMutexLocker guard(&m_lock);
        // A success stores an empty text, which clears an earlier failure.
        m_fileFailure = why;
    }
    if (error && !why.isEmpty())
        *error = why;
    return why.isEmpty();
}

HResult PreferenceStore::persist()
{
    const bool written = save();
    QMutexLocker guard(&m_lock);
    // The store stays dirty when the write fails, so the next batch end tries again.
    m_dirty = !written;
    return written ? kOk : kFailure;
}

bool PreferenceStore::isBoolean(int id)
{
    // These two identifiers are always read back as bool, whatever number is stored.
    return id == Pref::ConfirmPatchChange || id == Pref::ConfirmPatchTakeover;
}

QVariant PreferenceStore::PQ_value(int id) const
{
    QMutexLocker guard(&m_lock);
    // A host offer takes precedence over the stored value for the same identifier.
    const QVariant value = m_offers.contains(id) ? m_offers.value(id) : m_values.value(id);
    if (isBoolean(id))
        return QVariant(value.toBool());
    return value;
}

HResult PreferenceStore::PQ_setValue(int id, const QVariant& value)
{
    // Identifiers outside 0 to kMaxId are refused, so they never reach the file.
    if (id < 0 || id > PreferenceIniFile::kMaxId)
        return kInvalidArg;
    const QVariant stored = PreferenceIniFile::normalise(value);
    // A null or invalid value means removal; a real value that cannot be normalised is refused.
    if (!stored.isValid() && value.isValid() && !value.isNull())
        return kInvalidArg;
    {
        QMutexLocker guard(&m_lock);
        const bool had = m_values.contains(id);
        if (stored.isValid()) {
            // An unchanged value returns before any write.
            if (had && m_values.value(id) == stored)
                return kOk;
            m_values.insert(id, stored);
        } else {
            if (!had)
                return kOk;
            m_values.remove(id);
        }
        // Inside a batch the change is only marked; PQ_batch(false) writes it.
        if (m_batch) {
            m_dirty = true;
            return kOk;
        }
    }
    return persist();
}

QUuid PreferenceStore::PQ_portUuid(int direction) const
{
    int id = -1;
    // Direction 0 is the input port and 1 the output port; any other direction gives a null
    // identifier.
    if (direction == 0)
        id = kInputPortUuid;
    else if (direction == 1)
        id = kOutputPortUuid;
    else
        return {};
    QMutexLocker guard(&m_lock);
    const QVariant v = m_values.value(id);
    // A stored value that is not text gives a null identifier, as does text that QUuid cannot
    // parse.
    if (v.typeId() != QMetaType::QString)
        return {};
    return QUuid::fromString(v.toString());
}

HResult PreferenceStore::PQ_batch(bool begin)
{
    {
        QMutexLocker guard(&m_lock);
        if (begin) {
            // Batches do not nest: a second begin fails and leaves the open batch as it is.
            if (m_batch)
                return kFailure;
            m_batch = true;
            return kOk;
        }
        if (!m_batch)
            return kFailure;
        m_batch = false;
        // A batch that changed nothing ends without a write.
        if (!m_dirty)
            return kOk;
    }
    return persist();
}

HResult PreferenceStore::PQ_save(QDataStream& stream, int /*flag*/)
{
    PreferenceIniFile::Values values;
    {
        QMutexLocker guard(&m_lock);
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            if (!isMachineLocal(it.key()))
                values.insert(it.key(), it.value());
    }
    // The layout is version, count, then for each entry its identifier, kind and payload. For {5:
    // 1, 9: "x"} this gives 1, 2, 5, kNumber, 1, 9, kText, "x".
    stream << kSectionVersion << quint32(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        stream << quint32(it.key());
        const QVariant& v = it.value();
        // Any value that is not text is written as a qint64 number.
        if (v.typeId() == QMetaType::QString)
            stream << quint8(kText) << v.toString();
        else
            stream << quint8(kNumber) << qint64(v.toLongLong());
    }
    return stream.status() == QDataStream::Ok ? kOk : kFailure;
}

bool PreferenceStore::readSection(QDataStream& stream, PreferenceIniFile::Values* values)
{
    quint32 version = 0;
    quint32 count = 0;
    stream >> version >> count;
    // The count is bounded before the loop, so a damaged count cannot drive a huge read.
    if (stream.status() != QDataStream::Ok || version != kSectionVersion || count > kMaxSectionEntries)
        return false;
    PreferenceIniFile::Values& loaded = *values;
    for (quint32 i = 0; i < count; ++i) {
        quint32 id = 0;
        quint8 kind = 0;
        stream >> id >> kind;
        if (stream.status() != QDataStream::Ok || id > quint32(PreferenceIniFile::kMaxId))
            return false;
        if (kind == kNumber) {
            qint64 number = 0;
            stream >> number;
            loaded.insert(int(id), PreferenceIniFile::normalise(QVariant(number)));
        } else if (kind == kText) {
            QString text;
            // The bound passed is twice the character limit, because QDataStream stores a QString
            // as 16-bit units.
            if (!SessionStream::lengthFits(stream, 2 * kMaxSectionText))
                return false;
            stream >> text;
            if (text.size() > kMaxSectionText)
                return false;
            // A null text becomes an empty one, matching normalise().
            loaded.insert(int(id), QVariant(text.isNull() ? QString(QLatin1String("")) : text));
        } else {
            return false;
        }
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    return true;
}

// Reads the section into a throwaway map only to check it; the stream still moves past the
// section.
bool PreferenceStore::checkSessionSection(QDataStream& stream, int)
{
    PreferenceIniFile::Values ignored;
    return readSection(stream, &ignored);
}

HResult PreferenceStore::PQ_load(QDataStream& stream, int /*flag*/)
{
    PreferenceIniFile::Values loaded;
    if (!readSection(stream, &loaded))
        return kFailure;
    {
        QMutexLocker guard(&m_lock);
        PreferenceIniFile::Values values;
        // The result takes machine-local entries from the current values and all others from the
        // loaded section, so stored preferences missing from the section are dropped.
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            if (isMachineLocal(it.key()))
                values.insert(it.key(), it.value());
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            if (!isMachineLocal(it.key()))
                values.insert(it.key(), it.value());
        // A section that changes nothing causes no write.
        if (values == m_values)
            return kOk;
        m_values = values;
        if (m_batch) {
            m_dirty = true;
            return kOk;
        }
    }
    // The loaded values are in use now, even when the file cannot be written.
    persist();
    // Reports success even if persist() failed; that failure is still recorded for
    // PQ_writeFailure.
    return kOk;
}

HResult PreferenceStore::PQ_saveDefaults(QSettings& settings)
{
    PreferenceIniFile::Values values;
    {
        QMutexLocker guard(&m_lock);
        values = m_values;
    }
    // Written whole by the store, not by the settings' own sync, which takes
    // a file cut at its last bytes for written.
    const QString path = settings.fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    const bool written = NS_Utilities::writeFileWhole(path, DefaultsIniFile::format(values).toUtf8(), &why);
    {
        QMutexLocker guard(&m_lock);
        // Either records the failure text or clears an earlier one.
        m_defaultsFailure = written ? QString()
                                    : QStringLiteral("The default preferences could not be saved to \"%1\": %2.")
                                          .arg(QDir::toNativeSeparators(path), why);
    }
    if (!written)
        return kFailure;
    // The settings read what they stand for again.
    settings.sync();
    // The result of the settings' own re-read decides the outcome after a successful write.
    return settings.status() == QSettings::NoError ? kOk : kFailure;
}

QString PreferenceStore::PQ_writeFailure() const
{
    QMutexLocker guard(&m_lock);
    QStringList failures;
    // Both failure texts are joined by line breaks; the result is empty when neither write failed.
    for (const QString& failure : {m_fileFailure, m_defaultsFailure})
        if (!failure.isEmpty())
            failures << failure;
    return failures.join(QLatin1Char('\n'));
}
