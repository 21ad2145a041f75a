#pragma once
// Warning request (class 3n, type 30): no payload.
// Console warning (class 1n, type 30): number (2), level (1), display time
// in seconds (1), text length (2), text, F7 directly after the text.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <cstdint>

namespace NS_SyncUtil {

struct TConsoleWarning {
    std::uint16_t number = 0;
    std::uint8_t level = 0;
    std::uint8_t seconds = 0;
    QByteArray text; // as received, every byte of the stated length
    bool operator==(const TConsoleWarning&) const = default;
};

std::int32_t encodeWarningRequest(QByteArray& out, int device);
// Refuses any payload (kLinkBadLength).
std::int32_t decodeWarningRequest(const TMessageView& view);

// Refuses a number above 16383, a level, time or text byte above 7F, a text
// longer than 16383 bytes or a device above 7.
std::int32_t encodeWarning(QByteArray& out, int device, const TConsoleWarning& warning);
// Refuses fields cut short and a text length that does not end at F7 (kLinkBadLength).
std::int32_t decodeWarning(const TMessageView& view, TConsoleWarning& out);

} // namespace NS_SyncUtil
