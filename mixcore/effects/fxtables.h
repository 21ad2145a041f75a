#pragma once
// The effect data of the console: effect types, parameter control records,
// the parameter layouts of the algorithms, the display pages of the types
// and their inverse, categories, formatter lists and value tables, hold and
// decay tables, limit texts, tempo classes, the effect parameter ranges of
// the memory and the effect library's presets. Generated at build time from
// the sheets in mixcore/effects/data (gen_effects.py); pure data.

#include <cstdint>

namespace fxtables {

inline constexpr unsigned kTypes = 71;          // effect types 0 to 70 (63 to 67 empty)
inline constexpr unsigned kUnitTypes = 63;      // the types a unit's kEffectType can hold
inline constexpr unsigned kAlgorithms = 64;
inline constexpr unsigned kSlots = 32;          // main offsets of a type, display positions 0 to 31
inline constexpr unsigned kRecords = 303;
inline constexpr unsigned kFormatters = 68;
inline constexpr unsigned kTempoClasses = 25;
inline constexpr unsigned kPresetCount = 55;
inline constexpr unsigned kRateClasses = 6;     // 32, 44.1, 48, 64, 88.2, 96 kHz

inline constexpr std::uint16_t kSecondHalf = 0xFFFF; // parameter type of the second half of a two-offset value
inline constexpr std::uint8_t kNone = 0xFF;          // no offset, no position, no category, no tempo, no algorithm
inline constexpr std::uint16_t kNoTempoRole = 0x00FF;

// fx_type: 23 bytes a type.
#pragma pack(push, 1)
struct TypeRow {
    char name[16];          // upper case, blank padded, no terminator
    std::uint8_t zero;
    std::uint8_t algorithm; // 255 for an empty row
    std::uint8_t params;    // main offsets 0 to params - 1
    std::uint8_t tempo;     // tempo class; 255 none
    std::uint8_t in;        // low 4 bits inputs; bit 4 routed 1:1
    std::uint8_t out;       // the same for the outputs
    std::uint8_t b22;
};
#pragma pack(pop)
static_assert(sizeof(TypeRow) == 23);

// FX_PRMCTL: one record per parameter type.
struct Record {
    char name[8];           // blank padded
    char zero0;
    char unit[2];
    char zero1;
    std::int32_t max;       // the minimum is 0
    std::int16_t offset;    // added to the value before formatting
    std::uint16_t format;   // bits 15-13 kind, 12 value table, 11-8 width, 7-4 decimals
    std::int16_t formatter; // 255 none
    std::uint16_t zero2;
    const char* maxText;
    const char* minText;

    unsigned kind() const { return format >> 13; }
    bool valueTable() const { return (format & 0x1000) != 0; }
    unsigned width() const { return (format >> 8) & 0xF; }
    unsigned decimals() const { return (format >> 4) & 0xF; }
};

// fxPrmTable: what a formatter reads.
enum class ListKind : std::uint8_t {
    None,   // the formatter computes its text
    Values, // a u16 value table
    Texts,  // six-character texts
    Freqs,  // five-character frequencies shown after a blank
};
struct FormatterList {
    ListKind kind;
    std::uint16_t count;
    const char* const* texts;
    const std::uint16_t* values;
};

// One preset of the effect library: its entry, type, tempo, mix and the 32
// effect parameters (kEffectParam1 onward).
struct Preset {
    std::uint16_t entry;
    std::uint8_t type;
    std::uint16_t bpm;
    std::uint8_t mix;
    std::uint16_t values[kSlots];
};

extern const TypeRow kTypeTable[kTypes];                      // fx_type
extern const Record kRecordTable[kRecords];                   // fx_prmCtl
extern const std::uint16_t kParamType[kAlgorithms][kSlots];   // fx_prmTypeNum: record per (algorithm, offset)
extern const std::uint8_t kDispToOffset[kTypes][kSlots];      // fxDispToAdrOfsTbl: offset per (type, position)
extern const std::uint8_t kOffsetToDisp[kTypes][kSlots];      // fxAdrOfsToPosTbl: position per (type, offset)
extern const std::uint8_t kCategory[kTypes][kSlots];          // fx_PrmCategoryTbl: per (type, position)
extern const std::uint16_t kDefaultPresetEntry[kTypes];       // effect library entry of a type's defaults; 0 none
extern const FormatterList kFormatterTable[kFormatters];     // fxPrmTable
extern const std::uint16_t kTempoTable[kTempoClasses][kSlots]; // fx_prmAdrTempo: kind << 8 | partner offset

// Hold times in hundredths of a millisecond by sampling-rate class: values
// 0-51, 52-179 and 180-215 (the last in tens); decay times in milliseconds.
extern const std::uint8_t kHoldShort[kRateClasses][52];
extern const std::uint16_t kHoldMid[kRateClasses][128];
extern const std::uint16_t kHoldLong[kRateClasses][36];
extern const std::uint16_t kDecay[kRateClasses][160];

// Limit texts chosen by the sampling-rate index 0 to 3.
extern const char* const kHoldMaxText[4];
extern const char* const kHoldMinText[4];
extern const char* const kDecayMaxText[4];
extern const char* const kDecayMinText[4];
extern const char* const kFreezeMaxText[4];
extern const char* const kSwtEqFreqMaxText[4];
extern const char* const kSwtEqHiFreqMinText[4];
// Reverb-time limits of the Lum-Q hall, room and plate by room size 0 to 31.
extern const char* const kLumQMaxText[3][32];
extern const char* const kLumQMinText[3][32];

// The effect parameter range table of the memory: per unit type the maximum
// of kEffectParam1 to kEffectParam32 (0 for a parameter the type lacks).
extern const std::uint16_t kRanges[kUnitTypes][kSlots];

// The effect library's presets 1 to 55, in entry order.
extern const Preset kPresets[kPresetCount];

} // namespace fxtables
