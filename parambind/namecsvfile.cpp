/*
 * Moves the name text of one kind between the memory API and a file. save sizes a buffer from the
 * API's size queries, has the API write the text into it and writes the bytes to the path; load
 * reads a file of bounded size and hands its bytes to the API. When the API refuses a text, a
 * memory API that also implements IRefusalReport is asked why. Both answer false on any failure
 * and put the reason into the optional error text.
 */
#include "parambind/namecsvfile.h"

#include "platform/deskutil/filewrite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace NameCSVFile {

IRefusalReport::~IRefusalReport() = default;

namespace {

// The size query of this kind gives the largest of all kinds.
constexpr unsigned short kNameCSVLargestKind = 21;

// Fills *error only when the caller passed one, and always answers false, so that a caller can
// return it directly.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool save(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The writer asks for a buffer of the kind's fixed size, which the size
    // query of a title kind undercuts; the largest kind's size fits them all.
    unsigned int size = 0;
    unsigned int largest = 0;
    // A size of 0 for the kind counts as failure, just as a failed query does.
    if (api.MAPI_getCSVFileSize(kind, &size) != kOk || size == 0
        || api.MAPI_getCSVFileSize(kNameCSVLargestKind, &largest) != kOk)
        return fail(error, QStringLiteral("Document \"%1\" not saved: no names of this kind.").arg(shown));
    // For example, a kind that reports 300 bytes while the largest kind reports 4000 gets a
    // 4000-byte buffer, filled with zeros.
    size = std::max(size, largest);
    QByteArray text(static_cast<qsizetype>(size), '\0');
    // The length goes in as the buffer's capacity and comes back as the number of bytes written; a
    // length above the capacity is treated as failure.
    unsigned int length = size;
    if (api.MAPI_writeNameCSV(kind, reinterpret_cast<unsigned char*>(text.data()), &length) != kOk || length > size)
        return fail(error, QStringLiteral("Document \"%1\" not saved: the names could not be read.").arg(shown));
    text.truncate(static_cast<qsizetype>(length));

    QString why;
    if (!NS_Utilities::writeFileWhole(path, text, &why))
        return fail(error, QStringLiteral("Document \"%1\" not saved: %2.").arg(shown, why));
    return true;
}

bool load(IMemAPIxtnd& api, unsigned short kind, const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Document \"%1\" not read: %2").arg(shown, file.errorString()));
    if (file.size() > kMaxFileSize)
        return fail(error, QStringLiteral("Document \"%1\" not read: the file is too large.").arg(shown));
    // Reads at most one byte past the limit, so a file that grew after the size check is still
    // caught as too large.
    QByteArray text = file.read(kMaxFileSize + 1);
    if (text.size() > kMaxFileSize)
        return fail(error, QStringLiteral("Document \"%1\" not read: the file is too large.").arg(shown));
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("Document \"%1\" not read: %2").arg(shown, file.errorString()));
    if (api.MAPI_readNameCSV(kind, reinterpret_cast<unsigned char*>(text.data()),
                             static_cast<unsigned int>(text.size()))
        == kOk)
        return true;
    QString why;
    // The cross cast succeeds only when the object also derives from IRefusalReport; if it does
    // not, or its message is empty, a generic reason is used.
    if (auto* console = dynamic_cast<const IRefusalReport*>(&api))
        why = console->nameCSVMessage();
    if (why.isEmpty())
        why = QStringLiteral("the text is not a name file of this kind");
    return fail(error, QStringLiteral("Document \"%1\" not read: %2.").arg(shown, why));
}

} // namespace NameCSVFile
