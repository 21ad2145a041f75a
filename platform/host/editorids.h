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

// The pairing dialog that the host supplies: 86188FFD-1AD8-4BC1-92B0-B39A689EBFC7,
// opened with sub-identifier 2 and the properties "pairAddress",
// "chNameTableOffs" and "channel".
inline const QUuid pairingDialogEditorGuid {0x86188FFD, 0x1AD8, 0x4BC1, 0x92, 0xB0,
                                            0xB3, 0x9A, 0x68, 0x9E, 0xBF, 0xC7};
// The same editor holds the host's other dialogs: sub-identifier 5 is the
// selective bulk reception dialog, opened by the memory API with the
// properties "recall_selective" and "recall_upload".
inline const QUuid& dialogEditorGuid = pairingDialogEditorGuid;

// The selected-channel editor: 95304B36-33F5-4803-B8D7-8DFFC9E2C22B, opened
// with sub-identifier 1 (or 2 for its second page) and the property
// "channel".
inline const QUuid selectedChannelEditorGuid {0x95304B36, 0x33F5, 0x4803, 0xB8, 0xD7,
                                              0x8D, 0xFF, 0xC9, 0xE2, 0xC2, 0x2B};

// The library-list plug-in: 8FF5A98A-6E8D-4BBD-B919-CEF6DB362535. Its
// sub-identifiers are its pages: 1 the scene memory, 2 to 12 the library of
// kind sub-identifier - 1 (1 input patch ... 11 head amp), 13 the time-code
// event list.
inline const QUuid libraryListEditorGuid {0x8FF5A98A, 0x6E8D, 0x4BBD, 0xB9, 0x19,
                                          0xCE, 0xF6, 0xDB, 0x36, 0x25, 0x35};
