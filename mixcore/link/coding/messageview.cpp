/*
 * Checks the frame and head of one whole console message and returns a view whose body span points
 * into the caller's bytes, so those bytes must outlive the view. The layout decoders then match
 * the view's class and type. The file also builds and recognises the empty sign-of-life message.
 */
#include "mixcore/link/coding/messageview.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

namespace NS_SyncUtil {

std::int32_t parseMessage(std::span<const std::uint8_t> bytes, bool beginsAfterF0, int device, TMessageView& out)
{
    if (!beginsAfterF0) {
        if (bytes.empty() || bytes[0] != kSysExStart)
            return kLinkNotSysEx;
        // Dropping F0 here lets both entry paths share the offsets below, where inner[0] is the
        // maker byte.
        bytes = bytes.subspan(1);
    }
    // 7D status 2A F7 at least.
    if (bytes.size() < 4 || bytes.back() != kSysExEnd)
        return kLinkNotSysEx;
    const auto inner = bytes.first(bytes.size() - 1);
    for (std::uint8_t b : inner)
        if (b >= 0x80)
            return kLinkBadDataByte;
    // inner has at least three bytes here, because four bytes with F7 last were required above.
    if (inner[0] != kMakerByte || inner[2] != kProductGroup)
        return kLinkForeign;
    const std::uint8_t msgClass = inner[1] >> 4;
    const std::uint8_t dev = inner[1] & 0x0F;
    // The status byte is below 80, so the class is 0 to 7; only 0 to 3 are accepted.
    if (msgClass > kClassRequest)
        return kLinkWrongClass;
    if (device != kAnyDevice && dev != device)
        return kLinkOtherDevice;
    TMessageView v;
    v.msgClass = msgClass;
    v.device = dev;
    if (msgClass == kClassBulkBlock) {
        v.body = inner.subspan(3);
    } else {
        // Classes 1n to 3n need 0B and a type byte after 2A, so five bytes before F7.
        if (inner.size() < 5)
            return kLinkNotSysEx;
        if (inner[3] != kModelByte)
            return kLinkForeign;
        v.type = inner[4];
        v.body = inner.subspan(5);
    }
    // out is written only on success, so every refusal leaves it as it was.
    out = v;
    return kLinkOk;
}

std::int32_t parseMessage(const QByteArray& bytes, int device, TMessageView& out)
{
    return parseMessage(asBytes(bytes), false, device, out);
}

std::int32_t encodeSignOfLife(QByteArray& out, int device)
{
    TByteWriter w(out);
    w.head(kClassSend, device, kTypeSignOfLife);
    w.end();
    return w.finish();
}

bool isSignOfLife(const TMessageView& view)
{
    // The empty body keeps a message of the same class and type that carries data from counting as
    // a sign of life.
    return view.msgClass == kClassSend && view.type == kTypeSignOfLife && view.body.empty();
}

} // namespace NS_SyncUtil
