#include "mixcore/library/consolefile.h"

#include "mixcore/library/smtcoder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <string>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Offsets in the format are 32 bits wide: no readable image is larger.
constexpr qint64 kLargestImage = 0xFFFFFFFFll;

} // namespace

bool saveConsoleFile(const QString& path, const unsigned char* image, unsigned long length, QString* error)
{
    if (!image || length == 0)
        return fail(error, QStringLiteral("There is no data to save."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("\"%1\" cannot be written: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    if (file.write(reinterpret_cast<const char*>(image), static_cast<qint64>(length)) != static_cast<qint64>(length)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(error, QStringLiteral("\"%1\" could not be written: %2").arg(QFileInfo(path).fileName(), why));
    }
    if (!file.commit())
        return fail(error, QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return true;
}

bool readConsoleFile(const QString& path, QByteArray* image, QString* error)
{
    image->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("\"%1\" cannot be opened: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    if (file.size() > kLargestImage)
        return fail(error, QStringLiteral("\"%1\" is too large for a console file.").arg(QFileInfo(path).fileName()));
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return fail(error, QStringLiteral("\"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    std::string why;
    if (!SmtCheckImage(bytes.constData(), static_cast<unsigned long>(bytes.size()), &why))
        return fail(error, QStringLiteral("\"%1\": %2").arg(QFileInfo(path).fileName(), QString::fromStdString(why)));
    *image = std::move(bytes);
    return true;
}
