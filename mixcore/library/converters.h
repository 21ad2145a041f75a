#pragma once
// The converters of records stored in older layouts (the version tables name
// them): each turns a record of one old layout version into the current
// layout, into a destination the import has zeroed, and answers 0. The
// import hands them only records of their version's exact size whose
// checksum holds; they still read nothing past the source size they are
// given and write nothing past the destination size.

#include <cstdint>

std::int32_t SceneElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize);
std::int32_t SceneElements1Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize);
std::int32_t InPatchElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                       unsigned long destinationSize);
std::int32_t OutPatchElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                        unsigned long destinationSize);
std::int32_t SetupElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize);
std::int32_t SetupElements1Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize);
std::int32_t UserDefineElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                          unsigned long destinationSize);
std::int32_t FaderModeElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                         unsigned long destinationSize);
