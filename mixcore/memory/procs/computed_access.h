#pragma once
// Element access for the free procedures (computed reads, limits, factory
// and initial procedures). The procedures receive only the element table;
// these helpers find the memory through element 0 and never index past the
// element count, so a table set without some element simply answers 0 and
// writes nothing there.

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;
class CMixerMemory;
class CLibraryBase;

namespace procaccess {

// The memory that owns the table; null for an empty table.
CMixerMemory* mixerOf(CElement** elements);
// Element n, or null when the table has no such element.
CElement* element(CElement** elements, std::uint32_t n);
std::uint32_t channelsOf(CElement** elements, std::uint32_t n);
// Library n of the memory, or null.
CLibraryBase* library(CElement** elements, std::uint32_t n);

// The stored value of the automatic image (no computed value, no limits); 0 when absent.
std::int32_t read(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter);
// The checked read of the automatic image (computed value and limits apply); 0 when absent.
std::int32_t get(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter);

// The full write: limits, exception and related procedures, store, dirty flags.
std::int32_t store(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                   std::int32_t value, std::uint32_t flags);
// The plain store: no procedures, no dirty flags.
std::int32_t rawStore(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                      std::int32_t value);
// The related store through element 0: no procedures, marks only a changed value.
std::int32_t relatedStore(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                          std::int32_t value, std::uint32_t flags);
// Marks a parameter dirty without writing it.
std::int32_t mark(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                  std::uint32_t flags);

// True while element 0 reports the preview state (a scene is being previewed).
bool inPreview(CElement** elements);

// Undo support of a library from its column flags: 1 store, 2 recall, 4 clear, 8 edit undo.
std::uint32_t undoSupport(const CLibraryBase* library);

} // namespace procaccess
