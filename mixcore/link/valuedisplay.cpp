/*
 * Turns parameter values into display text and typed numbers back into values. formulaText and
 * floatParamValue mirror each other case by case for the formula ids. Other ids go to the memory's
 * tables through tableText and nearestTableIndex, with tableVariant choosing which variant the
 * caller reads. effectValueText builds the texts of effect fields. The result-code functions look
 * up kResultCodeTexts by a 32-bit key, so both signed forms of a code find the same entry.
 */
#include "mixcore/link/valuedisplay.h"

#include "mixcore/memory/names/valuetables.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace NS_ValueDisplay {
namespace {

// The value tables whose variant follows the pairing mode.
constexpr int kPairModeTables[] = {15, 16, 17, 18, 23, 29, 37, 40, 123};

// The value that table -9 shows as no signal.
constexpr int kNoSignalDb = -70;

// The texts of the result codes: the memory's own codes, the console link's
// and the interface's.
constexpr TResultCodeText kResultCodeTexts[] = {
    {-1, "Parameter out of range error."},
    {-2, "Checksum error."},
    {-3, "Not available error."},
    {-4, "Same parameter error."},
    {-5, "Read only error."},
    {-6, "Data size error."},
    {-7, "Different kind error."},
    {-8, "Cancel error."},
    {-9, "Version error."},
    {-10, "Edit flag error."},
    {-11, "Protected error."},
    {-12, "Effect not available error."},
    {-13, "Effect not installed error."},
    {-14, "Effect disappeared error."},
    {-15, "Not enough memory error."},
    {-16, "Not enough buffer error."},
    {-17, "Farmat error."},
    {-18, "Parameter locked error."},
    {-19, "Processed by exception error."},
    {-20, "Replaced same time error."},
    {-21, "Event number overflow error."},
    {-22, "Redirect to another CPU error."},
    {9, "Invalid data length error."},
    {23, "Checksum error."},
    {1413, "Invalid index error."},
    {1460, "Timeout error."},
    {-664, "Data load operation is locked"},
    {-665, "Data load operation from external source."},
    {-666, "Initializaton (power up) sequence."},
    {-667, "The console changed during the recall."},
    {static_cast<std::int32_t>(0x80000005u), "NULL pointer error."},
    {static_cast<std::int32_t>(0x80000008u), "Failure error."},
};

// The sign prefix for formulas that show "+" on positive values; zero and negatives get none, the
// minus coming from the number itself.
const char* plusWhenPositive(long long value)
{
    return value > 0 ? "+" : "";
}

} // namespace

bool formulaText(int tableId, int value, QString& text)
{
    // Widened to long long so that the offsets (v - 20, 10 - v) cannot overflow for any int value.
    const long long v = value;
    switch (tableId) {
    case -11:
        // Value 30 shows "10dB"; floatParamValue adds the 20 back.
        text = QString::asprintf("%llddB", v - 20);
        return true;
    case -10:
        text = QString::asprintf("%lld", v);
        return true;
    case -9:
        // Only -70 shows as "-InfdB", which replaceInfinity can later turn into the glyph; -69
        // shows "-69dB".
        text = value == kNoSignalDb ? QStringLiteral("-InfdB") : QString::asprintf("%llddB", v);
        return true;
    case -8:
        // Integer division truncates toward zero: 25 shows "+2dB", -25 shows "-2dB".
        text = QString::asprintf("%s%llddB", plusWhenPositive(v), v / 10);
        return true;
    case -7:
        // 25 shows "+2.5"; the same value under -5 shows "+2.5dB".
        text = QString::asprintf("%s%2.1f", plusWhenPositive(v), v / 10.0);
        return true;
    case -6:
        // 150 shows "1.50ms".
        text = QString::asprintf("%4.2fms", v / 100.0);
        return true;
    case -5:
        text = QString::asprintf("%s%2.1fdB", plusWhenPositive(v), v / 10.0);
        return true;
    case -4:
        text = QString::asprintf("%2.1fdB", v / 10.0);
        return true;
    case -3:
        // The value counts down from 10: 4 shows "+6dB", 10 shows "0dB", 12 shows "-2dB".
        text = QString::asprintf("%s%llddB", plusWhenPositive(10 - v), 10 - v);
        return true;
    case -2:
        text = QString::asprintf("%lldms", v);
        return true;
    case -1:
        text = QString::asprintf("%llddB", v);
        return true;
    default:
        return false;
    }
}

QString tableText(const TInfo& table, int value)
{
    // A table without strings, or an index outside 0 to count - 1, gives an empty text instead of
    // reading past the array.
    if (!table.strings || value < 0 || value >= table.count)
        return QString(); // the closing null entry
    return QString::fromLatin1(table.strings[value]);
}

