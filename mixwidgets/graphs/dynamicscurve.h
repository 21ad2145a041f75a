#pragma once
// The static transfer curves of a channel's dynamics processors, in whole dB:
// input -72 .. +18 dB across, output -72 .. +18 dB up. The transfer functions
// and the segment walks of the compressor and gate curve widgets, apart from
// the widgets so that they can be checked on their own.

#include <QLine>
#include <QList>
#include <QSize>
#include <QtGlobal>

class QPainter;

namespace NS_DynamicsCurve {

inline constexpr int kLowestLevel = -72;
inline constexpr int kHighestLevel = 18;
inline constexpr int kLevelSpan = kHighestLevel - kLowestLevel; // 90 dB

// The slopes of the ratio parameter 0 .. 15 (1:1 .. Inf:1); indexes outside
// the table take its nearest end.
double slope(int ratio);
// The expansion slopes of the compander kinds: type 2 and type 3.
inline constexpr int kCompanderHardSlopeRatio = 10; // 0.2
inline constexpr int kCompanderSoftSlopeRatio = 3;  // 0.666...

// The soft-knee lowering at an input level, before it is weighed by
// (1 - slope): knee2 is twice the knee parameter (0 hard, 1 .. 5 softer).
int kneeCorrection(int input, double slope, int threshold, int knee2);
int compressorOutputLevel(int input, double slope, int threshold, int knee2);
// A slope of 0 works as 0.01.
int expanderOutputLevel(int input, double slope, int threshold, int knee2);
// width: the knee parameter + 1; offset: the compander's output offset.
int companderOutputLevel(int input, double slope, int threshold, double expansionSlope, int width, int offset);
// Gate (type 0) lowers by range at and below the threshold; a ducker (any
// other type) above it.
int gateOutputLevel(int input, int threshold, int range, int type);

// What the compressor curve shows: the addressed threshold (0.1 dB), gain
// (0.1 dB), knee and ratio parameters with their limits, and the type (0
// compressor, 1 expander, 2 and 3 compander).
struct TCompressorSettings {
    qint16 threshold = 0, thresholdMin = 0, thresholdMax = 0;
    qint16 gain = 0, gainMin = 0, gainMax = 0;
    qint16 knee = 0, kneeMin = 0, kneeMax = 0;
    qint16 ratio = 0, ratioMin = 0, ratioMax = 0;
    qint16 type = 0;

    friend bool operator==(const TCompressorSettings&, const TCompressorSettings&) = default;
};

// What the gate curve shows: threshold (0.1 dB) and range (dB) with their
// limits, and the type (0 gate, else ducker).
struct TGateSettings {
    qint16 threshold = 0, thresholdMin = 0, thresholdMax = 0;
    qint16 range = 0, rangeMin = 0, rangeMax = 0;
    qint16 type = 0;
};

// The compressor curve's output level (dB) for an input level, with the
// threshold already clamped and in whole dB.
qint16 compressorCurveLevel(const TCompressorSettings& settings, int threshold, int input);

// The line segments of the compressor curve on a widget of the given size:
// the 90 input steps spread over width - 1 columns (steps on one column
// merged), clipped to the square.
QList<QLine> compressorSegments(const TCompressorSettings& settings, const QSize& size);

// The gate settings with threshold and range clamped to their limits.
TGateSettings clampedGate(const TGateSettings& settings);
// The line segments of the gate curve: one dB per pixel both ways from the
// bottom-left corner, clipped to -72 .. +18 dB. Takes clamped settings.
QList<QLine> gateSegments(const TGateSettings& settings, const QSize& size);

// Plots a line one point at a time along its longer axis, the other
// coordinate by truncating integer division.
void drawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2);
// Plots the segments (logical pixels) with drawPixelLine on the painter's
// device pixels: at 200 % the lines step by single device pixels between the
// same ends, each point as wide as the painter's pen (logical pixels).
void drawSegments(QPainter& painter, const QList<QLine>& segments);

} // namespace NS_DynamicsCurve
