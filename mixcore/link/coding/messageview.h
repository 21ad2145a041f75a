#pragma once
// The head of a console message: framing, maker, class, device number,
// product group, model and type byte. parseMessage checks the frame of one
// whole message and hands the layout coders a view of its body.

#include <QByteArray>
#include <cstdint>
#include <span>

namespace NS_SyncUtil {

struct TMessageView {
    std::uint8_t msgClass = 0; // high nibble of the status byte (0 bulk block, 1 send, 2 bulk request, 3 request)
    std::uint8_t device = 0;   // low nibble of the status byte
    // Classes 1n and 3n: the type byte after 0B; class 2n: the bulk letter
    // after 0B; class 0n: 0.
    std::uint8_t type = 0;
    // Class 0n: the bytes after 2A (byte count, 0B, ...); other classes: the
    // bytes after the type byte. Never includes the closing F7. Points into
    // the bytes given to parseMessage.
    std::span<const std::uint8_t> body;
};

inline constexpr int kAnyDevice = -1;

// Checks the frame of one whole message: F0 (unless beginsAfterF0), 7D,
// status, 2A, for classes 1n to 3n also 0B and a type byte, every byte below
// 80, and F7 as the last byte. With device 0 to 7 a message for another
// device number is refused with kLinkOtherDevice; kAnyDevice accepts any.
std::int32_t parseMessage(std::span<const std::uint8_t> bytes, bool beginsAfterF0, int device, TMessageView& out);
std::int32_t parseMessage(const QByteArray& bytes, int device, TMessageView& out);

// The empty message F0 7D 1n 2A 0B 7F F7 that the console sends as a sign of life.
std::int32_t encodeSignOfLife(QByteArray& out, int device);
bool isSignOfLife(const TMessageView& view);

} // namespace NS_SyncUtil
