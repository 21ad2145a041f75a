/*
 * Writes the version record of a session file and reads back the head that follows it. A reader
 * calls readVersionRecord and then readHeadAfterVersion on the same stream, and the second picks
 * up right where the record ended. On a seekable device, both readers check each length against
 * the bytes left before reading. A short file or a length past its end therefore gives kBrokenFile
 * instead of a partial read. Out-parameters are written only after every read has succeeded.
 */
#include "mixcore/link/sessionfile.h"

#include "mixcore/library/smtcoder.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>

#include <string>

namespace SessionFile {

namespace {

// The variant type code of a string in the stream's oldest encoding.
constexpr std::uint32_t kStringType = 3;
// A version record longer than this is no version record.
constexpr std::uint32_t kMaxVersionBytes = 1024;

// Bytes left in the stream's device; -1 when the device cannot tell (a
// sequential device).
qint64 bytesLeft(QDataStream& stream)
{
    QIODevice* device = stream.device();
    // With no device, or a sequential one, callers skip their size checks and rely on the stream
    // status alone.
    if (!device || device->isSequential())
        return -1;
    return device->bytesAvailable();
}

} // namespace

QString versionText()
{
    // With kModuleName "RX8CV2 Editor" this gives "Version;3.00;Name;RX8CV2 Editor", 31
    // characters.
    return QStringLiteral("Version;3.00;Name;") + QLatin1String(kModuleName);
}

QByteArray createVersionInfo()
{
    const QString text = versionText();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    // Each QChar is written as one 16-bit unit, so the count is twice the length: 31 characters
    // give 62, and the whole record is 4 + 4 + 62 = 70 bytes.
    out << kStringType << std::uint32_t(text.size() * 2);
    for (const QChar c : text)
        out << std::uint16_t(c.unicode());
    return bytes;
}

bool namesThisEditor(const QString& text)
{
    // Dropping empty parts keeps the module name at index 3 even with doubled separators:
    // "Version;;3.00;Name;X" still yields X there.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return parts.size() >= 4 && parts[3] == QLatin1String(kModuleName);
}

HResult readVersionRecord(QDataStream& stream, QString* text)
{
    std::uint32_t type = 0;
    std::uint32_t bytes = 0;
    stream >> type >> bytes;
    // A non-Ok status here means fewer than the 8 header bytes were left.
    if (stream.status() != QDataStream::Ok)
        return kBrokenFile;
    // An odd count cannot be whole UTF-16 units, and the cap keeps reserve() small; such a record
    // is treated as foreign, not broken.
    if (type != kStringType || bytes % 2 != 0 || bytes > kMaxVersionBytes)
        return kNotThisEditor;
    const qint64 left = bytesLeft(stream);
    // Checked before reserving and reading, so a large count in a short file fails at once.
    if (left >= 0 && left < qint64(bytes))
        return kBrokenFile;
    QString read;
    read.reserve(int(bytes / 2));
    for (std::uint32_t i = 0; i < bytes / 2; ++i) {
        std::uint16_t c = 0;
        stream >> c;
        read.append(QChar(c));
    }
    if (stream.status() != QDataStream::Ok)
        return kBrokenFile;
    if (text)
        *text = read;
    // The text is handed back even when it names another editor, so the caller can show it.
    return namesThisEditor(read) ? kOk : kNotThisEditor;
}

HResult readHeadAfterVersion(QDataStream& stream, SessionHead* head, QString* why)
{
    // Every failure below goes through this lambda, which sets the optional message and gives
    // kBrokenFile.
    const auto broken = [why](const QString& text) {
        if (why)
            *why = text;
        return kBrokenFile;
    };
    std::uint32_t length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok)
        return broken(QStringLiteral("The file ends before its console data."));
    // The image and the three selections must lie inside the file.
    const qint64 left = bytesLeft(stream);
    // The 12 bytes are the three 32-bit selections after the image; a length of 1000 needs 1012
    // bytes left. The qint64 addition cannot overflow for any 32-bit length.
    if (left >= 0 && qint64(length) + 12 > left)
        return broken(QStringLiteral("The console data of the file run past its end."));
    QByteArray image(qsizetype(length), Qt::Uninitialized);
    // A short read on a sequential device is caught here, since the size check above was skipped
    // for it.
    if (length > 0 && stream.readRawData(image.data(), int(length)) != int(length))
        return broken(QStringLiteral("The console data of the file run past its end."));
    // An empty image carries nothing to load.
    std::string smtWhy;
    // The checker's own reason is appended to the message shown to the user.
    if (length > 0 && !SmtCheckImage(image.constData(), static_cast<unsigned long>(image.size()), &smtWhy))
        return broken(QStringLiteral("The console data of the file are damaged: %1").arg(QString::fromStdString(smtWhy)));
    std::int32_t unit = 0, channel = 0, geq = 0;
    stream >> unit >> channel >> geq;
    if (stream.status() != QDataStream::Ok)
        return broken(QStringLiteral("The file ends before its key selections."));
    // The head's version field is not set here; only the image and the selections are.
    if (head) {
        head->image = image;
        head->effectUnit = unit;
        head->selectedChannel = channel;
        head->selectedGEQ = geq;
    }
    return kOk;
}

} // namespace SessionFile
