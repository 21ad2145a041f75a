#pragma once
// The Fast Sync compressor: zlib's deflate format behind ISyncCompressor,
// known to the console by the codec identifier "ZLIB".

#include "platform/host/hostinterfaces.h"

#include <atomic>
#include <cstdint>

// A four-character codec identifier as the console stores it: the first
// character in the highest byte.
constexpr std::uint32_t fourCharCode(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16)
        | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

inline constexpr std::uint32_t kCodecNone = fourCharCode("NONE");
inline constexpr std::uint32_t kCodecZlib = fourCharCode("ZLIB");

class ZlibSyncCompressor : public ISyncCompressor {
public:
    // Starts with one reference, owned by the creator.
    ZlibSyncCompressor() = default;

    HResult QueryInterface(CFUUIDBytes iid, void** out) override;
    long AddRef() override;
    long Release() override;

    // The longest packed form of length bytes.
    HResult bound(unsigned int length, unsigned int* packedMax) override;
    HResult codecId(std::uint32_t* id) override;
    // *inCapacityOutLength: the room at destination in, the bytes written
    // out. A destination too small, or (unpack) data that is not a whole
    // stream of this format, fails and leaves the length 0.
    HResult pack(const void* source, unsigned int length, void* destination, unsigned int* inCapacityOutLength) override;
    HResult unpack(const void* source, unsigned int length, void* destination,
                   unsigned int* inCapacityOutLength) override;

    long useCount() const { return m_count.load(); }

protected:
    ~ZlibSyncCompressor() override = default;

private:
    std::atomic<long> m_count {1};
};
