/*
 * Builds lookup maps over the generated value tables once, at load time, and answers lookups by
 * table id and variant 0-3. Text tables carry up to four variants per id. Number tables fill only
 * variant 0. A requested variant with no data falls back to variant 0 of the same table.
 */
#include "mixcore/memory/names/valuetables.h"

#include "mixcore/memory/names/valuetabledata.h"

#include <QMap>
#include <array>
#include <vector>

namespace {

// Builds the map of text tables when mixcore is loaded; every value points at
// the four variants of one table.
class TAutoConstructor {
public:
    TAutoConstructor()
    {
        m_tables.resize(NS_ValueTableData::kTextTableCount);
        for (int i = 0; i < NS_ValueTableData::kTextTableCount; ++i) {
            const auto& def = NS_ValueTableData::kTextTables[i];
            for (int v = 0; v < 4; ++v)
                m_tables[i][v] = TInfo{def.variants[v], def.counts[v]};
            // The map keeps a pointer into m_tables. It stays valid because m_tables is sized
            // before the loop and never grows afterwards.
            m_map.insert(def.id, m_tables[i].data());
        }
    }
    // Null for a table id that is not in the map.
    const TInfo* find(int table) const { return m_map.value(table, nullptr); }

private:
    std::vector<std::array<TInfo, 4>> m_tables;
    QMap<int, const TInfo*> m_map;
};

// The numeric tables have variant 0 only.
class TFloatAutoConstructor {
public:
    TFloatAutoConstructor()
    {
        m_tables.resize(NS_ValueTableData::kNumberTableCount);
        for (int i = 0; i < NS_ValueTableData::kNumberTableCount; ++i) {
            const auto& def = NS_ValueTableData::kNumberTables[i];
            // Variants 1-3 keep their null defaults, so lookups for them fall back to variant 0.
            m_tables[i][0] = TFloatInfo{def.values, def.count};
            m_map.insert(def.id, m_tables[i].data());
        }
    }
    const TFloatInfo* find(int table) const { return m_map.value(table, nullptr); }

private:
    std::vector<std::array<TFloatInfo, 4>> m_tables;
    QMap<int, const TFloatInfo*> m_map;
};

const TAutoConstructor& textTables()
{
    // A function-local static, built on first call and kept for the life of the program.
    static const TAutoConstructor tables;
    return tables;
}

const TFloatAutoConstructor& numberTables()
{
    static const TFloatAutoConstructor tables;
    return tables;
}

// Build both maps while mixcore is loaded, so that later queries only read.
[[maybe_unused]] const bool s_built = (textTables(), numberTables(), true);

} // namespace

const TInfo* StringTableForTableId(int table, IMemAPI::EFreqSelector variant)
{
    const TInfo* variants = textTables().find(table);
    const int v = static_cast<int>(variant);
    if (!variants || v < 0 || v > 3)
        return nullptr;
    // A variant without strings falls back to variant 0, which may itself be empty.
    return variants[v].strings ? &variants[v] : &variants[0];
}

const TFloatInfo* FloatTableForTableId(int table, IMemAPI::EFreqSelector variant)
{
    const TFloatInfo* variants = numberTables().find(table);
    const int v = static_cast<int>(variant);
    if (!variants || v < 0 || v > 3)
        return nullptr;
    // Only variant 0 holds numbers, so variants 1-3 resolve to variant 0.
    return variants[v].values ? &variants[v] : &variants[0];
}
