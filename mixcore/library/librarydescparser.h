#pragma once
// Walks the library descriptor table: word 0 the number of libraries, then
// per library a header of two words (bits 31-16 lowest entry number, 15-0
// highest; bits 31-16 read-only maximum, 15-0 columns) followed by one
// seven-word column record per column.

#include <cstdint>
#include <vector>

namespace LibraryHeader {
inline constexpr unsigned kWords = 2;
inline unsigned lowest(const std::uint32_t* h) { return h[0] >> 16; }
inline unsigned highest(const std::uint32_t* h) { return h[0] & 0xFFFF; }
inline unsigned readOnlyMax(const std::uint32_t* h) { return h[1] >> 16; }
inline unsigned columns(const std::uint32_t* h) { return h[1] & 0xFFFF; }
inline const std::uint32_t* column(const std::uint32_t* h, unsigned c) { return h + kWords + 7 * c; }
} // namespace LibraryHeader

class CLibraryDescParser {
public:
    explicit CLibraryDescParser(const std::uint32_t* table);
    virtual ~CLibraryDescParser();

    virtual std::uint32_t GetNumLibraryDesc() const { return m_count; }
    // The header of library i; library 0's header for an index at or past the count.
    virtual const std::uint32_t* GetIndLibraryDescPtr(std::uint32_t i) const;
    // The total number of columns of all libraries.
    virtual std::uint32_t GetNumLibrary() const { return m_columns; }

private:
    const std::uint32_t* m_table;
    std::uint32_t m_count;
    std::uint32_t m_columns = 0;
    std::vector<std::uint32_t> m_offsets;
};
