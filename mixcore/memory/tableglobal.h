#pragma once
// The table set that makes the mixer memory this console's memory: the
// element, parameter, collection and library descriptors and the procedure
// tables that the descriptors name by index.

#include <cstdint>

class CElement;
class CLibraryBase;
struct ElemParamRec;
struct LibParamRec;

// One parameter descriptor record (20 bytes). Many parameters share one.
struct ParamDesc {
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t defaultValue;
    std::uint8_t kind;          // value kind, see ValueKind
    std::uint8_t exceptionProc; // 0 none, 1-95
    std::uint8_t limitProc;     // 0 none, 1-37
    std::uint8_t defaultProc;   // 0 none, 1-5
    std::uint8_t getProc;       // computed value: 0 none, 1-14
    std::uint8_t pairCopyKind;  // 0-12
    std::uint8_t pairResetKind;
    std::uint8_t initialFill;   // 1 minimum, 2 maximum, 3 default, else none
};
static_assert(sizeof(ParamDesc) == 20);

// Value kinds: the low seven bits give the size of one channel's value,
// bit 7 marks a signed value. Kind 0 is one bit per channel.
namespace ValueKind {
inline constexpr std::uint8_t Bit = 0;
inline constexpr std::uint8_t U8 = 1;
inline constexpr std::uint8_t U16 = 2;
inline constexpr std::uint8_t U32 = 4; // also four characters of a name
inline constexpr std::uint8_t S8 = 129;
inline constexpr std::uint8_t S16 = 130;
inline constexpr std::uint8_t S32 = 132;
} // namespace ValueKind

// gElementDesc: word 0 is the element count; rows follow back to back, each
// three header words and one word per parameter.
//   word 0: bits 31-27 area (31 = no data), 26 play buffer, 25 edit flags,
//           24 preview image, 23-0 dirty sets kept (bit n = set n)
//   word 1: bits 31-16 related procedure, 15-0 channels
//   word 2: bits 31-16 parameter groups, 15-0 parameters
//   word 3+p: bits 31-16 group of parameter p, 15-0 its record in gParamDesc
using ElementDesc = std::uint32_t;

namespace ElementRow {
inline unsigned area(const ElementDesc* row) { return row[0] >> 27; }
inline bool hasPlayBuffer(const ElementDesc* row) { return (row[0] >> 26) & 1; }
inline bool hasEditFlags(const ElementDesc* row) { return (row[0] >> 25) & 1; }
inline bool hasPreview(const ElementDesc* row) { return (row[0] >> 24) & 1; }
inline std::uint32_t dirtySets(const ElementDesc* row) { return row[0] & 0xFFFFFF; }
inline unsigned relatedProc(const ElementDesc* row) { return row[1] >> 16; }
inline unsigned channels(const ElementDesc* row) { return row[1] & 0xFFFF; }
inline unsigned groups(const ElementDesc* row) { return row[2] >> 16; }
inline unsigned params(const ElementDesc* row) { return row[2] & 0xFFFF; }
inline unsigned paramGroup(const ElementDesc* row, unsigned p) { return row[3 + p] >> 16; }
inline unsigned paramRecord(const ElementDesc* row, unsigned p) { return row[3 + p] & 0xFFFF; }
inline const ElementDesc* next(const ElementDesc* row) { return row + 3 + params(row); }
} // namespace ElementRow

// Procedure signatures.
using MinMaxProc = std::int32_t (*)(CElement** elements, ElemParamRec* rec, bool maximum);
using DefaultProc = std::int32_t (*)(CElement** elements, CLibraryBase** libraries, std::uint32_t element,
                                     std::uint32_t parameter, std::uint32_t channel);
using GetProc = std::int32_t (*)(CElement** elements, ElemParamRec* rec);
using ExceptionProc = std::int32_t (*)(CElement** elements, ElemParamRec* rec, unsigned long dirty);
using RelatedProc = std::int32_t (*)(CElement** elements, ElemParamRec* rec, unsigned long dirty);
using DeliverFilter = bool (*)(CElement** elements, unsigned long a, unsigned long b, unsigned long c,
                               unsigned long d);
using StoreProc = std::int32_t (*)(CElement** elements, LibParamRec* rec, unsigned long dirty);
using RecallProc = std::int32_t (*)(CElement** elements, LibParamRec* rec, unsigned long dirty, bool a, bool b);

// The 16 tables, in this order.
struct TableGlobal {
    const ElementDesc* elementDesc;           // 0 gElementDesc
    const ParamDesc* paramDesc;               // 1 gParamDesc
    const std::uint32_t* collectionDesc;      // 2 gCollectionDesc
    const std::uint32_t* libraryDesc;         // 3 gLibraryDesc
    const MinMaxProc* minMaxProcTable;        // 4 38 entries
    const DefaultProc* defaultProcTable;      // 5 6 entries
    const RelatedProc* relatedProcTable;      // 6 154 entries
    const ExceptionProc* exceptionProcTable;  // 7 96 entries
    const GetProc* getProcTable;              // 8 15 entries
    const DeliverFilter* deliverFilterTable;  // 9 7 entries
    const void* const* defaultTable;          // 10 27 default-data blocks
    const void* const* versionTable;          // 11 40 version lists
    const StoreProc* preStoreProcTable;       // 12 10 entries
    const StoreProc* postStoreProcTable;      // 13 4 entries
    const RecallProc* preRecallProcTable;     // 14 8 entries
    const RecallProc* postRecallProcTable;    // 15 16 entries
};
static_assert(sizeof(TableGlobal) == 16 * sizeof(void*));

// The built-in descriptor data of the console (generated from the
// descriptor sheet at build time).
extern const ElementDesc gElementDesc[];
extern const ParamDesc gParamDesc[];
// The collection descriptors, the default-data blocks (factory images) and the
// per-kind version tables of the built-in set.
extern const std::uint32_t gCollectionDesc[];
extern const void* const gDefaultTable[];
extern const void* const gVersionTable[];
