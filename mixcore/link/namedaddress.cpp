/*
 * Parses and resolves named addresses in separate, side-effect-free steps. splitNamedAddress cuts
 * the text into ranges of code, element and optional parameter, with a count before each tail.
 * buildRanges turns the names into numbers through the context and lays the tails end to end by a
 * running start. At each assignment to a position, chooseRange picks one range and resolveRange
 * turns its codes into a channel and parameter. splitSymbol uses the same name reader for a single
 * element/parameter query.
 */
#include "mixcore/link/namedaddress.h"

#include "mixcore/memory/names/lookuputility.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace NS_NamedAddress {
namespace {

// The key-select element and its parameters 15 to 30, whose head count is the parameter's maximum
// rather than the element's channel count.
constexpr int kKeySelectElement = 287;
constexpr int kKeySelectFirstLimited = 15;
constexpr int kKeySelectLastLimited = 30;

// Offsets of the stored relative parameters.
constexpr int kRelativeBase = 1;        // "@p" is stored as -p - 1
constexpr int kEveryPositionBase = 1001; // "#p" is stored as -p - 1001

bool endsName(char c)
{
    return c == '\0' || c == ';' || c == '/';
}

// Reads a name from pos up to the next NUL, ";" or "/" (or the end); false
// when it is too long.
bool readName(std::string_view text, std::size_t& pos, std::string& name)
{
    // pos is left on the terminating character, so callers can test it for ';' or '/'. A
    // 127-character name passes, a 128-character one fails.
    const std::size_t begin = pos;
    while (pos < text.size() && !endsName(text[pos]))
        ++pos;
    if (pos - begin > kMaxNameLength)
        return false;
    name.assign(text.substr(begin, pos - begin));
    return true;
}

bool inShortRange(long long value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

std::int16_t toShort(long long value)
{
    // Example: 40000 becomes -1.
    return inShortRange(value) ? static_cast<std::int16_t>(value) : std::int16_t(-1);
}

} // namespace

int decodeByte(char first, char second)
{
    const auto value = [](char c) {
        int code = static_cast<unsigned char>(c);
        if (code >= 'a' && code <= 'z')
            code -= 'a' - 'A';
        // Characters up to '@' (0x40) count as digits from '0'; anything above counts as a letter
        // from 'A' = 10.
        return code <= 0x40 ? code - 0x30 : code - 0x37;
    };
    const int byte = (((value(first) << 4) & 0xF0) | (value(second) & 0xFF)) & 0xFF;
    // Worked example: "41" gives 4 and 1, so 0x41 = 65; "fe" is upper-cased to "FE", giving 15 and
    // 14, so 0xFE, which is returned as -2 (eCodeRelative).
    return byte >= 0xF0 ? byte - 0x100 : byte;
}

std::vector<TRangeText> splitNamedAddress(std::string_view text)
{
    // Text after the first NUL is ignored, so a fixed-size buffer can be passed whole.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<TRangeText> ranges;
    if (text.size() < 2)
        return ranges;

    std::size_t pos = 0;
    while (pos < text.size()) {
        const bool head = ranges.empty();
        // A seventeenth range refuses the whole address instead of truncating it.
        if (static_cast<int>(ranges.size()) == kMaxRanges)
            return {};
        TRangeText range;
        // A tail needs four characters, two of count and two of code, before its element name; the
        // head has no count.
        if (!head) {
            if (text.size() - pos < 4)
                return {}; // a tail cut short inside its count or code
            range.count = decodeByte(text[pos], text[pos + 1]);
            pos += 2;
        } else if (text.size() - pos < 2) {
            return {};
        }
        range.code = decodeByte(text[pos], text[pos + 1]);
        pos += 2;
        if (!readName(text, pos, range.element))
            return {};
        if (pos < text.size() && text[pos] == '/') {
            ++pos;
            if (pos < text.size() && (text[pos] == '@' || text[pos] == '#')) {
                if (head)
                    range.prefix = text[pos] == '@' ? EPrefix::eRelative : EPrefix::eEveryPosition;
                ++pos;
            }
            std::string parameter;
            if (!readName(text, pos, parameter))
                return {};
            range.parameter = std::move(parameter);
        }
        // The ';' is optional. Without it, the characters right after the name are read as the
        // next tail's count.
        if (pos < text.size() && text[pos] == ';')
            ++pos;
        ranges.push_back(std::move(range));
    }
    return ranges;
}

// Both outputs are written only on success, and a negative element number from the table is
// refused.
bool lookupNames(const std::string& element, const std::string* parameter, int& elementNumber, int& parameterNumber)
{
    NS_LookupUtility::element_s found;
    if (!NS_LookupUtility::lookup(found, element.c_str(), parameter ? parameter->c_str() : nullptr))
        return false;
    const int number = NS_LookupUtility::elementNumber(found);
    if (number < 0)
        return false;
    elementNumber = number;
    parameterNumber = found.parameter;
    return true;
}

std::vector<IMemAPI::TSingleAddress> buildRanges(const std::vector<TRangeText>& ranges,
                                                 const INamedAddressContext& context)
{
    std::vector<IMemAPI::TSingleAddress> out;
    out.reserve(ranges.size());
    // Decided once over all ranges, so one named parameter anywhere turns every range without one
    // into a nothing range.
    const bool namesParameter
        = std::any_of(ranges.begin(), ranges.end(), [](const TRangeText& text) { return text.parameter.has_value(); });
    int start = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const TRangeText& text = ranges[i];
        int element = 0;
        int parameter = 0;
        // Looked up also for a range that resolves to nothing: a head still
        // counts its element's channels.
        const bool found = context.lookup(text.element, text.parameter ? &*text.parameter : nullptr, element,
                                          parameter);
        // An unknown name falls back to element 0 and parameter 0 instead of failing the address.
        if (!found)
            element = parameter = 0;
        const bool nothing = namesParameter && !text.parameter;

        IMemAPI::TSingleAddress range;
        range.element = nothing ? kNothingElement : toShort(element);
        range.channel = static_cast<std::int16_t>(text.code);
        if (nothing)
            parameter = 0;
        if (i == 0) {
            // Only the head's count comes from the element; tails take theirs from the text.
            int count = found ? context.channelCount(element) : kUnknownElementCount;
            const bool keySelect = found && !nothing && text.prefix == EPrefix::eNone && element == kKeySelectElement
                && parameter >= kKeySelectFirstLimited && parameter <= kKeySelectLastLimited;
            if (keySelect) {
                count = context.parameterMaximum(element, parameter);
                // F6 (eCodeKeySelect) is rewritten only for a key-select head. Elsewhere it stays
                // -10, and resolveRange keeps it as the channel.
                if (text.code == eCodeKeySelect)
                    range.channel = eCodeRelative;
            }
            switch (text.prefix) {
            case EPrefix::eNone:
                range.parameter = toShort(parameter);
                break;
            case EPrefix::eRelative:
                // Worked example: '@' with parameter 5 stores -6, and '#' with parameter 5 stores
                // -1006; resolveRange undoes both offsets.
                range.parameter = toShort(-parameter - kRelativeBase);
                break;
            case EPrefix::eEveryPosition:
                range.parameter = toShort(-parameter - kEveryPositionBase);
                break;
            }
            range.start = 0;
            range.count = toShort(count);
        } else {
            range.parameter = toShort(parameter);
            range.start = toShort(start);
            // Tails start where the previous range ended: a head of count 48 followed by tails of
            // 8 and 16 starts them at 0, 48 and 56.
            range.count = static_cast<std::int16_t>(text.count);
        }
        start += range.count;
        out.push_back(range);
    }
    return out;
}

