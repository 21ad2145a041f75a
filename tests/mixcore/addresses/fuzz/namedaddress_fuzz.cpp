// Fuzz target for the named-address parser. Every input is one address text
// (it may hold NULs and any bytes). The parser must never read past the
// text, must keep its limits, and its ranges must hold together: the head
// starts at 0, each tail starts where the counts before it end, only the
// ranges without a parameter name in an address that names one resolve to
// nothing, and the range chosen for a position is one of them.
#include "mixcore/link/namedaddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace NS_NamedAddress;

namespace {

// The console's name table with channel counts of every kind: none, a few,
// more than 16 bits can count after the sums, and the key-select maxima.
class TFuzzContext : public INamedAddressContext {
public:
    bool lookup(const std::string& element, const std::string* parameter, int& elementNumber,
                int& parameterNumber) const override
    {
        return lookupNames(element, parameter, elementNumber, parameterNumber);
    }
    int channelCount(int element) const override { return element % 7 == 0 ? 0 : element < 200 ? 48 : 400; }
    int parameterMaximum(int, int parameter) const override { return parameter * 3; }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<TRangeText> split = splitNamedAddress(text);
    check(split.size() <= static_cast<std::size_t>(kMaxRanges));
    for (const TRangeText& range : split) {
        check(range.element.size() <= kMaxNameLength);
        check(!range.parameter || range.parameter->size() <= kMaxNameLength);
        check(range.code >= -16 && range.code <= 239);
    }

    const TFuzzContext context;
    const std::vector<IMemAPI::TSingleAddress> ranges = buildRanges(split, context);
    check(ranges.size() == split.size());
    bool namesParameter = false;
    for (const TRangeText& range : split)
        namesParameter = namesParameter || range.parameter.has_value();
    int start = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        check(ranges[i].start == (i == 0 ? 0 : start));
        check(i == 0 || ranges[i].parameter >= 0);
        check(ranges[i].element >= kNothingElement);
        // Only a range without a parameter name, in an address that names
        // one elsewhere, resolves to nothing.
        check((ranges[i].element == kNothingElement) == (!split[i].parameter && namesParameter));
        start += ranges[i].count;
    }

    const int positions[] = {0, 1, 2, 47, 48, 49, 255, 1000, 32767, std::numeric_limits<int>::max()};
    for (int position : positions) {
        const int chosen = chooseRange(ranges.data(), static_cast<int>(ranges.size()), position);
        check(chosen >= -1 && chosen < static_cast<int>(ranges.size()));
        if (chosen >= 0)
            (void)resolveRange(ranges[static_cast<std::size_t>(chosen)], position);
    }

    std::string element;
    std::optional<std::string> parameter;
    if (splitSymbol(text.c_str(), element, parameter))
        check(element.size() <= kMaxNameLength && (!parameter || parameter->size() <= kMaxNameLength));
    return 0;
}
