#pragma once
// Time-code request (class 3n, type 2B): 00 to start, 7F to stop, F7.
// Time code (class 1n, type 2B): hours, minutes, seconds, frames, F7.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <cstdint>

namespace NS_SyncUtil {

inline constexpr std::uint8_t kTimeCodeStart = 0x00;
inline constexpr std::uint8_t kTimeCodeStop = 0x7F;

struct TTimeCode {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
    bool operator==(const TTimeCode&) const = default;
};

std::int32_t encodeTimeCodeRequest(QByteArray& out, int device, bool start);
// Refuses a body other than one byte (kLinkBadLength) or a byte other than 00 or 7F (kLinkBadField).
std::int32_t decodeTimeCodeRequest(const TMessageView& view, bool& start);

// Refuses a field above 7F or a device above 7.
std::int32_t encodeTimeCode(QByteArray& out, int device, const TTimeCode& tc);
// Refuses a body other than four bytes (kLinkBadLength).
std::int32_t decodeTimeCode(const TMessageView& view, TTimeCode& out);

} // namespace NS_SyncUtil
