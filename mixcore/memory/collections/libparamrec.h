#pragma once
// The record that the store and recall procedures of libraries and
// collections receive.

#include <cstdint>

struct LibParamRec {
    std::uint16_t variant; // the column the image belongs to
    std::uint16_t bank;    // the bank; the channel for one-channel column images
    std::int16_t entry;    // the library entry; -1 for the current data
    void* data;            // the image being delivered when current data is set, else null
    std::uint16_t storedVariant = 0; // a recall's: the entry's variant; current data: the image's variant byte
};
