/*
 * Describes the fifteen meter groups in one table. From that table it derives the request keys,
 * the five selector bytes of a meter request and the level-data length that each single-group data
 * message must carry. Encoders build through TByteWriter and learn of a refused field only at
 * finish. Decoders take a view already framed by parseMessage, check class, type and length in
 * that order, and fill their output only on success. meterLevelBytes is the one length rule that
 * encodeMeterData and decodeMeterData both apply.
 */
#include "mixcore/link/coding/metercoding.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

#include <algorithm>

namespace NS_SyncUtil {
namespace {

// Each base is the previous base plus channels times parameters: input 64 × 16 = 1024 gives the
// mix base 1024, mix 24 × 12 = 288 gives 1312, and effects 8 × 20 = 160 after 1560 gives the clip
// base 1720.
constexpr TMeterGroup kGroups[kMeterGroupCount] = {
    {64, 16, 0, 24},   // 0 input
    {24, 12, 1024, 24}, // 1 mix
    {8, 12, 1312, 8},  // 2 matrix
    {4, 12, 1408, 4},  // 3 stereo
    {2, 2, 1456, 2},   // 4 cue
    {3, 3, 1460, 3},   // 5 monitor
    {2, 2, 1469, 2},   // 6 analogue 2-track in
    {3, 2, 1473, 3},   // 7 digital 2-track in
    {3, 2, 1479, 3},   // 8 digital 2-track out
    {1, 2, 1485, 1},   // 9 oscillator
    {1, 2, 1487, 1},   // 10 talkback
    {20, 2, 1489, 20}, // 11 GEQ
    {31, 1, 1529, 31}, // 12 GEQ spectrum analyser
    {8, 20, 1560, 8},  // 13 effects
    {24, 5, 1720, 1},  // 14 clip lamps (bit-coded)
};

// Input meter blocks: 24 channels from a multiple of 24; parameters 7 to 15
// end at channel 56, the others at 64.
constexpr int kInputBlock = 24;

} // namespace

std::span<const TMeterGroup> meterGroups()
{
    return kGroups;
}

TMeterSelector meterSelectorAll()
{
    return {kMeterSelectAll, 0, 0, 0, 0};
}

TMeterSelector meterSelectorStop()
{
    return {kMeterSelectStop, 0, 0, 0, 0};
}

// Byte 3 of a group selector is always 0. For example, meterGroupKey(0, 3, 30) is 00031818, which
// gives the selector 00 03 18 00 18.
TMeterSelector meterSelectorForKey(std::uint32_t key)
{
    return {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>((key >> 16) & 0xFF),
            static_cast<std::uint8_t>((key >> 8) & 0xFF), 0, static_cast<std::uint8_t>(key & 0xFF)};
}

std::uint32_t meterGroupKey(int group, int parameter, int channel)
{
    if (group < 0 || group >= kMeterGroupCount)
        return 0;
    // Integer division rounds down, so channel 30 becomes first channel 24 and channel 23 becomes
    // 0.
    const int first = group == 0 ? channel / kInputBlock * kInputBlock : 0;
    return static_cast<std::uint32_t>(group) << 24 | static_cast<std::uint32_t>(parameter & 0xFF) << 16
        | static_cast<std::uint32_t>(first & 0xFF) << 8 | static_cast<std::uint32_t>(kGroups[group].valuesPerRequest);
}

int meterLevelBytes(int group, int parameter, int channel)
{
    if (group < 0 || group >= kMeterGroupCount)
        return -1;
    if (group == kClipGroup) {
        // Parameter 7F selects all five clip parameters (20 bytes), 0 to 4 selects one (4 bytes),
        // and any other number selects none (0 bytes).
        const int selected = parameter == kMeterAllParameters ? kGroups[group].parameters
            : parameter >= 0 && parameter < kGroups[group].parameters ? 1 : 0;
        return 4 * selected;
    }
    int values = kGroups[group].valuesPerRequest;
    if (group == 0) {
        const int end = parameter >= 7 && parameter <= 15 ? 56 : 64;
        // Worked numbers: parameter 8 from channel 48 gives min(56 − 48, 24) = 8 values (16
        // bytes), channel 30 gives 0 because it is not a multiple of 24, and channel 72 clamps to
        // 0.
        values = channel % kInputBlock != 0 ? 0 : std::clamp(end - channel, 0, kInputBlock);
    }
    // Each level value takes two 7-bit bytes.
    return 2 * values;
}

std::int32_t encodeMeterRequest(QByteArray& out, int device, const TMeterSelector& selector)
{
    TByteWriter w(out);
    w.head(kClassRequest, device, kTypeMeter);
    // Selector bytes pass through data(), so any byte above 7F makes finish refuse the whole
    // request.
    w.data(selector);
    w.end();
    return w.finish();
}

std::int32_t decodeMeterRequest(const TMessageView& view, TMeterSelector& out)
{
    if (view.msgClass != kClassRequest)
        return kLinkWrongClass;
    if (view.type != kTypeMeter)
        return kLinkWrongType;
    // out.size() is the fixed selector length of five, so this refuses both short and long bodies.
    if (view.body.size() != out.size())
        return kLinkBadLength;
    TMeterSelector s;
    std::copy(view.body.begin(), view.body.end(), s.begin());
    const bool allOrStop = (s[0] == kMeterSelectAll || s[0] == kMeterSelectStop) && s[1] == 0 && s[2] == 0
        && s[3] == 0 && s[4] == 0;
    // s[0] is unsigned, so a group selector is 0 to 14 with only the fourth byte forced to zero.
    const bool group = s[0] < kMeterGroupCount && s[3] == 0;
    if (!allOrStop && !group)
        return kLinkBadField;
    out = s;
    return kLinkOk;
}

std::int32_t encodeMeterData(QByteArray& out, int device, const TMeterData& data)
{
    TByteWriter w(out);
    const int expected = data.all ? kMeterAllLevelBytes : meterLevelBytes(data.group, data.parameter, data.channel);
    // The refusal is only flagged, and the fields are still written; finish then clears
    // everything. A group above 14 yields -1 from meterLevelBytes, which no size matches, so it is
    // always refused.
    if (data.levels.size() != expected)
        w.refuse();
    w.head(kClassSend, device, kTypeMeter);
    if (data.all) {
        // An all-meters message writes 7E 00 00 whatever the group, parameter and channel fields
        // hold.
        w.raw(kMeterSelectAll);
        w.raw(0);
        w.raw(0);
    } else {
        w.byte(data.group);
        w.byte(data.parameter);
        w.byte(data.channel);
    }
    w.data(asBytes(data.levels));
    w.end();
    return w.finish();
}

std::int32_t decodeMeterData(const TMessageView& view, TMeterData& out)
{
    if (view.msgClass != kClassSend)
        return kLinkWrongClass;
    if (view.type != kTypeMeter)
        return kLinkWrongType;
    if (view.body.size() < 3)
        return kLinkBadLength;
    TMeterData d;
    d.group = view.body[0];
    d.parameter = view.body[1];
    d.channel = view.body[2];
    d.all = d.group == kMeterSelectAll;
    int expected = 0;
    if (d.all) {
        if (d.parameter != 0 || d.channel != 0)
            return kLinkBadField;
        expected = kMeterAllLevelBytes;
    } else {
        expected = meterLevelBytes(d.group, d.parameter, d.channel);
        if (expected < 0)
            return kLinkBadField;
    }
    // The body has at least three bytes and expected is not negative here, so neither side of the
    // comparison can wrap.
    if (view.body.size() - 3 != static_cast<std::size_t>(expected))
        return kLinkBadLength;
    d.levels = toByteArray(view.body.subspan(3));
    out = std::move(d);
    return kLinkOk;
}

} // namespace NS_SyncUtil
