// Reverb parameter conversions, value texts and the affine axis map.

#include "mixwidgets/graphs/reverb/reverbutils.h"

#include "mixwidgets/graphs/reverb/reverbtables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ReverbUtils {

namespace {

// x truncated to an integer and kept to 16 bits; values beyond the 32-bit
// range saturate there first.
short toShort(float x)
{
    // NaN fails x == x and maps to 0.
    if (!(x == x))
        return 0;
    const float t = std::trunc(x);
    // 2147483520 is the largest float below 2^31, so anything at or above it saturates to
    // INT32_MAX before the cast.
    const std::int32_t i = t >= 2147483520.0f ? INT32_MAX : t <= -2147483648.0f ? INT32_MIN
                                                                                 : static_cast<std::int32_t>(t);
    // Only the low 16 bits survive, so values outside the short range wrap: 70000 becomes 4464.
    return static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(i)));
}

int clampIndex(float v, int lo, int hi)
{
    // NaN and anything at or below lo give lo, anything at or above hi gives hi, and the rest is
    // truncated: 40.9 in 34..60 gives 40.
    if (!(v == v) || v <= static_cast<float>(lo))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(v);
}

template <typename... Args>
int format(char* out, const char* fmt, Args... args)
{
    const int n = std::snprintf(out, kTextSize, fmt, args...);
    // snprintf returns the length the whole text needs, or a negative value on error; clamping
    // makes the result the count actually stored, at most 31.
    return std::clamp(n, 0, kTextSize - 1);
}

int frequencyText(float hz, char* out)
{
    // Three forms: below 1 kHz whole hertz (500 gives " 500Hz"), up to 10 kHz one decimal in kHz
    // (2500 gives "2.5kHz"), above that whole kHz, truncated (12500 gives " 12kHz").
    if (hz < 1000.0f)
        return format(out, "%4dHz", static_cast<int>(toShort(hz)));
    if (hz < 10000.0f)
        return format(out, "%3.1fkHz", static_cast<double>(hz / 1000.0f));
    return format(out, "%3dkHz", static_cast<int>(toShort(hz / 1000.0f)));
}

} // namespace

int Float2Pos(float v, float min, float max, int p0, int p1)
{
    // Rounds half away from zero: v 5 on 0..10 over pixels 0..101 gives 50.5 and so 51, and -50.5
    // would give -51.
    const float r = (v - min) / (max - min) * static_cast<float>(p1 - p0) + static_cast<float>(p0);
    if (r < 0.0f)
        return static_cast<int>(r - 0.5f);
    if (r > 0.0f)
        return static_cast<int>(r + 0.5f);
    return 0;
}

float Pos2Float(int p, float min, float max, int p0, int p1)
{
    // No rounding and no clamping: a position past p1 extrapolates beyond max.
    return min + (max - min) * static_cast<float>(p - p0) / static_cast<float>(p1 - p0);
}

namespace {
float logStep(float min, float max, int p0, int p1)
{
    // Natural-log change per pixel: 20..20000 over 100 pixels gives ln(1000)/100, about 0.0691.
    return static_cast<float>(std::log(max / min) / static_cast<double>(p1 - p0));
}
} // namespace

int Log2Pos(float v, float min, float max, int p0, int p1)
{
    const float step = logStep(min, max, p0, p1);
    // Truncates toward zero: 2000 on 20..20000 over pixels 0..100 gives 66.67 and so 66.
    return static_cast<int>(std::log(v / min) / step + p0);
}

float Pos2Log(int p, float min, float max, int p0, int p1)
{
    const float step = logStep(min, max, p0, p1);
    // Inverse of Log2Pos without truncation: position p0 gives min and p1 gives max.
    return static_cast<float>(min * std::exp(step * static_cast<float>(p - p0)));
}

float ConvVLIBtoDispLog(float v, float /*dispMin*/, float /*dispMax*/, short pMin, short pMax)
{
    // Rounds to the nearest index, clamps it to pMin..pMax and reads it in tenths: 625.6 gives 626
    // and so 62.6; dispMin and dispMax play no part.
    const short i = static_cast<short>(std::clamp<int>(toShort(v + 0.5f), pMin, pMax));
    return static_cast<float>(i) / 10.0f;
}

float ConvVLIBtoDisp_InitDly(float v)
{
    return ConvVLIBtoDispLog(v, 0.1f, 125.0f, 0, kInitDelayMax);
}

float ConvVLIBtoDisp_HPF(float v)
{
    // The index is clamped to 0..kHpfMax and truncated before the table lookup, so 12.8 reads
    // entry 12.
    return kFrequencyTable[clampIndex(v, 0, kHpfMax)];
}

