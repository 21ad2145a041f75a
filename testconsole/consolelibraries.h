#pragma once
// The test console's libraries: the library function messages applied to
// the entries that the console keeps in its own memory, as the console does
// when the editor sends them or when its user works the console.

#include "mixcore/link/coding/consolecoding.h"

#include <cstdint>

class CLibraryBase;
class CMixerMemory;
class CPlugin;

namespace TestConsoleLibraries {

// The library of an eight-character kind name; null for a name of no library.
CLibraryBase* libraryOf(const QByteArray& kindName, CMixerMemory& memory);

// The library whose entries answer a usage query of a kind name: the
// slot-card data ("PLUGIN__") exists with its scenes, so the scene memory
// answers for it. Null for a name of no library.
CLibraryBase* usageLibraryOf(const QByteArray& kindName, CMixerMemory& memory);

// Applies a library function message to the libraries of the memory and
// the slot-card data of its scenes (cards, may be null) and gives the
// console's result (0 done, else the library's code); false, with nothing
// changed, for a message that names no library operation. A cleared scene
// loses its slot-card data with it; a slot-card entry (slot * 512 + scene)
// is cleared alone under "PLUGIN__".
bool apply(const NS_SyncUtil::TFunctionMsg& message, CMixerMemory& memory, CPlugin* cards, std::int32_t& result);

} // namespace TestConsoleLibraries
