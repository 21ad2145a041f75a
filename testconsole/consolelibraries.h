#pragma once
// The test console's libraries: the library function messages applied to
// the entries that the console keeps in its own memory, as the console does
// when the editor sends them or when its user works the console.

#include "mixcore/link/coding/consolecoding.h"

#include <cstdint>

class CLibraryBase;
class CMixerMemory;

namespace TestConsoleLibraries {

// The library of an eight-character kind name; null for a name of no library.
CLibraryBase* libraryOf(const QByteArray& kindName, CMixerMemory& memory);

// Applies a library function message to the libraries of the memory and
// gives the console's result (0 done, else the library's code); false, with
// nothing changed, for a message that names no library operation.
bool apply(const NS_SyncUtil::TFunctionMsg& message, CMixerMemory& memory, std::int32_t& result);

} // namespace TestConsoleLibraries
