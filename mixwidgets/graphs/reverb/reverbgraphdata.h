#pragma once
// The fixed data of the reverb graph: the geometry of its pseudo-3-D box, the
// zoom spans of the time axis, the frequency graduation, the colours and
// their diffusion gradients, the six presets and the table of its ten knobs;
// and the graduation points the graph computes from the box corners (the
// background picture puts its grid at exactly these points).

#include <QColor>
#include <QPoint>

#include <array>

namespace ReverbGraph {

// Box corners in widget pixels (x right, y down).
inline constexpr QPoint kDragOrigin{13, 30};
inline constexpr QPoint P0{39, 293};  // front-bottom-left: time 0, 20 Hz, lowest level
inline constexpr QPoint P1{129, 203}; // back-bottom-left: time 0, 20 kHz
inline constexpr QPoint P2{409, 203}; // back-bottom-right
inline constexpr QPoint P3{319, 293}; // front-bottom-right: end of the time span
inline constexpr QPoint P4{39, 209};  // front-top-left: highest level
inline constexpr QPoint P5{129, 119}; // back-top-left
inline constexpr QPoint P6{409, 119}; // back-top-right
inline constexpr QPoint P7{319, 209}; // front-top-right

inline constexpr int kTimePoints = P3.x() - P0.x();  // n: 280
inline constexpr int kFreqPoints = P1.x() - P0.x();  // m: 90
inline constexpr int kBoxHeight = P0.y() - P4.y();   // 84

// Time span of the x axis in ms per zoom index.
inline constexpr int kZooms = 9;
inline constexpr std::array<int, kZooms> kZoomSpanMs{500, 1000, 2000, 3000, 4000, 5000, 10000, 25000, 50000};
inline constexpr int kInitialZoom = 8;
// The first zoom whose span exceeds t by 5 %; the last when none does.
int ZoomFor(float timeMs);

inline constexpr int kFreqTicks = 10;
inline constexpr std::array<float, kFreqTicks> kFreqGraduationHz{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
inline constexpr int kTimeTicks = 21;
inline constexpr int kAmpTicks = 13;

// The graduation points and the envelope planes.
struct Graduation {
    std::array<QPoint, kTimeTicks> timeTickFront, timeTickBack;
    std::array<QPoint, kAmpTicks> ampTickFront, ampTickBack;
    std::array<QPoint, kFreqTicks> freqTickTop, freqTickBottom, freqTickRight;
    // Floor points where each band's plane meets the left (start) and the
    // right (end) floor edge; band 0 at 100 Hz, 1 at 1 kHz, 2 at 10 kHz.
    std::array<QPoint, 3> bandStart, bandEnd;
};
Graduation ComputeGraduation();

// Colours.
inline constexpr int kGradientSteps = 11;
using Gradient = std::array<QRgb, kGradientSteps>;
extern const QRgb kMarkerColor;
extern const QRgb kRtCurveColor;
extern const QRgb kFilterCurveColor;
// Per band (0, 1, 2): envelope outline and fill by diffusion 0 .. 10.
extern const std::array<Gradient, 3> kBandLineGradient;
extern const std::array<Gradient, 3> kBandFillGradient;

// Presets: a name and the values of the graph's parameters 0 .. 13 by id
// (ids 0 and 13 are carried but not applied).
inline constexpr int kPresets = 6;
inline constexpr int kPresetValues = 14;
struct Preset {
    const char* name;
    std::array<float, kPresetValues> values;
};
extern const std::array<Preset, kPresets> kPresetTable;

// Value text of a knob: the parameter's formatter in ReverbUtils.
using KnobFormatter = int (*)(float, char*);

// The ten knobs in creation order; the k-th (from 1) binds to effect
// parameter k of the graph's effect unit. Points are graph pixels; the picture
// is "rx8c_revb_" + picture.
struct KnobSpec {
    int id;
    const char* objectName;
    const char* picture;
    QPoint trackStart;
    QPoint trackEnd;
    QPoint textOrigin;
    int textWidth;
    bool threeRows;
    float minValue;
    float maxValue;
    KnobFormatter formatter;
};
inline constexpr int kKnobs = 10;
extern const std::array<KnobSpec, kKnobs> kKnobTable;

} // namespace ReverbGraph
