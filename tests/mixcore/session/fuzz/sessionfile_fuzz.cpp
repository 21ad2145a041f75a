// Session files under the fuzzer: any bytes are either refused as another
// editor's file or a broken file, or pass the check of the whole head; a
// head that passes loads its console image record by record without any
// read outside the image.
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/consoleimage.h"
#include "mixcore/link/sessionfile.h"

#include <QBuffer>
#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Takes the records of a loaded image and checks each lies in the image.
class CheckingLibraries : public ConsoleImageLibraries {
public:
    explicit CheckingLibraries(const QByteArray& image)
        : m_image(image)
    {
    }
    HResult libInfo(int, IMemAPI::TLibData*, unsigned char) override { return kFailure; }
    bool entryBuffer(int, short, unsigned char, QByteArray*) override { return false; }
    HResult libData(bool, int, short, unsigned char*, int, int*) override { return kFailure; }
    bool hasValidData(int, short) override { return false; }
    HResult setLibData(int, short, const unsigned char* data, int length) override
    {
        const auto* begin = reinterpret_cast<const unsigned char*>(m_image.constData());
        if (length < 0 || (length > 0 && (data < begin || data + length > begin + m_image.size())))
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
    ConsoleImage::load(libraries, head.image);
    return 0;
}
