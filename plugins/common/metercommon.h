#pragma once
// What the meter windows share: the named addresses of the console's meter
// sources (one per metering point), the labels of the metering points, the
// fader address the strips' level labels watch, and NSMeterCommon, which
// gives every meter of a strip list the source of one metering point and
// binds it, so that a window switches all its meters in one call.
//
// A strip list holds the window's strip frames in the order the grid made
// them; position i is channel i of the meter element. The list does not own
// the strips. A strip's meters are its CMeter descendants in creation order:
// the first is the level (or gain-reduction) meter, the second, where there
// is one, the overload lamp.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CMeter;
class IMemAPI;

using MeterStripList = QList<QPointer<QWidget>>;

namespace NSMeterCommon {

// Entry 0: the input channels' faders, which the level labels show.
extern const QString _faderAddrs[4];
// The pop-up labels of the metering points, in the order of the point
// parameters' values.
extern const QString _inMeterPointLabels;
extern const QString _outMeterPointLabels;
extern const QString _cueMonMeterPointLabels;
// The meter sources, indexed by the point's value (0 PRE ATT .. 4 POST ON
// for the inputs; 0 PRE EQ .. 4 POST DELAY for the outputs; 0 PRE DELAY,
// 1 POST DELAY for monitor and cue).
extern const QString _inMeterAddrs[5];
extern const QString _inOverloadAddrs[3];
extern const QString _mixMeterAddrs[5];
extern const QString _matrixMeterAddrs[5];
extern const QString _stereoMeterAddrs[5];
extern const QString _outOverloadAddrs[2];
extern const QString _monMeterAddrs[2];
extern const QString _cueMeterAddrs[2];
// 0 input compressors, 1 input gates, 2 mix, 3 matrix, 4 stereo compressors.
extern const QString _grMeterAddrs[5];

enum MeterKind { kInputKind = 0, kOutputKind = 1, kCueMonKind = 2 };

// The channel code of a meter address: two lower-case hexadecimal digits.
QString channelCode(int channel);

// The meters of a list entry: its CMeter descendants in creation order;
// none for a null entry or one that is not a QFrame.
QList<CMeter*> stripMeters(const QWidget* strip);

// Gives the meter its new address (dropping its subscription) and assigns
// it to the memory API, which subscribes it to the source the address names.
void bindMeter(IMemAPI& api, CMeter& meter, const QString& address, int serverIndex);

// Every strip's level meter to channel i of point, its overload lamp to the
// strip's place in its overload group (inputs 1-24, 25-48, stereo inputs
// and effect returns).
void reconnectInputMeter(IMemAPI* api, MeterStripList& strips, const QString& point);
// Strips 0-35 to 24 mix, 8 matrix and 4 stereo sources of one point, with
// their overload lamps; positions past the list's end are skipped.
void reconnectOutputMeter(IMemAPI* api, MeterStripList& strips, const QString& mixPoint, const QString& matrixPoint,
                          const QString& stereoPoint);
// The level meters of strips 36 and up to the 3 monitor, then the cue sources.
void reconnectCueMonMeter(IMemAPI* api, MeterStripList& strips, const QString& monitorPoint, const QString& cuePoint);
// The sources of point for kind (MeterKind). Within a kind a point outside
// its range binds every level meter to the bare channel code, which names no
// source, and still binds the overload lamps; another kind does nothing.
void meterModeChange(IMemAPI* api, MeterStripList& strips, int point, int kind);

} // namespace NSMeterCommon
