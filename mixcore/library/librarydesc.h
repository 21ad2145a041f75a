#pragma once
// The descriptors of the twelve libraries (the scene memory is library 0):
// word 0 the count, then one row per library.

#include <cstdint>

extern const std::uint32_t* const gLibraryDesc;
