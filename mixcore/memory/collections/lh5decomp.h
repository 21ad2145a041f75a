#pragma once
// The decoder of the packed factory images: a static-Huffman LZSS block
// coding with a 1,024-byte window (filled with blanks before the first byte),
// 509 literal-and-length codes (bytes, and matches of 3 to 255 bytes), 11
// position codes and a 19-code pre-tree for the code lengths.
//
// A packed block is a big-endian 32-bit unpacked size followed by the bit
// stream (bytes in order, most significant bit first). The decoder checks
// everything it reads: a block that is cut short, names impossible code
// lengths, builds a code that is not a complete prefix code, or whose matches
// run past the stated size is refused, and nothing is written to the target.

#include <cstddef>
#include <cstdint>
#include <vector>

class CLH5Base {
public:
    virtual ~CLH5Base();

protected:
    // Fills count bytes with one byte.
    virtual void fill_byte(std::uint8_t* buffer, std::size_t count, std::uint8_t byte);
    // Copies count bytes; the decoder hands out every filled window through it.
    virtual void copy_byte(const std::uint8_t* source, std::uint8_t* target, std::size_t count);
};

class CLH5Decomp : public CLH5Base {
public:
    static constexpr std::size_t kWindowSize = 1024;

    CLH5Decomp();
    ~CLH5Decomp() override;

    // Unpacks one block into target. Answers the unpacked size, -16 when it
    // is larger than targetSize, or -1 when the block is malformed; target is
    // written only on success. Each call starts afresh.
    std::int32_t Lh5Decomp(const void* source, std::size_t sourceSize, void* target, std::size_t targetSize);

    // The unpacked size a block states; -1 when the block is shorter than its size word.
    static std::int64_t UnpackedSize(const void* source, std::size_t sourceSize);

private:
    // A canonical prefix code: a lookup table of tableBits for short codes,
    // and the code counts per length for longer ones.
    struct Code {
        std::vector<std::uint8_t> lengths;
        std::vector<std::uint16_t> table;   // symbol per tableBits-bit prefix, kLong when longer
        std::vector<std::uint16_t> symbols; // symbols in code order
        std::uint16_t counts[17] = {};
        unsigned tableBits = 0;
        bool single = false;                // one symbol, no bits
        std::uint16_t singleSymbol = 0;
    };

    bool Decode(std::vector<std::uint8_t>& out);
    bool ReadBlockHeader();
    bool ReadPreLengths(Code& code, unsigned count, unsigned countBits, int special);
    bool ReadCodeLengths();
    bool BuildCode(Code& code);
    bool DecodeSymbol(const Code& code, unsigned* symbol);

    // Bit input.
    unsigned PeekBits(unsigned n) const;
    bool GetBits(unsigned n, unsigned* value);
    bool Skip(unsigned n);

    const std::uint8_t* m_source = nullptr;
    std::size_t m_sourceSize = 0;
    std::uint64_t m_bitPos = 0;   // bits consumed from the stream (behind the size word)
    std::uint32_t m_size = 0;     // the stated unpacked size
    std::uint32_t m_blockCodes = 0;
    std::uint8_t m_window[kWindowSize] = {};
    Code m_pre;
    Code m_literal;
    Code m_position;
};
