/*
 * Builds and reads the warning request, which has no body, and the console warning, whose text
 * length is written as a pair ahead of the text. The decoder reads into a local TConsoleWarning
 * and moves it into out only after every field and the length have passed.
 */
#include "mixcore/link/coding/warningcoding.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

namespace NS_SyncUtil {

std::int32_t encodeWarningRequest(QByteArray& out, int device)
{
    TByteWriter w(out);
    w.head(kClassRequest, device, kTypeWarning);
    w.end();
    return w.finish();
}

std::int32_t decodeWarningRequest(const TMessageView& view)
{
    if (view.msgClass != kClassRequest)
        return kLinkWrongClass;
    if (view.type != kTypeWarning)
        return kLinkWrongType;
    return view.body.empty() ? kLinkOk : kLinkBadLength;
}

std::int32_t encodeWarning(QByteArray& out, int device, const TConsoleWarning& warning)
{
    TByteWriter w(out);
    w.head(kClassSend, device, kTypeWarning);
    w.pair(warning.number);
    w.byte(warning.level);
    w.byte(warning.seconds);
    w.pair(static_cast<int>(warning.text.size()));
    w.data(asBytes(warning.text));
    w.end();
    return w.finish();
}

std::int32_t decodeWarning(const TMessageView& view, TConsoleWarning& out)
{
    if (view.msgClass != kClassSend)
        return kLinkWrongClass;
    if (view.type != kTypeWarning)
        return kLinkWrongType;
    TByteReader r(view.body);
    TConsoleWarning m;
    std::uint16_t length = 0;
    // Each read answers false when the body runs short, so a body cut off before the length field
    // is refused.
    if (!r.pair(m.number) || !r.byte(m.level) || !r.byte(m.seconds) || !r.pair(length))
        return kLinkBadLength;
    // The length must match exactly what is left. A length of 5 needs five bytes after the six
    // field bytes; one byte more or fewer is refused.
    if (r.remaining() != length)
        return kLinkBadLength;
    r.bytes(length, m.text);
    out = std::move(m);
    return kLinkOk;
}

} // namespace NS_SyncUtil
