#pragma once
// Walks the element descriptor table: word 0 the element count, then the rows.

#include "mixcore/memory/tableglobal.h"

#include <cstdint>
#include <vector>

class CElementDescParser {
public:
    explicit CElementDescParser(const ElementDesc* table);
    virtual ~CElementDescParser();

    std::uint32_t GetNumElementDesc() const { return m_count; }
    // The row of element i; the first row for an index past the end.
    const ElementDesc* GetIndElementDescPtr(std::uint32_t i) const;

private:
    const ElementDesc* m_table;
    std::uint32_t m_count;
    std::vector<std::uint32_t> m_offsets; // in words, the first row at word 1
};
