#pragma once
// The tables behind the console's function messages: the eight-character
// names of the library kinds, the library-edit names, the mapping of a
// library's parts onto the console's channel numbers, and the process-wide
// table of the function names the editor takes from the console.

#include <QByteArray>

#include <cstdint>

namespace ConsoleFunctions {

// The library kinds the console link treats apart. Kinds 0 to 11 are
// libraries; the other kinds of the kind table are data blocks without one.
inline constexpr int kSceneKind = 0;
inline constexpr int kEffectKind = 10;
inline constexpr int kPluginKind = 1965;
inline constexpr int kLibraryKinds = 12;

// The eight-character name of a library kind (the first row of the
// library-kind table for the kind); null for a kind without a row.
const char* libKindName(int kind);
// The same as eight bytes; empty for a kind without a row.
QByteArray libKindNameBytes(int kind);
// The library kind of an eight-character kind name (the first row with
// that name); false for a name without a row.
bool libKindOfName(const QByteArray& name, int& kind);

// The library edits, in the order of EFx_LibEdit.
enum EFx_LibEdit {
    eLibCopy = 0,
    eLibPaste = 1,
    eLibClear = 2,
    eLibCut = 3,
    eLibInsert = 4,
    eLibMove = 5,
    eLibEditUndo = 6,
};
// "LibCpy__" ... "LibEdtUd"; null for an operation above 6.
const char* libEditName(int operation);

// Outgoing: the console number of (kind, part, index): first + index, or
// first when the part has a single number; the index itself for a
// (kind, part) without a row.
int consoleNumber(int kind, int part, int index);
// Incoming: the part and index of a console number of a kind: from the
// first row of the kind that holds the number (index 0 for a part with a
// single number); (number, 0) when no row holds it.
void partAndIndex(int kind, int number, int& part, int& index);
// The selective-reception index of the current data of a console number:
// 512 on from number 0, and 256 on from 1024 (the last ranges of current
// data start at 1024 and 1280).
int receptionIndex(int number);
// The same for a library kind: 512 for the libraries whose current data is
// one block (the scene, the patches, the head amps).
int currentDataIndex(int kind, int number);

// The process-wide table of the function names that the editor applies
// (codes 1 to 26). Each mixer memory adds one reference when it is built
// and removes it when it is disposed; the table exists while any reference
// does. Guarded by the application server's lock.
void register_function_handlers();
void unregister_function_handlers();
// The code of a function name; 0 for an unknown name or without a table.
int functionHandlerCode(const QByteArray& name);
// The table's reference count (0 when there is no table).
int functionHandlerUsers();

} // namespace ConsoleFunctions
