#pragma once
// What the input and gain-reduction meter windows build alike: the base
// frame with its picture, the x of a strip in the channel rows, the
// pair-state row under a channel row, the level meter of a strip and the
// fader levels their strips show in small figures.

#include "plugins/common/metercommon.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>

class CLabelDisplay;
class CSimpleNotifier;
class IMemAPI;
class QFrame;
class QGridLayout;
namespace NS_Utilities {
class CGridLayout;
}
class QObject;
class StateDisplayWidget;

namespace NSMeterWindow {

// The base frame of both windows and the picture in it.
constexpr QSize kBaseFrame(703, 576);
// The colour of the frame where the picture does not reach.
const QColor kWindowColour(0x2a, 0x2b, 0x35);
// The fader-level labels.
const QColor kLevelText(74, 94, 166);
const QColor kLevelBackground(31, 32, 42);
// Pair-state rows: the band and its twelve markers.
constexpr QSize kPairBand(612, 7);
constexpr QSize kPairMarker(8, 7);
constexpr int kPairMarkers = 12;

// The base frame: a child of parent at 0, 0 of kBaseFrame, with the named
// picture at its top left and kWindowColour around it.
QFrame* baseFrame(QWidget* parent, const char* name, const char* pictureName);

// The skeleton of a meter form: a one-cell grid layout without margins or
// spacing holding the container, and in the container the base frame.
struct FormSkeleton {
    QGridLayout* layout = nullptr;
    QWidget* container = nullptr;
    QFrame* base = nullptr;
};
FormSkeleton formSkeleton(QWidget* form, const char* layoutName, const char* containerName, const char* baseName,
                          const char* pictureName);

// Sets a grid builder's fields: the group at origin, count cells of base
// numbered from first, perRow to a row with the gaps between them.
void configureGrid(NS_Utilities::CGridLayout& grid, const QPoint& origin, int base, int count, int perRow = 1,
                   int colGap = 0, int rowGap = 0, int first = 1);

// The x of strip d (0-23) of a channel row within the grid group: 25 pixels
// a strip, 8 more after every eighth.
int channelStripX(int d);
// The x of marker k (0-11) within its band: over the gap between the two
// strips of pair k.
int pairMarkerX(int k);

// A pair-state row for base 0 (channels 1-24) or 1 (25-48) at the point:
// the band follows the console's pair mode, marker k the pair switch of
// channel 2 (k + 12 base). Empty names leave the widgets unnamed.
StateDisplayWidget* pairStateRow(QWidget* parent, const QPoint& point, int base, const QString& bandName = {},
                                 const QString& markerName = {});

// A fader-level label of a strip at the geometry.
CLabelDisplay* levelLabel(QWidget* strip, const QRect& geometry, const QString& name = {});

// The font of the level labels: the window's font in the dot font at 8.
QFont levelFont(const QWidget* window);

// What a fader-level text shows: a text of four characters its first two
// ("-\u221EdB" gives "-\u221E"), any other loses its last three ("-10.05dB"
// gives "-10.0").
QString shortLevelText(const QString& text);

// For every strip that holds a CLabelDisplay: the first gets the font and a
// notifier on channel i's fader that reports to receiver's slot, with the
// label as its user data.
void watchFaderLevels(IMemAPI& api, QObject* receiver, const MeterStripList& strips, const QFont& font,
                      const char* slot);

// Shows the fader value in the label that the notifier carries (the memory
// API's fader-level text, shortened); nothing without a notifier, an API or
// a label.
void showFaderLevel(IMemAPI* api, int value, const CSimpleNotifier* notifier);

} // namespace NSMeterWindow
