// The output patch window's data: its destinations by column, the masks of
// the effect inputs by the size of the effect rack, the fixed rectangles and
// the names of the fixed sources.

#include "plugins/outpatch/outputpatchieditorextensions.h"

// Columns 0-23 OMNI outputs 1-24; 24-87 slot 1 outputs 1-16, then slots 2,
// 3, 4; 88-103 effect unit 1 inputs 1 and 2, then units 2-8; 104-109 2TR
// outputs 1-6.
IMemAPI::TSymbolQuery OutputPatchIEditorExtensions::outputSymbols[5] = {
    {"kPatchOutOMNIOutSrc/kPatchOut", -1, -1},
    {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1},
    {"kPatchOutEffectSrc/kEffectIn1", -1, -1},
    {"kPatchOutD2trSrc/kD2trOut", -1, -1},
    {nullptr, -1, -1},
};

// Row r writes r + 1; the fixed sources (rows 36-42) write r + 152 (the
// monitor, oscillator, talkback and cue values 188-194 of the output-source
// list), into an effect input r + 77.
NSPatchCommon::TSymbolInfo OutputPatchIEditorExtensions::outputSymbolInfo[4] = {
    {24, 1, 1, 152},
    {4, 16, 1, 152},
    {8, 2, 1, 77},
    {6, 1, 1, 152},
};

// Entry n covers the effect-input columns of units n+1 to 8 in the mix rows;
// with all eight units nothing is masked.
const std::array<QString, 9> OutputPatchIEditorExtensions::outputFxMasks = {
    QStringLiteral("(88, 0, 16, 24)"), QStringLiteral("(90, 0, 14, 24)"),  QStringLiteral("(92, 0, 12, 24)"),
    QStringLiteral("(94, 0, 10, 24)"), QStringLiteral("(96, 0, 8, 24)"),   QStringLiteral("(98, 0, 6, 24)"),
    QStringLiteral("(100, 0, 4, 24)"), QStringLiteral("(102, 0, 2, 24)"), QString(),
};

// Effect inputs take only the mixes: rows 24-42 of the effect-input columns
// are disabled.
const QString OutputPatchIEditorExtensions::kDisabledRects = QStringLiteral("(88, 24, 16, 19)");

// CUE L and CUE R (rows 41 and 42) in the OMNI, slot and 2TR columns.
const QString OutputPatchIEditorExtensions::kCueMasks[2] = {
    QStringLiteral("(0, 41, 88, 2)"),
    QStringLiteral("(104, 41, 6, 2)"),
};

// The row labels of the fixed sources, in row order.
const std::array<QString, 7> OutputPatchIEditorExtensions::extraChannels = [] {
    std::array<QString, 7> names;
    for (int k = 0; k < 7; ++k)
        names[std::size_t(k)] = NSPatchCommon::setChannelLabel(nullptr, false,
                                                               static_cast<signed char>(kFirstFixedSourceRow + 1 + k),
                                                               false);
    return names;
}();
