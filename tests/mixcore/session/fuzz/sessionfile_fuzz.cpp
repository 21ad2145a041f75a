// Session files under the fuzzer: any bytes are either refused as another
// editor's file or a broken file, or pass the check of the whole head; a
// head that passes loads its console image record by record without any
// read outside the image, and every record it stores lies in the place its
// part of the file holds (an entry of its library's user entries or of its
// own card slot, or a current data); every other is named.
#include "mixcore/library/libkinds.h"
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/consoleimage.h"
#include "mixcore/link/sessionfile.h"

#include <QBuffer>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Where the rows of the table put records with the descriptions below: a
// library's user entries (after its presets) and its current data (512, or
// 768 for the output libraries), a card slot's entries 1 to 500, a
// memory's parts (0 to 5, or 512 for the first).
bool inItsPlace(int kind, int index)
{
    if (kind == LibKindTable::kPluginKindNumber)
        return index > 0 && index < 4 * 512 && index % 512 != 0 && index % 512 <= 500;
    if (kind < 0)
        return (index >= 0 && index < 6) || index == 512;
    const int first = kind % 2 ? 5 : 1;
    return (index >= first && index <= 199) || index == 512 || index == 768;
}

// Takes the records of a loaded image and checks each lies in the image and
// in its place.
class CheckingLibraries : public ConsoleImageLibraries {
public:
    explicit CheckingLibraries(const QByteArray& image)
        : m_image(image)
    {
    }
    // Libraries numbered from 1 with presets, libraries numbered from 0,
    // card slots of 500 entries each.
    HResult libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind) override
    {
        *info = {};
        if (kind == LibKindTable::kPluginKindNumber) {
            const int slot = recordKind >= 0xF1 && recordKind <= 0xF4 ? recordKind - 0xF1 : 0;
            info->lowest = static_cast<unsigned short>(slot * 512);
            info->highest = static_cast<unsigned short>(slot * 512 + 500);
            info->readOnlyMax = 1;
        } else if (kind >= 0 && kind < 12) {
            info->lowest = kind % 2 ? 1 : 0;
            info->highest = 199;
            info->readOnlyMax = kind % 2 ? 4 : 0;
        } else {
            return kFailure;
        }
        return kOk;
    }
    bool entryBuffer(int, short, unsigned char, QByteArray*) override { return false; }
    HResult libData(bool, int, short, unsigned char*, int, int*) override { return kFailure; }
    bool hasValidData(int, short) override { return false; }
    HResult setLibData(int kind, short index, const unsigned char* data, int length) override
    {
        const auto* begin = reinterpret_cast<const unsigned char*>(m_image.constData());
        if (length < 0 || (length > 0 && (data < begin || data + length > begin + m_image.size())))
            std::abort();
        // Stored only where its part of the file holds it.
        if (!inItsPlace(kind, index))
            std::abort();
        return kOk;
    }
    HResult setCurrentTitle(int kind, short index, const unsigned char* data, int length) override
    {
        return setLibData(kind, index, data, length);
    }
    void cancelUserReadOnly(bool) override {}
    void restoreUserReadOnly(bool) override {}
    int lastScene() override { return 0; }

private:
    const QByteArray& m_image;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_3_3);
    QString version;
    HResult r = SessionFile::readVersionRecord(in, &version);
    if (r != kOk) {
        if (r != SessionFile::kNotThisEditor && r != SessionFile::kBrokenFile)
            std::abort();
        return 0;
    }
    SessionFile::SessionHead head;
    QString why;
    r = SessionFile::readHeadAfterVersion(in, &head, &why);
    if (r != kOk) {
        if (r != SessionFile::kBrokenFile || why.isEmpty())
            std::abort();
        return 0;
    }
    if (buffer.pos() > bytes.size())
        std::abort();
    if (!head.image.isEmpty()
        && !SmtCheckImage(head.image.constData(), static_cast<unsigned long>(head.image.size()), nullptr))
        std::abort(); // a head passes only with a sound image
    CheckingLibraries libraries(head.image);
    std::vector<ConsoleImage::RecordFailure> failures;
    const HResult loaded = ConsoleImage::load(libraries, head.image, &failures);
    if ((loaded == kOk) != failures.empty())
        std::abort(); // every record not loaded is named
    if (!failures.empty() && ConsoleImage::notLoadedText(failures).isEmpty())
        std::abort();
    return 0;
}
