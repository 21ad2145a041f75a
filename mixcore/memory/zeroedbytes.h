#pragma once
// Large zero-filled stores without touching every page. Fresh memory from
// the system reads as zero already: it is taken with calloc, which does not
// write it, and clearing writes only where a byte is not zero yet. Pages that
// are never written then cost neither the writing nor a private copy.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace zeroedbytes {

struct FreeDeleter {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};
using Buffer = std::unique_ptr<std::uint8_t[], FreeDeleter>;

// n zero bytes (at least one byte is allocated); throws std::bad_alloc when
// the system has no memory, as new would.
inline Buffer allocate(std::size_t n)
{
    auto* bytes = static_cast<std::uint8_t*>(std::calloc(n == 0 ? 1 : n, 1));
    if (!bytes)
        throw std::bad_alloc();
    return Buffer(bytes);
}

// Makes n bytes at p zero, writing only the pieces that are not zero yet.
inline void clear(void* p, std::size_t n)
{
    constexpr std::size_t kPiece = 4096;
    auto* bytes = static_cast<std::uint8_t*>(p);
    while (n > 0) {
        const std::size_t piece = n < kPiece ? n : kPiece;
        // All zero when the first byte is and every byte equals the next.
        if (bytes[0] != 0 || (piece > 1 && std::memcmp(bytes, bytes + 1, piece - 1) != 0))
            std::memset(bytes, 0, piece);
        bytes += piece;
        n -= piece;
    }
}

} // namespace zeroedbytes
