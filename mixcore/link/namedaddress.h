#pragma once
// Named addresses: the short texts by which every bound value names the
// element, the parameter and the channels it covers.
//
//   address = head tail*
//   head    = code element ["/" ["@" | "#"] parameter] [";"]
//   tail    = count code element ["/" parameter] [";"]
//
// A code and a count are two characters read as one byte; names run up to
// the next NUL, ";" or "/". "@p" makes the head's parameter follow the
// position, "#p" does the same and lets the head fit every position; after
// the "/" of a tail such a character is skipped and means nothing.
//
// An address that names a parameter in any of its ranges addresses that
// parameter; a range of it written without "/" and a parameter name says
// that the kind of channel it covers has no such parameter, and resolves to
// nothing. An address that names no parameter at all addresses whole
// elements: each of its ranges takes its element's first named parameter.
//
// The text is split (splitNamedAddress), its names resolved through a
// context (buildRanges), and at every assignment to a position one range is
// chosen (chooseRange) and its codes resolved (resolveRange). All of it is
// pure and never reads past the given text.

#include "parambind/imemapi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NS_NamedAddress {

// The parser keeps at most this many ranges and names of at most this many
// characters; a longer address is refused as a whole.
inline constexpr int kMaxRanges = 16;
inline constexpr std::size_t kMaxNameLength = 127;

// The count of a head range whose element name is not known.
inline constexpr int kUnknownElementCount = 48;

// The element of a range that resolves to nothing (see above): an address
// with it is never ready, so a value bound to it shows nothing new and
// writes nothing.
inline constexpr std::int16_t kNothingElement = -1;

// Channel codes resolved at the assignment to a position.
enum EChannelCode : int {
    eCodeAll = -1,
    eCodeRelative = -2,        // FE: position - start
    eCodeRelativePlus1 = -3,   // FD
    eCodeRelativePlus48 = -4,  // FC
    eCodeRelativePlus49 = -5,  // FB
    eCodeRelativePlus56 = -6,  // FA
    eCodeRelativePlus57 = -7,  // F9
    eCodeKeySelect = -10,      // F6: becomes FE for the key-select heads
};

// The prefix of a head's parameter name.
enum class EPrefix { eNone, eRelative /* @ */, eEveryPosition /* # */ };

// One range as written.
struct TRangeText {
    int count = 0;       // tails only: the count from the text
    int code = 0;        // the channel code, -16 to 239
    std::string element;
    std::optional<std::string> parameter; // absent without "/"
    EPrefix prefix = EPrefix::eNone;      // the head only
};

// Two characters read as one byte: each upper-cased, a character up to "@"
// counts code - 0x30, any other code - 0x37; the first value fills the high
// nibble, the second is OR-ed in whole. Bytes 0xF0 to 0xFF are -16 to -1.
int decodeByte(char first, char second);

// Splits an address. The text ends at its first NUL or at the end of the
// view. Empty for a text of fewer than two characters and for a malformed
// one: a tail cut short inside its count or code, more than kMaxRanges
// ranges or a name longer than kMaxNameLength.
std::vector<TRangeText> splitNamedAddress(std::string_view text);

// What the parser needs of the memory.
class INamedAddressContext {
public:
    virtual ~INamedAddressContext() = default;
    // Resolves the names (no parameter name: the element's first named
    // parameter) to an element number and a parameter; false when either
    // name is unknown.
    virtual bool lookup(const std::string& element, const std::string* parameter, int& elementNumber,
                        int& parameterNumber) const = 0;
    // The channel count of an element.
    virtual int channelCount(int element) const = 0;
    // The maximum of a parameter (of channel 0).
    virtual int parameterMaximum(int element, int parameter) const = 0;
};

// Looks the names up in the console's name table (NS_LookupUtility); false
// when either is unknown or the element number is out of range.
bool lookupNames(const std::string& element, const std::string* parameter, int& elementNumber,
                 int& parameterNumber);

// The ranges of a split address: the head with the element's channel count
// (48 when a name is unknown; for the key-select element with a plain
// parameter 15 to 30 that parameter's maximum, and code F6 becomes FE),
// each tail with its count and the running sum of the counts before it as
// its start. Unknown names give element 0 and parameter 0. In an address
// that names a parameter anywhere, a range without a parameter name gets
// kNothingElement and parameter 0 (keeping its code, start and count).
std::vector<IMemAPI::TSingleAddress> buildRanges(const std::vector<TRangeText>& ranges,
                                                 const INamedAddressContext& context);

// splitNamedAddress followed by buildRanges.
std::vector<IMemAPI::TSingleAddress> parseNamedAddress(std::string_view text,
                                                       const INamedAddressContext& context);

// The first range, in order, that fits a position: a fixed head (channel -1
// or more and parameter 0 or more) fits every position, any range fits
// start <= position < start + count, and a "#" head fits every position.
// -1 when none fits.
int chooseRange(const IMemAPI::TSingleAddress* ranges, int count, int position);

// A chosen range resolved for a position: relative channel codes become
// channels, a relative parameter becomes its parameter plus the position.
// A channel or parameter that leaves the 16-bit range becomes -1, so the
// address never becomes ready.
IMemAPI::TSingleAddress resolveRange(const IMemAPI::TSingleAddress& range, int position);

// The names of one symbolic-name query text: an element name, optionally
// "/" and a parameter name, each up to NUL, ";" or "/". Nothing for a name
// longer than kMaxNameLength.
bool splitSymbol(const char* text, std::string& element, std::optional<std::string>& parameter);

} // namespace NS_NamedAddress
