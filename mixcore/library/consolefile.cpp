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

// What the head of the file on the device (of the size given) tells of
// its kind. Reads the head alone.
enum class Head { OtherKind, Cut, OfKind };

Head readHead(QIODevice& device, qint64 size, const ConsoleFileKind& kind)
{
    const QByteArray probe = device.read(std::min<qint64>(size, qint64(kSmtHeadProbe)));
    const auto probeLength = static_cast<unsigned long>(probe.size());
    unsigned char rootCategory = 0;
    bool container = false;
    if (!SmtHeadRoot(probe.constData(), probeLength, &rootCategory, &container))
        return Head::OtherKind;
    // A leaf's own category is its kind, even when the rest of its head is
    // missing; a container's kind is in its entry table.
    if (!container && !kind.takes(rootCategory))
        return Head::OtherKind;
    const unsigned long headLength = SmtHeadLength(probe.constData(), probeLength);
    if (headLength == 0 || qint64(headLength) > size || !device.seek(0))
        return Head::Cut;
    const QByteArray head = device.read(qint64(headLength));
    std::vector<unsigned char> categories;
    if (qint64(head.size()) != qint64(headLength)
        || !SmtHeadCategories(head.constData(), static_cast<unsigned long>(head.size()), &categories))
        return Head::Cut;
    const bool taken =
        std::all_of(categories.begin(), categories.end(), [&kind](unsigned char c) { return kind.takes(c); });
    return taken ? Head::OfKind : Head::OtherKind;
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
    switch (readHead(device, size, kind)) {
    case Head::OtherKind:
        return fail(error, kind.otherKind);
    case Head::Cut:
        return fail(error, QStringLiteral("The console file is damaged or cut short."));
    case Head::OfKind:
        break;
    }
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
