/*
 * Builds and parses parameter changes (class 1n) and parameter requests (class 3n). Their body is
 * three index-coded fields, element, parameter and channel, each stored as its number plus one; a
 * change then adds five-byte values. The element-based encoders look up the type and base through
 * paramMessageType and answer kLinkNothingToSend for an element without a type. The message-based
 * encoders check the type through paramTypeBase and write the element relative to its base. The
 * decoders undo the base and check the fields against the counts given through IElementCounts.
 */
#include "mixcore/link/coding/paramcoding.h"

#include "mixcore/link/coding/elementgroups.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

namespace NS_SyncUtil {
namespace {

void writeValues(TByteWriter& w, std::span<const std::int32_t> values)
{
    // writeValue covers every 32-bit value, so no value refuses.
    for (std::int32_t v : values)
        w.value(v);
}

} // namespace

int allChannelCount(const IElementCounts& counts, int element)
{
    const int n = counts.numChannels(element);
    // The extra-channel element has kExtraChannels more channels than the counts report.
    return element == kExtraChannelsElement ? n + kExtraChannels : n;
}

std::int32_t encodeParamChange(QByteArray& out, int device, int element, int parameter, int channel,
                               std::int32_t value)
{
    std::uint8_t type = 0;
    int base = 0;
    // A negative element skips the lookup and is passed on with type 0 and base 0; the
    // message-based encoder's checks then decide.
    if (element >= 0 && !paramMessageType(element, type, base)) {
        out.clear();
        return kLinkNothingToSend;
    }
    TParamChange m;
    m.type = type;
    m.element = element;
    m.parameter = parameter;
    m.channel = channel;
    m.values = {value};
    return encodeParamChange(out, device, m);
}

std::int32_t encodeParamChangeAllParams(QByteArray& out, int device, int element, int channel,
                                        std::span<const std::int32_t> values)
{
    std::uint8_t type = 0;
    int base = 0;
    if (element >= 0 && !paramMessageType(element, type, base)) {
        out.clear();
        return kLinkNothingToSend;
    }
    TParamChange m;
    m.type = type;
    m.element = element;
    m.channel = channel;
    m.allParameters = true;
    // The encoder checks only that this list is not empty, not that its length matches the
    // element's parameters.
    m.values.assign(values.begin(), values.end());
    return encodeParamChange(out, device, m);
}

std::int32_t encodeParamChange(QByteArray& out, int device, const TParamChange& msg)
{
    TByteWriter w(out);
    int base = 0;
    if (!paramTypeBase(msg.type, base))
        w.refuse();
    // A change may cover all parameters or all channels, not both at once. A change of a single
    // parameter on a single channel needs exactly one value.
    if (msg.allParameters && msg.allChannels)
        w.refuse();
    if (!msg.allParameters && !msg.allChannels && msg.values.size() != 1)
        w.refuse();
    if (msg.values.empty())
        w.refuse();
    w.head(kClassSend, device, msg.type);
    // The element is written relative to its type's base: element equal to base gives field 1.
    w.index(msg.element - base + 1);
    if (msg.allParameters) {
        w.index(kAllParametersField);
    } else {
        // A parameter whose field would equal the all-parameters marker is refused, so it cannot
        // be read back as all parameters.
        if (msg.parameter < 0 || msg.parameter + 1 == kAllParametersField)
            w.refuse();
        w.index(msg.parameter + 1);
    }
    if (msg.allChannels) {
        if (msg.channelField != kAllChannelsField && msg.channelField != kAllChannelsWideField)
            w.refuse();
        w.index(msg.channelField);
    } else {
        // Only the wide marker is refused here. The decoder takes kAllChannelsField as all
        // channels only for an element with at most 126 channels.
        if (msg.channel < 0 || msg.channel + 1 == kAllChannelsWideField)
            w.refuse();
        w.index(msg.channel + 1);
    }
    writeValues(w, msg.values);
    w.end();
    return w.finish();
}

std::int32_t encodeParamRequest(QByteArray& out, int device, int element, int parameter, int channel)
{
    std::uint8_t type = 0;
    int base = 0;
    if (element >= 0 && !paramMessageType(element, type, base)) {
        out.clear();
        return kLinkNothingToSend;
    }
    return encodeParamRequest(out, device, TParamRequest{type, element, parameter, channel});
}

std::int32_t encodeParamRequest(QByteArray& out, int device, const TParamRequest& msg)
{
    TByteWriter w(out);
    int base = 0;
    if (!paramTypeBase(msg.type, base))
        w.refuse();
    w.head(kClassRequest, device, msg.type);
    // Apart from the type check, the only refusal is the index coding's range of 1 to 16510 for
    // each field.
    w.index(msg.element - base + 1);
    w.index(msg.parameter + 1);
    w.index(msg.channel + 1);
    w.end();
    return w.finish();
}

std::int32_t decodeParamChange(const TMessageView& view, const IElementCounts& counts, TSender sender,
                               TParamChange& out)
{
    if (view.msgClass != kClassSend)
        return kLinkWrongClass;
    int base = 0;
    if (!paramTypeBase(view.type, base))
        return kLinkWrongType;
    TByteReader r(view.body);
    int elementField = 0, paramField = 0, channelField = 0;
    // A field that runs out, or has a byte of 80 or above, reports kLinkBadLength.
    if (!r.index(elementField) || !r.index(paramField) || !r.index(channelField))
        return kLinkBadLength;

    TParamChange m;
    m.type = view.type;
    m.element = elementField - 1 + base;
    // A field reads as 1 to 16510, so the element is never below base and only its upper bound
    // needs checking.
    if (m.element >= counts.numElements())
        return kLinkBadField;

    const int numParams = counts.numParams(m.element);
    // The all-parameters marker counts only from the editor; from any other sender it is a plain
    // parameter number, checked against numParams.
    m.allParameters = sender == TSender::Editor && paramField == kAllParametersField;
    if (!m.allParameters) {
        m.parameter = paramField - 1;
        if (m.parameter >= numParams)
            return kLinkBadField;
    }

    const int numChannels = counts.numChannels(m.element);
    const int channelsAll = allChannelCount(counts, m.element);
    m.channelField = channelField;
    // With the same narrow marker field, an element of 126 channels reads it as all channels,
    // while an element of 200 channels reads it as the single channel field − 1.
    m.allChannels = (channelField == kAllChannelsField && numChannels <= 126) || channelField == kAllChannelsWideField;
    if (!m.allChannels) {
        // A single channel of the extra-channel element may lie in its four extra channels.
        m.channel = channelField - 1;
        if (m.channel >= channelsAll)
            return kLinkBadField;
    }
    if (m.allParameters && m.allChannels)
        return kLinkBadField;

    // A change of all channels of a 24-channel element needs 24 values (120 bytes). long long
    // keeps count × 5 from overflowing.
    const long long count = m.allParameters ? numParams : m.allChannels ? channelsAll : 1;
    // Counts that report zero parameters or channels would allow no values, so such a message is
    // refused.
    if (count < 1)
        return kLinkBadField;
    if (static_cast<long long>(r.remaining()) != count * 5)
        return kLinkBadLength;
    m.values.resize(static_cast<std::size_t>(count));
    // The length check above guarantees five bytes for each value, so these reads cannot fail.
    for (std::int32_t& v : m.values)
        r.value(v);
    out = std::move(m);
    return kLinkOk;
}

std::int32_t decodeParamRequest(const TMessageView& view, const IElementCounts& counts, TParamRequest& out)
{
    if (view.msgClass != kClassRequest)
        return kLinkWrongClass;
    int base = 0;
    if (!paramTypeBase(view.type, base))
        return kLinkWrongType;
    TByteReader r(view.body);
    int elementField = 0, paramField = 0, channelField = 0;
    // A request ends exactly after its three fields and carries no values.
    if (!r.index(elementField) || !r.index(paramField) || !r.index(channelField) || !r.atEnd())
        return kLinkBadLength;
    TParamRequest m{view.type, elementField - 1 + base, paramField - 1, channelField - 1};
    // Requests recognise no all-parameters or all-channels marker; every field is checked as a
    // plain number, with the extra channels counted.
    if (m.element >= counts.numElements() || m.parameter >= counts.numParams(m.element)
        || m.channel >= allChannelCount(counts, m.element))
        return kLinkBadField;
    out = m;
    return kLinkOk;
}

} // namespace NS_SyncUtil
