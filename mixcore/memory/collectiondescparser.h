#pragma once
// Walks the collection descriptor table: word 0 the count, then one
// seven-word column record per collection.

#include <cstdint>
#include <vector>

class CCollectionDescParser {
public:
    explicit CCollectionDescParser(const std::uint32_t* table);
    virtual ~CCollectionDescParser();

    std::uint32_t GetNumCollectionDesc() const { return m_count; }
    // Row i; row 0 when i is not below the count.
    const std::uint32_t* GetIndCollectionDescPtr(std::uint32_t i) const;

private:
    const std::uint32_t* m_table;
    std::uint32_t m_count;
    std::vector<std::uint32_t> m_offsets;
};
