#pragma once
// Effect types and effect units: the records the effect code shares, the
// functions that name types, tell their inputs and outputs, decide whether a
// type may run in or be recalled into a unit, set the units' utility flags,
// copy the tempo base values and repair derived parameters after a recall.
// Type numbers index fxtables::kTypeTable (0 to 70).

#include "mixcore/memory/callbackparams.h"

#include <cstdint>

class CEffectDisp;
class CElement;
class CLibraryBase;

// Result bits of the effect functions.
namespace FxResult {
inline constexpr int kSuccess = 1;
inline constexpr int kInvalidType = 2;
inline constexpr int kOutOfRange = 4;
inline constexpr int kWrongPosition = 8;
inline constexpr int kWriteFailed = 16;
// Added by the value text: the value is a picture of image set 0, 100 or 200.
inline constexpr int kImageSet0 = 0x20;
inline constexpr int kImageSet100 = 0x40;
inline constexpr int kImageSet200 = 0x80;
} // namespace FxResult

// The working copy of one unit.
#pragma pack(push, 1)
struct FX_PRM {
    std::uint16_t prm[32]; // prm[k] = effect parameter 11 + k
    std::uint8_t type;
    std::uint8_t bypass;
    std::uint8_t mix;
    std::uint8_t utility;
    std::uint16_t bpm;
};
#pragma pack(pop)
static_assert(sizeof(FX_PRM) == 70);

// The information record of one display position, filled field by field as
// the flag word asks.
namespace FxInfo {
inline constexpr unsigned kValue = 0x0001;
inline constexpr unsigned kMax = 0x0002;
inline constexpr unsigned kMin = 0x0004;
inline constexpr unsigned kName = 0x0008;
inline constexpr unsigned kText = 0x0010;
inline constexpr unsigned kElement = 0x0020;
inline constexpr unsigned kChannel = 0x0040;
inline constexpr unsigned kParameter = 0x0080;
inline constexpr unsigned kAvailable = 0x0100;
inline constexpr unsigned kWidgetKind = 0x0200;
inline constexpr unsigned kType = 0x0400;
inline constexpr unsigned kCategory = 0x0800;
inline constexpr unsigned kMaxText = 0x1000;
inline constexpr unsigned kMinText = 0x2000;
inline constexpr unsigned kResult = 0x4000;
inline constexpr unsigned kDefault = 0x8000;
inline constexpr unsigned kAll = 0xFFFF;
} // namespace FxInfo

struct FX_PRMINFO {
    std::int32_t value;
    std::int32_t max;
    std::int32_t min;
    char name[9];
    char text[9];
    std::int32_t element;
    std::int32_t channel;
    std::int32_t parameter;
    std::int32_t available;
    std::int32_t widgetKind; // 0 value, 1 tap, 2/3 freeze play/record, 4-6 pan, 7 pan reset, 8-10 GR meters,
                             // 11 flat, 12 equaliser curve
    std::uint8_t type;
    std::uint8_t category;
    std::int32_t result;
    std::int32_t defaultValue;
    const char* maxText;
    const char* minText;
};

// Input and output channel numbers and routing of a unit.
struct FX_CHN {
    std::uint8_t inNumber[8];
    std::uint8_t inRouting[8];
    std::uint8_t outNumber[8];
    std::uint8_t outRouting[8];
};

struct FX_MEMAPI_ADR {
    std::int32_t element;
    std::int32_t parameter;
};

struct FX_ADR2POS {
    std::uint8_t position;       // 255 none
    std::int8_t secondPosition;  // -1 none
};

// Types 0 to 70; a unit holds 0 to 62.
inline constexpr int kFxTypeCount = 71;
inline constexpr int kFxUnitTypes = 63;

// Name to type: with a name, the first type whose 16 name bytes equal the
// first 16 bytes of name (blank padded by the caller); index is required.
// Without a name, the algorithm of type *index. 1 found, 2 not.
int fx_typeName2Index(const char* name, int* index, int* algorithm);
// The 16 name bytes and a terminator (out: 17 bytes); 1, or 2 for a type outside 0 to 70.
int fx_getTypeName(int type, char* out);
// The first 12 name bytes of a unit's type, or "Not Work !! " while its
// utility flag is 0, and a terminator (out: 13 bytes); 1, or 2.
int fx_getTypeName2(CElement** elements, int unit, char* out);
// "%dIN/%dOUT" of a type (out: 9 bytes); 1, or 2.
int fx_getIOType(int type, char* out);
// The input and output channels of a unit; 1, or 2.
int fx_getFxChInfo(CElement** elements, unsigned char unit, FX_CHN* out);
// 0 usable; 1 unit above 7, type above 62 or a surround type; 3 an add-on type not enabled.
int fx_chkUsableFxType(unsigned char unit, unsigned char type, CElement** elements);
// 1 for a type that a unit cannot run, else 0.
int fx_chkHugeFxType(unsigned char unit, unsigned char type, CElement** elements);
// 0 when the type may be recalled into the unit; -12 not available, -13 an add-on not enabled.
int fx_chkRclValidity(unsigned char unit, unsigned char type, unsigned char, unsigned char, CElement** elements);
int fx_getAllocType(unsigned char, unsigned char);
void fx_setAllocAndUtility(CElement** elements);
// Copies the unit's parameters and tempo into the tempo base values (types with a tempo class).
void fx_InitTempoPrmBase(CElement** elements, int unit);
// Start-up: utility flags, tempo bases, and the recall callback on the memory's callback stack.
void fx_comnInit(CElement** elements, CLibraryBase** libraries);
// The repairs after a scene or effect-library recall.
void fx_ScnRecallCallBack(CallbackParams params);
// Creates the display object and initialises it with the elements.
void fx_displibInit(CEffectDisp** out, CElement** elements);

namespace fxtypes {
// The algorithm of a type, the parameter count and tempo class; kNone for a type outside 0 to 70.
unsigned algorithm(int type);
unsigned paramCount(int type);
unsigned tempoClass(int type);
bool validType(int type);
bool isSurround(int type);
bool isAddOn(int type);
} // namespace fxtypes
