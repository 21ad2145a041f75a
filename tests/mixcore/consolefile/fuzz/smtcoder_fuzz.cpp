// Fuzz target for console files: the whole-image check, the head's
// categories and the decoder's walk of any image. An image the check
// refuses must say why; every record the walk hands out lies inside the
// image. The head of an image the check passes reads, and a leaf's head
// names its category. What the walk hands out is written again: the encoder
// takes a record exactly when it holds none of its category and index yet
// (a walk of an image the check refuses may hand out one twice; the walk
// goes on past the refused record), takes every record of an image the
// check passes, and what it writes passes the check.
#include "mixcore/library/smtcoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

    const unsigned long headLength = SmtHeadLength(data, static_cast<unsigned long>(size));
    std::vector<unsigned char> heads;
    const bool headRead = headLength != 0 && headLength <= size && SmtHeadCategories(data, headLength, &heads);

    char title[kSmtTitleSize];
    CSmtDataDecoder decoder;
    const int started = decoder.Start(title, data, static_cast<unsigned long>(size), 0);
    check(!sound || started == 1, "a checked image starts");
    check(!sound || headLength == 0 || headRead, "the head of a checked image reads");
    if (started != 1)
        return 0;
    check(!headRead || (decoder.Flags() & 0x80) != 0 || heads == std::vector<unsigned char> {decoder.Category()},
          "the head of a leaf names its category");

    CSmtDataEncoder encoder;
    const bool titled = (decoder.Flags() & 0x40) != 0;
    const int encoding = titled ? encoder.Start(title, kSmtTitleSize, decoder.Category())
                                : encoder.Start(0, decoder.Category());
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    std::set<std::pair<unsigned short, short>> given;
    while (const unsigned char* record = decoder.GetData(&category, &index, &length)) {
        check(record >= data && record + length <= data + size, "record inside the image");
        if (encoding != 1)
            continue;
        const unsigned long refusals = encoder.Refusals();
        const unsigned long added = encoder.SetData(static_cast<unsigned char>(category), index, record, length);
        const bool taken = encoder.Refusals() == refusals;
        check(taken == given.insert({category, index}).second,
              "the encoder takes a record exactly when its category and index are new");
        check(added == (taken ? length : 0), "the encoder answers the length it took");
    }
    check(!sound || encoding != 1 || encoder.Refusals() == 0, "a checked image is written whole");
    unsigned long written = 0;
    const unsigned char* image = encoder.End(&written);
    if (image)
        check(SmtCheckImage(image, written, nullptr), "a written image passes the check");
    return 0;
}
