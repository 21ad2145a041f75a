/*
 * Defines the meter address tables and binds the meters of a strip list to them. meterModeChange
 * takes the entry for a metering point from a kind's tables and hands it to one of three reconnect
 * functions. Each of these walks the strip positions and builds addresses as a two-digit channel
 * code followed by a table entry. Through bindStrip, the strip's first meter gets the level
 * address and its second the overload address; bindMeter sets the address and assigns the meter to
 * the memory API. Strips are read only through stripAt, so a short list binds only the strips it
 * holds.
 */
#include "plugins/common/metercommon.h"

#include "mixwidgets/meters/cmeter.h"
#include "parambind/imemapi.h"

#include <QFrame>

namespace NSMeterCommon {

const QString _faderAddrs[4] = {
    QStringLiteral("kInputFader/kFader"),
    QStringLiteral("kMixFader/kFader"),
    QStringLiteral("kMatrixFader/kFader"),
    QStringLiteral("kStereoFader/kFader"),
};

const QString _inMeterPointLabels = QStringLiteral("PRE ATT;PRE GATE;PRE FADER;POST FADER;POST ON;");
const QString _outMeterPointLabels = QStringLiteral("PRE EQ;PRE FADER;POST FADER;POST ON;POST DELAY;");
const QString _cueMonMeterPointLabels = QStringLiteral("PRE DELAY;POST DELAY;");

const QString _inMeterAddrs[5] = {
    QStringLiteral("kMeterInputRaw/kMeterInPreAtt"),    QStringLiteral("kMeterInputRaw/kMeterInPreGate"),
    QStringLiteral("kMeterInputRaw/kMeterInPreFader"),  QStringLiteral("kMeterInputRaw/kMeterInPostFader"),
    QStringLiteral("kMeterInputRaw/kMeterInPostOn"),
};

const QString _inOverloadAddrs[3] = {
    QStringLiteral("kMeterSigmaClip/kMeterInput1_24"),
    QStringLiteral("kMeterSigmaClip/kMeterInput25_48"),
    QStringLiteral("kMeterSigmaClip/kMeterStIn_FxRtn"),
};

const QString _mixMeterAddrs[5] = {
    QStringLiteral("kMeterMixRaw/kMeterOutPreEQ"),     QStringLiteral("kMeterMixRaw/kMeterOutPreFader"),
    QStringLiteral("kMeterMixRaw/kMeterOutPostFader"), QStringLiteral("kMeterMixRaw/kMeterOutPostOn"),
    QStringLiteral("kMeterMixRaw/kMeterOutPostDelay"),
};

const QString _matrixMeterAddrs[5] = {
    QStringLiteral("kMeterMatrixRaw/kMeterOutPreEQ"),     QStringLiteral("kMeterMatrixRaw/kMeterOutPreFader"),
    QStringLiteral("kMeterMatrixRaw/kMeterOutPostFader"), QStringLiteral("kMeterMatrixRaw/kMeterOutPostOn"),
    QStringLiteral("kMeterMatrixRaw/kMeterOutPostDelay"),
};

const QString _stereoMeterAddrs[5] = {
    QStringLiteral("kMeterStereoRaw/kMeterOutPreEQ"),     QStringLiteral("kMeterStereoRaw/kMeterOutPreFader"),
    QStringLiteral("kMeterStereoRaw/kMeterOutPostFader"), QStringLiteral("kMeterStereoRaw/kMeterOutPostOn"),
    QStringLiteral("kMeterStereoRaw/kMeterOutPostDelay"),
};

const QString _outOverloadAddrs[2] = {
    QStringLiteral("kMeterSigmaClip/kMeterMix"),
    QStringLiteral("kMeterSigmaClip/kMeterMatrix_Stereo"),
};

const QString _monMeterAddrs[2] = {
    QStringLiteral("kMeterMonitorRaw/kMeterMonPreDelay"),
    QStringLiteral("kMeterMonitorRaw/kMeterMonPostDelay"),
};

const QString _cueMeterAddrs[2] = {
    QStringLiteral("kMeterCueRaw/kMeterCuePreDelay"),
    QStringLiteral("kMeterCueRaw/kMeterCuePostDelay"),
};

const QString _grMeterAddrs[5] = {
    QStringLiteral("kMeterInputRaw/kMeterInCompGR"),  QStringLiteral("kMeterInputRaw/kMeterInGateGR"),
    QStringLiteral("kMeterMixRaw/kMeterOutCompGR"),   QStringLiteral("kMeterMatrixRaw/kMeterOutCompGR"),
    QStringLiteral("kMeterStereoRaw/kMeterOutCompGR"),
};

namespace {

// Channels of the input overload groups.
constexpr int kInputGroupSize = 24;
// Strips of the output kind: 24 mixes, 8 matrices, 4 stereo outputs.
constexpr int kMixStrips = 24;
constexpr int kMatrixStrips = 8;
// 36 output positions: 24 mix, 8 matrix and 4 stereo; the monitor and cue strips follow from
// position 36.
constexpr int kOutputStrips = 36;
constexpr int kMonitorStrips = 3;

// The strip at position i, or null past the list's end.
QWidget* stripAt(const MeterStripList& strips, int i)
{
    // Turns a position past the end, or a deleted strip (its QPointer then yields null), into
    // null, which gives no meters and so binds nothing.
    return i >= 0 && i < strips.size() ? strips.at(i).data() : nullptr;
}

// Binds the level meter and, with an overload address, the overload lamp of
// one strip; a missing meter is skipped.
void bindStrip(IMemAPI& api, const QWidget* strip, const QString& level, int levelIndex, const QString& overload = {},
               int overloadIndex = 0)
{
    const QList<CMeter*> meters = stripMeters(strip);
    if (!meters.isEmpty())
        bindMeter(api, *meters.at(0), level, levelIndex);
    // Only the default null overload address skips the lamp; the callers' overload addresses
    // always start with a channel code, so a second meter is then always bound.
    if (meters.size() > 1 && !overload.isNull())
        bindMeter(api, *meters.at(1), overload, overloadIndex);
}

template <std::size_t N>
QString entryOf(const QString (&table)[N], int point)
{
    // A point outside 0..N-1 gives a null string, and the caller still binds, with the bare
    // channel code as the address.
    return point >= 0 && std::size_t(point) < N ? table[point] : QString();
}

} // namespace

QString channelCode(int channel)
{
    // Only the low byte counts: channel 5 gives "05", channel 300 (0x12C) gives "2c", and -1 gives
    // "ff".
    return QString::asprintf("%02x", unsigned(channel) & 0xFFu);
}

QList<CMeter*> stripMeters(const QWidget* strip)
{
    // A null strip also fails the cast, so it yields no meters.
    if (!qobject_cast<const QFrame*>(strip))
        return {};
    // findChildren walks the children in creation order, depth first.
    return strip->findChildren<CMeter*>();
}

void bindMeter(IMemAPI& api, CMeter& meter, const QString& address, int serverIndex)
{
    meter.setNamedAddress(address);
    api.MAPI_assignServer(&meter, serverIndex);
}

void reconnectInputMeter(IMemAPI* api, MeterStripList& strips, const QString& point)
{
    if (!api)
        return;
    for (int i = 0; i < strips.size(); ++i) {
        // Positions form groups of 24, and every position from 48 on stays in group 2: position 30
        // is group 1, place 6; position 60 is group 2, place 12; position 80 is group 2, place 32.
        const int group = qMin(i / kInputGroupSize, 2);
        const int place = i - group * kInputGroupSize;
        // The level source is indexed by the strip's position and the lamp by its place in the
        // group.
        bindStrip(*api, stripAt(strips, i), channelCode(i) + point, i, channelCode(place) + _inOverloadAddrs[group],
                  place);
    }
}

void reconnectOutputMeter(IMemAPI* api, MeterStripList& strips, const QString& mixPoint, const QString& matrixPoint,
                          const QString& stereoPoint)
{
    if (!api)
        return;
    // Runs over all 36 output positions whatever the list's size; positions past the end bind
    // nothing.
    for (int i = 0; i < kOutputStrips; ++i) {
        QString level;
        QString overload;
        int place = 0;
        if (i < kMixStrips) {
            level = channelCode(i) + mixPoint;
            place = i;
            overload = channelCode(place) + _outOverloadAddrs[0];
        } else {
            // The matrices and then the stereo outputs share one overload
            // group: matrices 0-7, stereo 8-11.
            place = i - kMixStrips;
            // Position 30 is matrix 6: level "06" plus matrixPoint, overload place 6. Position 33
            // is stereo output 1: level "01" plus stereoPoint, overload place 9.
            level = i < kMixStrips + kMatrixStrips ? channelCode(place) + matrixPoint
                                                   : channelCode(i - kMixStrips - kMatrixStrips) + stereoPoint;
            overload = channelCode(place) + _outOverloadAddrs[1];
        }
        bindStrip(*api, stripAt(strips, i), level, i, overload, place);
    }
}

void reconnectCueMonMeter(IMemAPI* api, MeterStripList& strips, const QString& monitorPoint, const QString& cuePoint)
{
    if (!api)
        return;
    // Positions below 36 are left alone. Position 36 is monitor 0 and position 39 is cue 0. These
    // strips get no overload address, so a second meter keeps its binding.
    for (int i = kOutputStrips; i < strips.size(); ++i) {
        const int monitor = i - kOutputStrips;
        const QString level = monitor < kMonitorStrips ? channelCode(monitor) + monitorPoint
                                                       : channelCode(monitor - kMonitorStrips) + cuePoint;
        bindStrip(*api, stripAt(strips, i), level, i);
    }
}

void meterModeChange(IMemAPI* api, MeterStripList& strips, int point, int kind)
{
    switch (kind) {
    case kInputKind:
        reconnectInputMeter(api, strips, entryOf(_inMeterAddrs, point));
        break;
    case kOutputKind:
        reconnectOutputMeter(api, strips, entryOf(_mixMeterAddrs, point), entryOf(_matrixMeterAddrs, point),
                             entryOf(_stereoMeterAddrs, point));
        break;
    case kCueMonKind:
        reconnectCueMonMeter(api, strips, entryOf(_monMeterAddrs, point), entryOf(_cueMeterAddrs, point));
        break;
    default:
        break;
    }
}

} // namespace NSMeterCommon
