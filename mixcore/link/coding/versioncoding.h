#pragma once
// Software-version request (class 3n, type 31): unit (0 to 11), F7.
// Software version (class 1n, type 31): unit, eight ASCII characters, F7.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <cstdint>

namespace NS_SyncUtil {

inline constexpr int kVersionUnits = 12;
inline constexpr int kVersionTextWidth = 8;

struct TSoftwareVersion {
    std::uint8_t unit = 0;
    QByteArray text; // eight characters
    bool operator==(const TSoftwareVersion&) const = default;
};

// Refuses a unit above 11 or a device above 7.
std::int32_t encodeVersionRequest(QByteArray& out, int device, int unit);
// Refuses a body other than the unit byte (kLinkBadLength) or a unit above 11 (kLinkBadField).
std::int32_t decodeVersionRequest(const TMessageView& view, int& unit);

// Refuses a unit above 11 or a text that is not eight bytes below 80.
std::int32_t encodeVersion(QByteArray& out, int device, const TSoftwareVersion& version);
// Refuses a body other than unit and eight bytes (kLinkBadLength) or a unit above 11 (kLinkBadField).
std::int32_t decodeVersion(const TMessageView& view, TSoftwareVersion& out);

} // namespace NS_SyncUtil
