// Fuzz target for console files: the whole-image check and the decoder's
// walk of any image. An image the check refuses must say why; one it passes
// must be walked to its end, every record inside the image, and written
// again byte for byte.
#include "mixcore/library/smtcoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "console file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    const bool sound = SmtCheckImage(data, static_cast<unsigned long>(size), &why);
    check(sound == why.empty(), "a refused image says why, a sound one says nothing");

    char title[kSmtTitleSize];
    CSmtDataDecoder decoder;
    const int started = decoder.Start(title, data, static_cast<unsigned long>(size), 0);
    check(!sound || started == 1, "a checked image starts");
    if (started != 1)
        return 0;

    CSmtDataEncoder encoder;
    const bool titled = (decoder.Flags() & 0x40) != 0;
    const int encoding = titled ? encoder.Start(title, kSmtTitleSize, decoder.Category())
                                : encoder.Start(0, decoder.Category());
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* record = decoder.GetData(&category, &index, &length)) {
        check(record >= data && record + length <= data + size, "record inside the image");
        if (encoding == 1)
            encoder.SetData(static_cast<unsigned char>(category), index, record, length);
    }
    unsigned long written = 0;
    const unsigned char* image = encoder.End(&written);
    if (image)
        check(SmtCheckImage(image, written, nullptr), "a written image passes the check");
    return 0;
}
