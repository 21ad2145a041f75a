/*
 * Builds and reads the two time-code messages: the request, whose body is one start or stop byte,
 * and the time code, whose body is four bytes. Each encoder writes the head, the body and the end
 * through one TByteWriter and answers what finish() reports. Each decoder checks class, then type,
 * then length, then fields, and writes its output only when every check passes.
 */
#include "mixcore/link/coding/timecodecoding.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

namespace NS_SyncUtil {

std::int32_t encodeTimeCodeRequest(QByteArray& out, int device, bool start)
{
    TByteWriter w(out);
    w.head(kClassRequest, device, kTypeTimeCode);
    w.raw(start ? kTimeCodeStart : kTimeCodeStop);
    w.end();
    return w.finish();
}

std::int32_t decodeTimeCodeRequest(const TMessageView& view, bool& start)
{
    if (view.msgClass != kClassRequest)
        return kLinkWrongClass;
    if (view.type != kTypeTimeCode)
        return kLinkWrongType;
    if (view.body.size() != 1)
        return kLinkBadLength;
    if (view.body[0] != kTimeCodeStart && view.body[0] != kTimeCodeStop)
        return kLinkBadField;
    // The check above lets only 00 or 7F through, so false here always means 7F, stop.
    start = view.body[0] == kTimeCodeStart;
    return kLinkOk;
}

std::int32_t encodeTimeCode(QByteArray& out, int device, const TTimeCode& tc)
{
    TByteWriter w(out);
    w.head(kClassSend, device, kTypeTimeCode);
    w.byte(tc.hours);
    w.byte(tc.minutes);
    w.byte(tc.seconds);
    w.byte(tc.frames);
    w.end();
    return w.finish();
}

std::int32_t decodeTimeCode(const TMessageView& view, TTimeCode& out)
{
    if (view.msgClass != kClassSend)
        return kLinkWrongClass;
    if (view.type != kTypeTimeCode)
        return kLinkWrongType;
    if (view.body.size() != 4)
        return kLinkBadLength;
    out = TTimeCode{view.body[0], view.body[1], view.body[2], view.body[3]};
    return kLinkOk;
}

} // namespace NS_SyncUtil
