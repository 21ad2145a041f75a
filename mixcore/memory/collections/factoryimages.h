#pragma once
// The factory default images: the console's factory settings of the scene,
// the patches, the libraries' presets and the setup memories. Fourteen of
// them are stored packed and unpacked once into their buffers when the first
// memory is built; the others are stored as they are. gDefaultTable (in the
// table set) points at all of them.

#include <cstdint>

// One packed image and the buffer it unpacks into.
struct PackedImage {
    const char* name;
    unsigned entry;                // its gDefaultTable entry
    const std::uint8_t* data;      // the size word and the bit stream
    std::uint32_t size;            // bytes of data
    std::uint8_t* target;          // the unpacked buffer
    std::uint32_t unpackedSize;    // bytes of the buffer
};

// The packed images in unpack order.
extern const PackedImage gPackedImages[];
extern const unsigned gPackedImageCount;
// Bytes of every gDefaultTable entry (0 for none).
extern const std::uint32_t gDefaultDataSize[];

// Unpacks the packed images into their buffers with one decoder, once per
// program; true when every image unpacked to its stated size.
bool mem_UnpackFactoryImages();

// The packed images before packing (linked into the tests only).
struct RawImage {
    unsigned entry;
    const std::uint8_t* data;
    std::uint32_t size;
};
extern const RawImage gRawPackedImages[];
