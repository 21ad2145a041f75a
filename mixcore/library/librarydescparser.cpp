/*
 * Indexes the descriptor table once at construction, recording where each library's header starts
 * and summing their columns. Later lookups are then a single array access.
 */
#include "mixcore/library/librarydescparser.h"

CLibraryDescParser::CLibraryDescParser(const std::uint32_t* table)
    : m_table(table)
    , m_count(table ? table[0] : 0)
{
    m_offsets.reserve(m_count);
    std::uint32_t offset = 1;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        m_offsets.push_back(offset);
        const unsigned columns = LibraryHeader::columns(m_table + offset);
        m_columns += columns;
        // Each library spans its two header words plus seven words per column, so a three-column
        // library takes 2 + 21 = 23 words.
        offset += LibraryHeader::kWords + 7 * columns;
    }
}

CLibraryDescParser::~CLibraryDescParser() = default;

const std::uint32_t* CLibraryDescParser::GetIndLibraryDescPtr(std::uint32_t i) const
{
    if (m_count == 0)
        return nullptr;
    if (i >= m_count)
        i = 0;
    return m_table + m_offsets[i];
}
