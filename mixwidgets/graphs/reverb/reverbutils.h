#pragma once
// Conversions of the reverb effect's parameters between the effect library's
// integer scale (the VLIB scale), display values (ms, Hz, seconds) and pixel
// positions; short value texts; the actual reverb time of a type and room
// size. AxisConv lays a rectangle affinely onto a parallelogram, a face of the
// reverb graph's box.

namespace ReverbUtils {

// Positions: p0 and p1 are the pixels of min and max.
int Float2Pos(float v, float min, float max, int p0, int p1);
float Pos2Float(int p, float min, float max, int p0, int p1);
// Logarithmic axes; v, min and max positive, min < max.
int Log2Pos(float v, float min, float max, int p0, int p1);
float Pos2Log(int p, float min, float max, int p0, int p1);

// Index to display value.
float ConvVLIBtoDispLog(float v, float dispMin, float dispMax, short pMin, short pMax);
float ConvVLIBtoDisp_InitDly(float v); // ms, 0.1 ms per index
float ConvVLIBtoDisp_HPF(float v);     // Hz
float ConvVLIBtoDisp_LPF(float v);     // Hz
float ConvVLIBtoDisp_LowFreq(float v); // Hz

// Display value to index. A display value converts in whole units: the
// initial delay moves in whole milliseconds (ten indexes).
float ConvDisptoVLIBExp(float d, float dispMin, float dispMax, short pMin, short pMax);
float ConvDisptoVLIB_InitDly(float ms);
// The frequency index nearest on a logarithmic scale; the geometric mean of
// two entries goes to the lower one.
short ConvDisptoVLIB_Freq(float hz);
float ConvDisptoVLIB_HPF(float hz);
float ConvDisptoVLIB_LPF(float hz);
float ConvDisptoVLIB_LowFreq(float hz);

// Texts. Each writes at most kTextSize characters including the terminating
// zero into out and returns the number of characters written.
inline constexpr int kTextSize = 32;
int Float2RevTimeStr(float seconds, char* out);
int Float2InitDlyStr(float index, char* out);
int Float2LPFStr(float index, char* out);
int Float2HPFStr(float index, char* out);
int Float2LowFreqStr(float index, char* out);
int Float2MixStr(float v, char* out);
int Float2TypeStr(float v, char* out);
int Float2RatioStr(float v, char* out);
int Float2ApfStr(float v, char* out);
int Float2ApfDStr(float v, char* out);
int Float2StrShort(float v, char* out);

// The reverb time in seconds, rounded to whole milliseconds, of table index
// `index` for a type (0 hall, 1 room, 2 plate) at a room size: each step of
// room size below the type's reference (30, 19, 15) shortens it by 3.5 %,
// each step above lengthens it by 3.5 %. Another type gives the table time.
float GetActualReverbTime(short type, short roomSize, short index);
// The room size at which a type's reverb time is the table time.
short ReferenceRoomSize(short type);

} // namespace ReverbUtils

// Maps a source rectangle onto a parallelogram: each source axis becomes a
// vector in the target. No constructor: every field is set by a setter or by
// the caller.
struct AxisConv {
    float srcSpanX;
    float srcX0;
    float srcSpanY;
    float srcY0;
    float uToX;  // x per unit of the source x axis
    float dstX0; // target x of the source origin
    float vToY;  // y per unit of the source y axis
    float dstY0; // target y of the source origin
    float uToY;  // y per unit of the source x axis
    float vToX;  // x per unit of the source y axis

    // Source rectangle (x0, y0) .. (x1, y1). SetAxisX makes the source x axis
    // a horizontal run of k pixels and the source y axis the vector (ox, oy) to
    // (ex, ey), leaving uToY; SetAxisY makes the source x axis the vector and
    // the source y axis a vertical run of k pixels, leaving vToX. Both return x0.
    float SetAxisX(float x0, float y0, float x1, float y1, float ox, float oy, float ex, float ey, float k);
    float SetAxisY(float x0, float y0, float x1, float y1, float ox, float oy, float ex, float ey, float k);

    // Convert a source point in place; the integer form truncates.
    void GetPoint(long* x, long* y) const;
    void GetPoint(float* x, float* y) const;

private:
    void setSource(float x0, float y0, float x1, float y1);
};
