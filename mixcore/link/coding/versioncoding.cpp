/*
 * Builds and reads the software-version request, whose body is one unit byte, and the software
 * version, whose body is the unit and eight text bytes. Encoders check their input first and call
 * refuse() before writing, yet every later writer call still runs; the answer comes from finish().
 * Decoders check class, type, length and unit in that order, and touch the output only when all of
 * them pass.
 */
#include "mixcore/link/coding/versioncoding.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

namespace NS_SyncUtil {

std::int32_t encodeVersionRequest(QByteArray& out, int device, int unit)
{
    TByteWriter w(out);
    if (unit < 0 || unit >= kVersionUnits)
        w.refuse();
    w.head(kClassRequest, device, kTypeSoftwareVersion);
    w.byte(unit);
    w.end();
    return w.finish();
}

std::int32_t decodeVersionRequest(const TMessageView& view, int& unit)
{
    if (view.msgClass != kClassRequest)
        return kLinkWrongClass;
    if (view.type != kTypeSoftwareVersion)
        return kLinkWrongType;
    if (view.body.size() != 1)
        return kLinkBadLength;
    // kVersionUnits counts units 0 to 11, so a unit of 12 is the first one refused.
    if (view.body[0] >= kVersionUnits)
        return kLinkBadField;
    unit = view.body[0];
    return kLinkOk;
}

std::int32_t encodeVersion(QByteArray& out, int device, const TSoftwareVersion& version)
{
    TByteWriter w(out);
    if (version.unit >= kVersionUnits || version.text.size() != kVersionTextWidth)
        w.refuse();
    w.head(kClassSend, device, kTypeSoftwareVersion);
    w.byte(version.unit);
    w.data(asBytes(version.text));
    w.end();
    return w.finish();
}

std::int32_t decodeVersion(const TMessageView& view, TSoftwareVersion& out)
{
    if (view.msgClass != kClassSend)
        return kLinkWrongClass;
    if (view.type != kTypeSoftwareVersion)
        return kLinkWrongType;
    if (view.body.size() != 1 + kVersionTextWidth)
        return kLinkBadLength;
    if (view.body[0] >= kVersionUnits)
        return kLinkBadField;
    // subspan(1) skips the unit byte, which leaves exactly the eight text bytes the length check
    // allowed.
    out = TSoftwareVersion{view.body[0], toByteArray(view.body.subspan(1))};
    return kLinkOk;
}

} // namespace NS_SyncUtil
