// The input insert patch window's data: the insert-out destinations by
// column and the masks of the effect and GEQ columns by the size of the
// effect rack.

#include "plugins/inpatch/inputinsertpatchieditorextensions.h"

// Columns 0-23 OMNI outputs 1-24; 24-87 slot 1 outputs 1-16, then slots 2,
// 3, 4; 88-103 effect unit 1 inputs 1 and 2, then units 2-8; 104-123 GEQ
// units 1-20; 124-129 2TR outputs 1-6.
IMemAPI::TSymbolQuery InputInsertPatchIEditorExtensions::insertOutSymbols[kBlocks + 1] = {
    {"kPatchInOMNIOutSrc/kPatchOut", -1, -1},
    {"kPatchInSlotOutSrc/kSlotOut1", -1, -1},
    {"kPatchInEffectSrc/kEffectIn1", -1, -1},
    {"kPatchInGEQSrc/kGEQIn", -1, -1},
    {"kPatchInD2trSrc/kD2trOut", -1, -1},
    {nullptr, -1, -1},
};

// Input channel r (row r) feeds a destination with r plus the block's
// offset: the insert outputs in each destination's source list.
NSPatchCommon::TSymbolInfo InputInsertPatchIEditorExtensions::insertOutSymbolInfo[kBlocks] = {
    {24, 1, 93, 0},
    {4, 16, 93, 0},
    {8, 2, 25, 0},
    {20, 1, 1, 0},
    {6, 1, 93, 0},
};

namespace {

// Nine mask texts, one for each number n of active effect units (0-8):
// columns from first(n), count(n) wide, over all 56 rows; empty where
// count(n) is 0.
template <typename First, typename Count>
std::array<QString, 9> masks(First first, Count count)
{
    std::array<QString, 9> texts;
    for (int n = 0; n < 9; ++n) {
        if (count(n) > 0)
            texts[std::size_t(n)] = QStringLiteral("(%1, 0, %2, %3)")
                                        .arg(first(n))
                                        .arg(count(n))
                                        .arg(InputInsertPatchIEditorExtensions::kRows);
    }
    return texts;
}

} // namespace

// The effect inputs (insert-out, from column 88) and outputs (insert-in,
// from column 120) of units n+1 to 8.
const std::array<QString, 9> InputInsertPatchIEditorExtensions::insertOutFxMasks =
    masks([](int n) { return 88 + 2 * n; }, [](int n) { return 16 - 2 * n; });
const std::array<QString, 9> InputInsertPatchIEditorExtensions::insertInFxMasks =
    masks([](int n) { return 120 + 2 * n; }, [](int n) { return 16 - 2 * n; });
// The last n GEQ units (insert-out columns 104-123, insert-in 136-155),
// which the active effects take.
const std::array<QString, 9> InputInsertPatchIEditorExtensions::insertOutGeqMasks =
    masks([](int n) { return 124 - n; }, [](int n) { return n; });
const std::array<QString, 9> InputInsertPatchIEditorExtensions::insertInGeqMasks =
    masks([](int n) { return 156 - n; }, [](int n) { return n; });