void replaceInfinity(QString& text)
{
    // Only the first match is replaced: "-infdB" becomes "-∞dB".
    const qsizetype at = text.indexOf(QLatin1String("Inf"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, 3, kInfinityGlyph);
}

bool variantFollowsPairMode(int tableId)
{
    return std::find(std::begin(kPairModeTables), std::end(kPairModeTables), tableId) != std::end(kPairModeTables);
}

int tableVariant(int tableId, int pairMode, int fsCode)
{
    // These tables have two variants, 0 and 1, chosen by whether pairing is on.
    if (variantFollowsPairMode(tableId))
        return pairMode != 0 ? 1 : 0;
    // Every other table follows the sampling-frequency code; a code outside 0 to 3, say 5, falls
    // back to variant 0.
    return fsCode >= 0 && fsCode <= 3 ? fsCode : 0;
}

int truncateToInt(double value)
{
    // NaN compares false with everything, so it is caught first. The bounds are compared in
    // double, where both int limits are exact, before the cast, because casting an out-of-range
    // double to int is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int nearestTableIndex(const float* values, int count, float value)
{
    if (!values || count < 2)
        return 0;
    const float* end = values + count;
    // Only the first two entries decide the order, so the binary search needs the whole table to
    // keep that order.
    const bool ascending = values[1] > values[0];
    // The first entry past the value in the table's own order.
    const float* after = ascending ? std::upper_bound(values, end, value)
                                   : std::upper_bound(values, end, value, [](float a, float b) { return a > b; });
    // A value before the first entry in the table's order gives index 0; past the last one gives
    // count - 1. In ascending {0,10,20}, -5 gives 0 and 25 gives 2.
    if (after == values)
        return 0;
    if (after == end)
        return count - 1;
    // Trace in ascending {0,10,20}: 14 falls between 10 and 20 at distances 4 and 6, giving index
    // 1, while 15 is a tie and the greater 20 wins, giving index 2. In descending {20,10,0}, 15
    // ties again and 20 wins, giving index 0.
    const float* before = after - 1;
    const float toBefore = std::fabs(value - *before);
    const float toAfter = std::fabs(*after - value);
    const float* nearest = toBefore < toAfter ? before : toAfter < toBefore ? after : (*before > *after ? before : after);
    return static_cast<int>(nearest - values);
}

int floatParamValue(int tableId, float value, const TFloatInfo* table)
{
    // The controls type in single precision; the arithmetic stays there.
    switch (tableId) {
    case -11:
        // Inverse of -11: a typed 10.0 gives 30.
        return truncateToInt(value + 20.0f);
    case -8:
    case -7:
    case -5:
        // These three formulas show tenths: a typed 2.5 gives 25.
        return truncateToInt(value * 10.0f);
    case -6:
        // The 0.001 lifts a product that single precision leaves just under a whole number, such
        // as 149.99998, so truncation still gives 150, which -6 shows as "1.50ms".
        return truncateToInt(value * 100.0f + 0.001f);
    case -3:
        // Inverse of -3: a typed 6.0 gives 4.
        return truncateToInt(10.0f - value);
    default:
        break;
    }
    // Without a usable number table the number itself is the value, truncated toward zero: -2.7
    // gives -2.
    if (!table || !table->values || table->count < 1)
        return truncateToInt(value);
    return nearestTableIndex(table->values, table->count, value);
}

bool isFaderParameter(int element, int parameter)
{
    switch (element) {
    case 39:  // kInputFader
    case 62:  // kMixFader
    case 81:  // kMatrixFader
    case 95:  // kStereoFader
    case 111: // kDCAFader
        return true;
    case 206: // kSetupCue
        return parameter == 14; // kCueDigitalLevel
    default:
        return false;
    }
}

QString effectValueText(const TEffectField& field, int position, int value, bool& isImage)
{
    QString text;
    // Any of the bits 0x20, 0x40 and 0x80 makes an image, and the image wins over a display text
    // even when 0x01 is set as well.
    isImage = (field.flags & 0xE0) != 0;
    if (isImage) {
        // 0x40 is tested first, so with both 0x40 and 0x80 set the base is 100, and 0x20 alone
        // gives 0. Flag 0x40 with value 5 gives "rx8c_105.png".
        const int base = (field.flags & 0x40) ? 100 : (field.flags & 0x80) ? 200 : 0;
        // The sum is done in long long and clamped, so value + base cannot overflow int.
        const long long number = std::clamp<long long>(static_cast<long long>(value) + base,
                                                       std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        text = QString::asprintf("rx8c_%03d.png", static_cast<int>(number));
    } else if (field.flags & 0x01) {
        text = QString::fromLatin1(field.displayText ? field.displayText : "");
        if (position == 66)
            text = QStringLiteral("%1 BPM").arg(text);
    } else {
        text = QString(kInfinityGlyph);
    }
    // simplified() trims both ends and folds each inner run of white space into one space.
    text = text.simplified();
    const qsizetype at = text.indexOf(QLatin1String("\x10\x11", 2));
    if (at >= 0)
        text.replace(at, 2, kInfinityGlyph);
    return text;
}

long resultCodeKey(long code)
{
    const long long value = code;
    // Any value that fits a 32-bit word, signed or unsigned, is read as an int32. 0x80000008 given
    // as the positive long 2147483656 becomes -2147483640, the same key as its negative form, and
    // -665 stays -665.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return code;
}

const char* resultCodeText(long code)
{
    const long word = resultCodeKey(code);
    // Linear search; the first entry with the key gives the text.
    for (const TResultCodeText& entry : kResultCodeTexts)
        if (entry.code == word)
            return entry.text;
    return nullptr;
}

const TResultCodeText* resultCodeTexts(int& count)
{
    count = static_cast<int>(std::size(kResultCodeTexts));
    return kResultCodeTexts;
}

QString resultCodeMessage(long code, const char* text)
{
    // The code is printed as its key, so 0x80000008 reads the same in both signed forms.
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromLatin1(text ? text : "unknown error"))
        .arg(resultCodeKey(code));
}

} // namespace NS_ValueDisplay