std::vector<IMemAPI::TSingleAddress> parseNamedAddress(std::string_view text, const INamedAddressContext& context)
{
    return buildRanges(splitNamedAddress(text), context);
}

int chooseRange(const IMemAPI::TSingleAddress* ranges, int count, int position)
{
    if (!ranges)
        return -1;
    for (int i = 0; i < count; ++i) {
        const IMemAPI::TSingleAddress& range = ranges[i];
        // Only the head can fit without regard to the position: channel -1 or above (eCodeAll or a
        // fixed channel) with a non-negative parameter.
        if (i == 0 && range.channel >= eCodeAll && range.parameter >= 0)
            return i;
        const long long start = range.start;
        if (start <= position && position < start + range.count)
            return i;
        // A '#' head stores its parameter below -1000 (-p - 1001), so it fits any position that
        // reaches this check, even outside its start and count.
        if (range.parameter < -1000)
            return i;
    }
    return -1;
}

IMemAPI::TSingleAddress resolveRange(const IMemAPI::TSingleAddress& range, int position)
{
    IMemAPI::TSingleAddress out = range;
    // The offset is taken in 64 bits before toShort. Example: start 48, position 50 and code FD
    // (eCodeRelativePlus1) give channel 3.
    const long long relative = static_cast<long long>(position) - range.start;
    switch (range.channel) {
    case eCodeRelative:
        out.channel = toShort(relative);
        break;
    case eCodeRelativePlus1:
        out.channel = toShort(relative + 1);
        break;
    case eCodeRelativePlus48:
        out.channel = toShort(relative + 48);
        break;
    case eCodeRelativePlus49:
        out.channel = toShort(relative + 49);
        break;
    case eCodeRelativePlus56:
        out.channel = toShort(relative + 56);
        break;
    case eCodeRelativePlus57:
        out.channel = toShort(relative + 57);
        break;
    default:
        break; // the code is the channel
    }
    if (range.parameter < 0) {
        // The stored offset is undone and the absolute position, not the offset from start, is
        // added. Example at position 3: -6 gives 5 and so 8; -1006 gives 1005, reduced to 5, and
        // so also 8.
        long long parameter = -static_cast<long long>(range.parameter) - 1;
        if (parameter > 999)
            parameter -= 1000;
        out.parameter = toShort(parameter + position);
    }
    return out;
}

bool splitSymbol(const char* text, std::string& element, std::optional<std::string>& parameter)
{
    // Both outputs are cleared first, so a null text leaves them empty.
    element.clear();
    parameter.reset();
    if (!text)
        return false;
    // Scans at most one character beyond the longest name that is kept.
    const std::string_view view(text, strnlen(text, 2 * (kMaxNameLength + 1) + 1));
    std::size_t pos = 0;
    if (!readName(view, pos, element))
        return false;
    // Anything after the parameter name, or after the element when no '/' follows, is ignored
    // rather than refused.
    if (pos < view.size() && view[pos] == '/') {
        ++pos;
        std::string name;
        if (!readName(view, pos, name))
            return false;
        parameter = std::move(name);
    }
    return true;
}

} // namespace NS_NamedAddress
