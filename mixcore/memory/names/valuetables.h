#pragma once
// Value texts and numbers by table number and variant: dB steps, times,
// frequencies, ratios, port and source names, effect types.

#include "parambind/imemapi.h"

// An array of C strings (closed by a null entry after the last) and its count.
struct TInfo {
    const char* const* strings = nullptr;
    int count = 0;
};

// An array of numbers and its count.
struct TFloatInfo {
    const float* values = nullptr;
    int count = 0;
};

// The variant of a table (0-3); a variant without entries gives variant 0.
// Null for a table number that is not defined or a variant outside 0-3.
const TInfo* StringTableForTableId(int table, IMemAPI::EFreqSelector variant);
const TFloatInfo* FloatTableForTableId(int table, IMemAPI::EFreqSelector variant);