float ConvVLIBtoDisp_LPF(float v)
{
    return kFrequencyTable[clampIndex(v, kLpfMin, kLpfMax)];
}

float ConvVLIBtoDisp_LowFreq(float v)
{
    return kFrequencyTable[clampIndex(v, kLowFreqMin, kLowFreqMax)];
}

float ConvDisptoVLIBExp(float d, float dispMin, float dispMax, short pMin, short pMax)
{
    // Kept as the console's editor has always done it: the display value is
    // cut to a whole number before it is scaled, so 23.7 ms sets 23 ms.
    const float whole = std::trunc(std::clamp(d, dispMin, dispMax));
    // Tenths of the whole display value, clamped to pMin..pMax: 125 ms gives index 1250, 0.1 ms is
    // cut to 0 and gives 0.
    const int i = std::clamp<int>(toShort(whole * 10.0f + 0.5f), pMin, pMax);
    return static_cast<float>(i);
}

float ConvDisptoVLIB_InitDly(float ms)
{
    return ConvDisptoVLIBExp(ms, 0.1f, 125.0f, 0, kInitDelayMax);
}

short ConvDisptoVLIB_Freq(float hz)
{
    int i = 0;
    // Stops at the first entry at or above hz, or at the last index when hz lies above the whole
    // table.
    while (i < kFrequencies - 1 && !(hz <= kFrequencyTable[i]))
        ++i;
    // A frequency at or below the first entry has no lower neighbour and gets index 0.
    if (i == 0)
        return 0;
    // hz/f[i] > f[i-1]/hz is the same as hz² > f[i-1]·f[i], i.e. hz above the geometric mean of
    // its neighbours; above the table's top the left side exceeds 1, so the last index is kept.
    return static_cast<short>(hz / kFrequencyTable[i] > kFrequencyTable[i - 1] / hz ? i : i - 1);
}

float ConvDisptoVLIB_HPF(float hz)
{
    // Then held to the filter's own range: any frequency above the entry at kHpfMax still gives
    // kHpfMax.
    return static_cast<float>(std::clamp<short>(ConvDisptoVLIB_Freq(hz), 0, kHpfMax));
}

float ConvDisptoVLIB_LPF(float hz)
{
    // A frequency below 1 kHz gives kLpfMin.
    return static_cast<float>(std::clamp<short>(ConvDisptoVLIB_Freq(hz), kLpfMin, kLpfMax));
}

float ConvDisptoVLIB_LowFreq(float hz)
{
    return static_cast<float>(std::clamp<short>(ConvDisptoVLIB_Freq(hz), kLowFreqMin, kLowFreqMax));
}

int Float2RevTimeStr(float seconds, char* out)
{
    // Below one second whole milliseconds, truncated (0.5184 s gives "518ms"), below ten seconds
    // two decimals ("1.50 s"), above that one ("12.3 s").
    if (seconds < 1.0f)
        return format(out, "%3dms", static_cast<int>(toShort(seconds * 1000.0f)));
    if (seconds < 10.0f)
        return format(out, "%4.2f s", static_cast<double>(seconds));
    return format(out, "%4.1f s", static_cast<double>(seconds));
}

int Float2InitDlyStr(float index, char* out)
{
    // The index becomes milliseconds first, and the decimals shrink as the value grows: index 5
    // gives "0.500ms", 35 gives "3.50ms", 625 gives "62.5ms".
    const double d = ConvVLIBtoDisp_InitDly(index);
    if (d < 1.0)
        return format(out, "%1.3fms", d);
    if (d < 10.0)
        return format(out, "%2.2fms", d);
    return format(out, "%3.1fms", d);
}

int Float2LPFStr(float index, char* out)
{
    return frequencyText(ConvVLIBtoDisp_LPF(index), out);
}

int Float2HPFStr(float index, char* out)
{
    return frequencyText(ConvVLIBtoDisp_HPF(index), out);
}

int Float2LowFreqStr(float index, char* out)
{
    return frequencyText(ConvVLIBtoDisp_LowFreq(index), out);
}

int Float2MixStr(float v, char* out)
{
    // 64 maps to 50 percent, 127 to 100 and 1 to 0; the result is truncated toward zero, so 0
    // gives -0.79 and shows as 0.
    const float percent = static_cast<float>(toShort(v) - 64) / 63.0f * 50.0f + 50.0f;
    return format(out, "%3d", static_cast<int>(toShort(percent)));
}

