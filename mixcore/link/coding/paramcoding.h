#pragma once
// Parameter change (class 1n) and parameter request (class 3n) messages:
// F0 7D sn 2A 0B type, element field, parameter field, channel field,
// [values,] F7. The fields are index-coded: element - group base + 1,
// parameter + 1, channel + 1; each value takes five bytes.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace NS_SyncUtil {

// The shape of the memory, as the reader of a parameter change needs it.
class IElementCounts {
public:
    virtual ~IElementCounts() = default;
    virtual int numElements() const = 0;
    virtual int numParams(int element) const = 0;
    virtual int numChannels(int element) const = 0;
};

// Who sent a message: the editor (read by the console side) or the console
// (read by the editor).
enum class TSender { Editor, Console };

// Parameter field 127: every parameter of the element, one value each
// (sent by the editor only).
inline constexpr int kAllParametersField = 127;
// Channel field 127: every channel of an element with at most 126 channels;
// 16510: every channel whatever the count (sent by the console only).
inline constexpr int kAllChannelsField = 127;
inline constexpr int kAllChannelsWideField = 16510;
// The element whose all-channel messages carry four channels more than the
// memory reports (kSetupCueInput).
inline constexpr int kExtraChannelsElement = 207;
inline constexpr int kExtraChannels = 4;

struct TParamChange {
    std::uint8_t type = 0;      // 01, 03 to 08
    int element = 0;            // element of the memory
    int parameter = 0;          // 0 when allParameters
    int channel = 0;            // 0 when allChannels
    int channelField = 0;       // as written: channel + 1, or 127 / 16510 for every channel
    bool allParameters = false; // one value per parameter, in order
    bool allChannels = false;   // one value per channel, in order
    std::vector<std::int32_t> values;
    bool operator==(const TParamChange&) const = default;
};

struct TParamRequest {
    std::uint8_t type = 0;
    int element = 0;
    int parameter = 0;
    int channel = 0;
    bool operator==(const TParamRequest&) const = default;
};

// The number of channels an all-channel message of the element carries.
int allChannelCount(const IElementCounts& counts, int element);

// One value for one parameter of one channel. Answers kLinkNothingToSend
// (out empty) for an element without a message type (400 and above), and
// kLinkRefused for a negative number, a parameter of 126 (its field would
// read as every parameter), a channel of 16509 or a device above 7.
std::int32_t encodeParamChange(QByteArray& out, int device, int element, int parameter, int channel,
                               std::int32_t value);
// Parameter field 127 and one value per parameter, in order.
std::int32_t encodeParamChangeAllParams(QByteArray& out, int device, int element, int channel,
                                        std::span<const std::int32_t> values);
// Any parameter change as described (the type byte as given, any channel
// field); what the console sends is built with this.
std::int32_t encodeParamChange(QByteArray& out, int device, const TParamChange& msg);

std::int32_t encodeParamRequest(QByteArray& out, int device, int element, int parameter, int channel);
std::int32_t encodeParamRequest(QByteArray& out, int device, const TParamRequest& msg);

// Reads a parameter change. Refuses: another class (kLinkWrongClass) or
// type (kLinkWrongType); missing fields or F7 not directly after the values
// (kLinkBadLength); an element, parameter or channel outside the memory, or
// an all-channel message of an element without channels (kLinkBadField).
// Only from the editor does a parameter field of 127 mean every parameter.
std::int32_t decodeParamChange(const TMessageView& view, const IElementCounts& counts, TSender sender,
                               TParamChange& out);
std::int32_t decodeParamRequest(const TMessageView& view, const IElementCounts& counts, TParamRequest& out);

} // namespace NS_SyncUtil
