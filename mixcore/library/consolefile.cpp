#include "mixcore/library/consolefile.h"

#include "mixcore/library/smtcoder.h"

#include <QIODevice>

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

bool readConsoleImage(QIODevice& device, qint64 largest, QByteArray* image, QString* error)
{
    image->clear();
    if (!device.isReadable() || !device.seek(0))
        return fail(error, QStringLiteral("The file cannot be read: %1").arg(device.errorString()));
    const qint64 size = device.size();
    if (size > kLargestImage || size > largest)
        return fail(error, QStringLiteral("The file is too large for this kind of console file."));
    if (size == 0)
        return fail(error, QStringLiteral("The file is empty."));
    QByteArray bytes = device.read(size);
    if (bytes.size() != size)
        return fail(error, QStringLiteral("The file could not be read: %1").arg(device.errorString()));
    std::string why;
    if (!SmtCheckImage(bytes.constData(), static_cast<unsigned long>(bytes.size()), &why))
        return fail(error, QString::fromStdString(why));
    *image = std::move(bytes);
    return true;
}
