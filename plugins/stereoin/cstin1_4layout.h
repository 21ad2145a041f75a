#pragma once
// The geometry of the stereo-input strip as data: its twenty sections top to
// bottom (the layers, in the order the layer menu and the layer masks count
// them) and the place of every control in its section. The sections fill
// the strip's 815 pixels exactly; the section heights are those of their
// background pictures, the Source section takes what is left.

#include "plugins/common/stripform.h"

namespace StinLayout {

using NS_StripForm::TPlace;
using NS_StripForm::TSection;

inline constexpr int kStripWidth = 78;
inline constexpr int kStripHeight = 815;

// Layer i is row i. Rows 12-17 are the six layers of the send composite,
// which is 9 + 33 + 35 + 35 + 35 + 35 + 32 = 214 pixels high.
inline constexpr TSection kSections[] = {
    {"Source", nullptr, 26, true, nullptr},
    {"switch_48v", "rx8c_stin_layr_bak_fxrtn_+48v.png", 16, true, "+48V"},
    {"HA_Gain", "rx8c_stin_layr_bak_stin_hagain.png", 52, true, "HA Gain"},
    {"High_Pass_Filter", "rx8c_stin_layr_bak_fxrtn_hpf.png", 26, true, "HPF"},
    {"Phase", "rx8c_stin_layr_bak_stin_phase.png", 16, true, nullptr},
    {"Insert", "rx8c_stin_layr_bak_stin_insert.png", 16, true, nullptr},
    {"Direct_Out", "rx8c_stin_layr_bak_stin_direct.png", 16, true, "Direct Out"},
    {"Gate", "rx8c_stin_layr_bak_stin_gate.png", 26, true, nullptr},
    {"Compressor", "rx8c_stin_layr_bak_stin_comp.png", 26, true, "Comp"},
    {"Equalizer", "rx8c_stin_layr_bak_stin_eq.png", 56, true, "EQ"},
    {"Delay", "rx8c_stin_layr_bak_stindelay.png", 34, true, nullptr},
    {"Channel_No", "rx8c_stin_layr_bak_stin_number.png", 14, false, nullptr},
    {"CompositeAux", nullptr, 214, true, "MIX 1-4"},
    {"CompositeAux", nullptr, 214, true, "MIX 5-8"},
    {"CompositeAux", nullptr, 214, true, "MIX 9-12"},
    {"CompositeAux", nullptr, 214, true, "MIX 13-16"},
    {"CompositeAux", nullptr, 214, true, "MIX 17-20"},
    {"CompositeAux", nullptr, 214, true, "MIX 21-24"},
    {"Pan", "rx8c_stin_layr_bak_ch_pan.png", 46, true, "Pan/Balance"},
    {"Fader", "rx8c_stin_layr_bak_stin_rest.png", 231, false, nullptr},
};

// The first layer of the send composite and the number of its layers.
inline constexpr int kCompositeLayer = 12;
inline constexpr int kCompositeLayers = 6;

// Left-channel controls on the left half, right-channel ones on the right;
// one switch for the pair in the middle.
inline constexpr TPlace kPlaces[] = {
    {"popSourceL", "Source", 1, 5, 37, 16},
    {"popSourceR", "Source", 40, 5, 37, 16},
    {"onof48vL", "switch_48v", 2, 3, 35, 11},
    {"onof48vR", "switch_48v", 41, 3, 35, 11},
    {"dialHAGainL", "HA_Gain", 3, 9, 33, 31},
    {"dialHaGainR", "HA_Gain", 42, 9, 33, 31},
    {"labHaGainL", "HA_Gain", 2, 41, 35, 9},
    {"labHaGainR", "HA_Gain", 41, 41, 35, 9},
    {"onoffHpf", "High_Pass_Filter", 2, 11, 35, 11},
    {"labHpf", "High_Pass_Filter", 40, 12, 36, 9},
    {"onofPhaseL", "Phase", 2, 3, 35, 11},
    {"onofPhaseR", "Phase", 41, 3, 35, 11},
    {"onofInsertRL", "Insert", 21, 3, 35, 11},
    {"onofDirectRL", "Direct_Out", 21, 3, 35, 11},
    {"onofGate", "Gate", 21, 2, 35, 11},
    {"threshGateL", "Gate", 2, 15, 35, 8},
    {"threshGateR", "Gate", 41, 15, 35, 8},
    {"onofCompress", "Compressor", 2, 9, 35, 11},
    {"metCompressL", "Compressor", 41, 8, 35, 8},
    {"metCompressR", "Compressor", 41, 17, 35, 8},
    {"onofEq", "Equalizer", 2, 2, 35, 11},
    {"eqEqualiser", "Equalizer", 2, 15, 74, 40},
    {"onofDelay", "Delay", 2, 16, 35, 11},
    {"slidDelayL", "Delay", 41, 11, 35, 9},
    {"slidDelayR", "Delay", 41, 22, 35, 9},
    {"hotChan", "Channel_No", 0, 0, 78, 14},
    {"dialPanL", "Pan", 3, 2, 33, 31},
    {"dialPanR", "Pan", 42, 2, 33, 31},
    {"labPanL", "Pan", 2, 35, 35, 9},
    {"labPanR", "Pan", 41, 35, 35, 9},
    {"onofIn", "Fader", 2, 3, 35, 11},
    {"onofCue", "Fader", 41, 3, 35, 11},
    {"onofSelectL", "Fader", 2, 16, 35, 11},
    {"onofSelectR", "Fader", 41, 16, 35, 11},
    {"edNameL", "Fader", 2, 29, 35, 12},
    {"edNameR", "Fader", 41, 29, 35, 12},
    {"cStateDisplayMulti1", "Fader", 2, 44, 31, 181},
    {"metL", "Fader", 37, 52, 4, 160},
    {"metR", "Fader", 42, 52, 4, 160},
    {"fadFader", "Fader", 50, 44, 20, 170},
    {"labVol", "Fader", 34, 217, 43, 9},
};

} // namespace StinLayout
