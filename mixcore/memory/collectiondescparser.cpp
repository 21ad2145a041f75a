/*
 * Looks up the column records of a descriptor table by storing the word offset of each record
 * once, at construction.
 */
#include "mixcore/memory/collectiondescparser.h"

#include "mixcore/memory/collectiondesc.h"

CCollectionDescParser::CCollectionDescParser(const std::uint32_t* table)
    : m_table(table)
    , m_count(table ? table[0] : 0)
{
    m_offsets.reserve(m_count);
    for (std::uint32_t i = 0; i < m_count; ++i)
        m_offsets.push_back(1 + ColumnRecord::kWords * i);
}

CCollectionDescParser::~CCollectionDescParser() = default;

const std::uint32_t* CCollectionDescParser::GetIndCollectionDescPtr(std::uint32_t i) const
{
    if (m_count == 0)
        return nullptr;
    // An index at or beyond the count falls back to record 0; an empty or null table gives null.
    if (i >= m_count)
        i = 0;
    return m_table + m_offsets[i];
}
