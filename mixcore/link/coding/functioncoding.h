#pragma once
// Function messages (type 00): F0 7D sn 2A 0B 00, function name (8 bytes),
// kind field (8 bytes), payload, F7. The payload follows the layout of the
// function's row (functionlayouts.h) in the sender's direction.

#include "mixcore/link/coding/functionlayouts.h"
#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/coding/paramcoding.h"

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace NS_SyncUtil {

struct TFunctionMsg {
    QByteArray name;                  // eight characters, for example "LibStr__"
    QByteArray kind;                  // eight characters: library kind, pair mode or window code
    std::vector<std::uint16_t> pairs; // the P and W fields, in layout order
    std::vector<std::uint8_t> bytes;  // the B and F fields, in layout order
    QByteArray text;                  // the K, T or C field
    std::int32_t result = 0;          // the R field
    bool operator==(const TFunctionMsg&) const = default;
};

// The name, kind field and payload of any function message (class 1n or
// 3n, type 00); the payload points into the view's bytes.
struct TFunctionHead {
    QByteArray name;
    QByteArray kind;
    std::span<const std::uint8_t> payload;
};
std::int32_t decodeFunctionHead(const TMessageView& view, TFunctionHead& out);

// Builds the function message of msg.name as the sender sends it: the
// editor in its row's sent class and layout, the console in the class and
// layout the editor reads. Refuses (kLinkRefused, out empty): a name without
// such a layout, a name or kind not of eight bytes below 80, pairs or bytes
// that do not match the layout's fields in number, a number above 16383, a
// byte above 7F, more than twenty MIDI-message words, a text where the
// layout has none, or a device above 7. Titles and comments are cut or
// padded with spaces to their width and reduced to seven bits.
std::int32_t encodeFunction(QByteArray& out, int device, TSender sender, const TFunctionMsg& msg);

// Reads a function message sent by the given side. Refuses: a name without
// a layout in that direction (kLinkUnknownFunction), the wrong class
// (kLinkWrongClass), fields cut short, or F7 not directly after the fields
// where the layout requires it (kLinkBadLength). Messages from the console
// that are not replies may carry further bytes, which are not read.
std::int32_t decodeFunction(const TMessageView& view, TSender sender, TFunctionMsg& out);

} // namespace NS_SyncUtil
