/*
 * Indexes a descriptor table once at construction so element rows are found by index; a null table
 * gives zero elements and null lookups.
 */
#include "mixcore/memory/elementdescparser.h"

CElementDescParser::CElementDescParser(const ElementDesc* table)
    : m_table(table)
    , m_count(table ? table[0] : 0)
{
    m_offsets.reserve(m_count);
    std::uint32_t offset = 1;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        m_offsets.push_back(offset);
        // Each row spans three words plus its parameter count.
        offset += 3 + ElementRow::params(m_table + offset);
    }
}

CElementDescParser::~CElementDescParser() = default;

const ElementDesc* CElementDescParser::GetIndElementDescPtr(std::uint32_t i) const
{
    if (m_count == 0)
        return nullptr;
    if (i >= m_count)
        i = 0;
    return m_table + m_offsets[i];
}
