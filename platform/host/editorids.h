#pragma once
// Identifiers of editors that plug-ins open through the host's client
// services (CS_startWidget) without linking the plug-in that makes them.

#include <QUuid>

// The library manager: 2180E9EA-0D61-4604-BE33-6FCC71E6F521. Its
// sub-identifiers are its pages.
inline const QUuid libraryManagerEditorGuid {0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33,
                                             0x6F, 0xCC, 0x71, 0xE6, 0xF5, 0x21};

// The library manager's pages.
enum class LibraryPage : unsigned char {
    InputChannel = 1,
    OutputChannel = 2,
    Gate = 3,
    Compressor = 4,
    InputEQ = 5,
    OutputEQ = 6,
    InputPatch = 7,
    OutputPatch = 8,
    Effect = 9,
    GraphicEQ = 10,
    HeadAmp = 11,
};
