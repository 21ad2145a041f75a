#include "mixcore/library/consolefile.h"

#include "mixcore/library/smtcoder.h"

#include <QIODevice>

#include <algorithm>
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

// The head of the file on the device (of the size given): empty when the
// device does not begin a console file. Reads the head alone.
QByteArray readHead(QIODevice& device, qint64 size)
{
    const QByteArray probe = device.read(std::min<qint64>(size, qint64(kSmtHeadProbe)));
    const unsigned long headLength = SmtHeadLength(probe.constData(), static_cast<unsigned long>(probe.size()));
    if (headLength == 0 || qint64(headLength) > size || !device.seek(0))
        return QByteArray();
    return device.read(qint64(headLength));
}

// Whether a console file's head names only categories the kind takes.
bool ofKind(const QByteArray& head, const ConsoleFileKind& kind)
{
    std::vector<unsigned char> categories;
    if (head.isEmpty() || !SmtHeadCategories(head.constData(), static_cast<unsigned long>(head.size()), &categories))
        return false;
    return std::all_of(categories.begin(), categories.end(), [&kind](unsigned char c) { return kind.takes(c); });
}

} // namespace

bool ConsoleFileKind::takes(unsigned category) const
{
    return std::find(categories.begin(), categories.end(), category) != categories.end();
}

bool readConsoleImage(QIODevice& device, const ConsoleFileKind& kind, qint64 largest, QByteArray* image,
                      QString* error)
{
    image->clear();
    if (!device.isReadable() || !device.seek(0))
        return fail(error, QStringLiteral("The file cannot be read: %1").arg(device.errorString()));
    const qint64 size = device.size();
    if (size == 0)
        return fail(error, QStringLiteral("The file is empty."));
    // The kind before the size: a file of another kind is that, however
    // large it is.
    if (!ofKind(readHead(device, size), kind))
        return fail(error, kind.otherKind);
    if (size > kLargestImage || size > largest)
        return fail(error, QStringLiteral("The file is too large for this kind of console file."));
    if (!device.seek(0))
        return fail(error, QStringLiteral("The file cannot be read: %1").arg(device.errorString()));
    QByteArray bytes = device.read(size);
    if (bytes.size() != size)
        return fail(error, QStringLiteral("The file could not be read: %1").arg(device.errorString()));
    std::string why;
    if (!SmtCheckImage(bytes.constData(), static_cast<unsigned long>(bytes.size()), &why))
        return fail(error, QString::fromStdString(why));
    *image = std::move(bytes);
    return true;
}