int Float2TypeStr(float v, char* out)
{
    // Type 0 and any value other than 1 or 2 show as Hall.
    switch (toShort(v)) {
    case 1:
        return format(out, "%s", "Room");
    case 2:
        return format(out, "%s", "Plate");
    default:
        return format(out, "%s", "Hall");
    }
}

int Float2RatioStr(float v, char* out)
{
    // Tenths: 7 shows as "0.7".
    return format(out, "%.1f", static_cast<double>(static_cast<float>(toShort(v)) / 10.0f));
}

int Float2ApfStr(float v, char* out)
{
    // Thousandths around 1000: 1500 shows as "0.500", 500 as "-0.500".
    return format(out, "%.3f", static_cast<double>(static_cast<float>(toShort(v) - 1000) / 1000.0f));
}

int Float2ApfDStr(float v, char* out)
{
    // Hundredths of a millisecond, rounded: 1234.6 shows as "12.35ms".
    return format(out, "%.2fms", static_cast<double>(static_cast<float>(toShort(v + 0.5f)) / 100.0f));
}

int Float2StrShort(float v, char* out)
{
    return format(out, "%d", static_cast<int>(toShort(v)));
}

short ReferenceRoomSize(short type)
{
    // Type 2 and any other value share 15; GetActualReverbTime checks the type before it calls
    // this.
    switch (type) {
    case 0:
        return 30;
    case 1:
        return 19;
    default:
        return 15;
    }
}

float GetActualReverbTime(short type, short roomSize, short index)
{
    // The rounding to whole milliseconds depends on the precision of each
    // step: the size factor and the product in double, the product rounded to
    // single precision, its milliseconds in single precision (room at size 20,
    // index 2 gives 0.518 s; hall at size 29, index 6, a product of
    // 868.49999 ms in double, 0.869 s).
    const int b = type >= 0 && type <= 2 ? ReferenceRoomSize(type) - roomSize : 0;
    // b counts steps below the reference: a hall at size 28 has b = 2 and a factor of 0.965²,
    // about 0.931, while size 32 gives 1.035².
    const double scale = b > 0 ? std::pow(0.965, b) : std::pow(1.035, -b);
    // An index outside 0..69 reads the nearest end of the table.
    const auto t = static_cast<float>(kReverbTimeTable[std::clamp<int>(index, 0, kReverbTimes - 1)] * scale);
    const float ms = t * 1000.0f;
    return static_cast<float>(std::trunc(ms + 0.5) * 0.001);
}

} // namespace ReverbUtils

void AxisConv::setSource(float x0, float y0, float x1, float y1)
{
    srcSpanX = x1 - x0;
    srcX0 = x0;
    srcSpanY = y1 - y0;
    srcY0 = y0;
}

float AxisConv::SetAxisX(float x0, float y0, float x1, float y1, float ox, float oy, float ex, float ey, float k)
{
    setSource(x0, y0, x1, y1);
    // A source point (x0, y1) lands on (ex, ey); (x1, y0) lands k pixels right of (ox, oy), moved
    // vertically by whatever uToY already holds.
    uToX = k;
    dstX0 = ox;
    vToY = ey - oy;
    dstY0 = oy;
    vToX = ex - ox;
    return x0;
}

float AxisConv::SetAxisY(float x0, float y0, float x1, float y1, float ox, float oy, float ex, float ey, float k)
{
    setSource(x0, y0, x1, y1);
    // Here (x1, y0) lands on (ex, ey), and (x0, y1) lands k pixels along y from (ox, oy), moved
    // horizontally by whatever vToX already holds.
    uToX = ex - ox;
    dstX0 = ox;
    vToY = k;
    dstY0 = oy;
    uToY = ey - oy;
    return x0;
}

void AxisConv::GetPoint(float* x, float* y) const
{
    // The point is first normalised so the source rectangle spans 0..1 on each axis, then both
    // axis vectors are added to the target origin: with source 0..10 both ways, SetAxisY with
    // origin (100, 200), end (150, 180), k -50 and vToX 0 maps (5, 10) to (125, 140).
    const float u = (*x - srcX0) / srcSpanX;
    const float v = (*y - srcY0) / srcSpanY;
    *x = std::fma(v, vToX, std::fma(u, uToX, dstX0));
    *y = std::fma(u, uToY, std::fma(v, vToY, dstY0));
}

void AxisConv::GetPoint(long* x, long* y) const
{
    float fx = static_cast<float>(*x);
    float fy = static_cast<float>(*y);
    // Works in float, so coordinates above 2^24 lose their lowest bits; the results are truncated
    // toward zero, 12.9 to 12 and -0.5 to 0.
    GetPoint(&fx, &fy);
    *x = static_cast<long>(fx);
    *y = static_cast<long>(fy);
}
