#pragma once
// How the memory API shows a parameter value as text and turns a typed
// number back into a parameter value: the formula tables -11 to -1, the
// value tables of the memory, the infinity glyph, the texts of effect
// parameters and the texts of result codes. Pure functions; the memory API
// supplies the tables and the memory's state.

#include <QChar>
#include <QString>

#include <cstdint>

struct TInfo;
struct TFloatInfo;

namespace NS_ValueDisplay {

// The glyph shown where a level text says "Inf" (for example "-∞dB").
inline constexpr QChar kInfinityGlyph {0x221E};

// The lowest and highest formula id; every other id names a value table.
inline constexpr int kFirstFormula = -11;
inline constexpr int kLastFormula = -1;
inline constexpr bool isFormula(int tableId) { return tableId >= kFirstFormula && tableId <= kLastFormula; }

// The text of a value by a formula id; false for an id that is no formula.
bool formulaText(int tableId, int value, QString& text);

// The string of a value table at index `value`; an empty text for an index
// outside the table.
QString tableText(const TInfo& table, int value);

// Replaces the first "Inf" (any case) by the infinity glyph.
void replaceInfinity(QString& text);

// Whether a table's variant follows the pairing mode rather than the
// sampling frequency.
bool variantFollowsPairMode(int tableId);
// The variant of a table for the memory's pairing mode (element 148) and
// sampling-frequency code (element 312); 0 to 3.
int tableVariant(int tableId, int pairMode, int fsCode);

// The parameter value of a typed number: the formulas' inverses, else the
// index of the nearest entry of the number table (null or empty: the number
// itself). Truncated toward zero and kept within int.
int floatParamValue(int tableId, float value, const TFloatInfo* table);

// The index of the table entry nearest to `value`. The table is ascending
// when its second entry is above its first, else descending; on equal
// distance the greater entry wins; beyond either end the nearer end. 0 for
// a table of fewer than two entries.
int nearestTableIndex(const float* values, int count, float value);

// A number truncated toward zero, 0 for NaN, kept within int.
int truncateToInt(double value);

// Whether a parameter moves by the fader law: every parameter of the input,
// mix, matrix, stereo and DCA faders, and the cue's digital level.
bool isFaderParameter(int element, int parameter);

// The effect display's answer for one display position, as the value text
// needs it.
struct TEffectField {
    unsigned int flags = 0;         // 0xE0 an image, 0x01 a display text
    const char* displayText = nullptr;
};
// The text (and image name) of an effect parameter value at a display
// position. An image text names the picture of the value plus 100 (flag
// 0x40) or 200 (flag 0x80) in three digits; position 66 (the tempo) adds
// " BPM"; without an image or a text the infinity glyph. White space runs
// are simplified and the first 0x10 0x11 pair becomes the infinity glyph.
// isImage tells whether the text names an image.
QString effectValueText(const TEffectField& field, int position, int value, bool& isImage);

// The key of a result code in the table of texts: codes are 32-bit words,
// so 0x80000008 stands for the same code as a negative and as a positive
// long. Codes that need more bits stay as they are.
long resultCodeKey(long code);
// The text of a result code, null for a code without one.
const char* resultCodeText(long code);
// Every code with a text, for building the memory API's table.
struct TResultCodeText {
    std::int32_t code;
    const char* text;
};
const TResultCodeText* resultCodeTexts(int& count);
// "<text> (<code>)", "unknown error" for a code without a text; the code in
// decimal as a 32-bit word.
QString resultCodeMessage(long code, const char* text);

} // namespace NS_ValueDisplay
