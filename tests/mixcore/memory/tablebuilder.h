/*
 * Assembles in memory the table set that CMixerMemory::Initialize reads: a parameter descriptor
 * list, a packed array of element description words, and five procedure tables that start zeroed
 * for tests to fill. addParam and addElement only append. tables() then packs the words with the
 * element count first and points a TableGlobal at the builder's own vectors and arrays, so that
 * set is only as valid as the builder and its vectors. BuiltMemory pairs freshly allocated memory
 * blocks with a CMixerMemory and initializes it from a builder. CallbackLog collects callback
 * parameters in one static list, which tests clear themselves.
 */
#pragma once
// Builds small table sets for the memory tests, and a memory over them.

#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/tableglobal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace testtables {

// Builds a descriptor with every other field zero; fill becomes initialFill and stays 0 unless
// given.
inline ParamDesc param(std::int32_t minimum, std::int32_t maximum, std::int32_t def, std::uint8_t kind,
                       std::uint8_t fill = 0)
{
    ParamDesc d{};
    d.minimum = minimum;
    d.maximum = maximum;
    d.defaultValue = def;
    d.kind = kind;
    d.initialFill = fill;
    return d;
}

// Describes one element for addElement: by default area 5, one channel and flag require 0x1FFF. An
// element whose records are empty gets no parameter words and a group count of 0.
struct ElementSpec {
    unsigned area = 5;
    std::uint32_t channels = 1;
    std::vector<std::uint16_t> records;   // one per parameter
    std::vector<std::uint16_t> groups;    // one per parameter; empty: one group per parameter
    std::uint32_t flagRequire = 0x1FFF;
    bool preview = false;
    bool editFlags = false;
    bool playBuffer = false;
    // Goes unmasked into the upper 16 bits of the element's second word.
    std::uint32_t related = 0;
};

class TableBuilder {
public:
    // Every builder starts with this descriptor, so record index 0 can always be used by elements.
    TableBuilder() { m_params.push_back(param(0, 255, 0, 1)); } // record 0: a plain byte

    std::uint16_t addParam(const ParamDesc& d)
    {
        m_params.push_back(d);
        // Returns the new descriptor's index, the value elements list in records; the cast to 16
        // bits wraps past 65,535.
        return static_cast<std::uint16_t>(m_params.size() - 1);
    }

    std::uint32_t addElement(const ElementSpec& s)
    {
        // The group count is one past the highest group used; with groups empty, parameter p is
        // group p, so three parameters give three groups.
        std::uint32_t groups = 0;
        for (std::size_t p = 0; p < s.records.size(); ++p) {
            const std::uint32_t g = s.groups.empty() ? static_cast<std::uint32_t>(p) : s.groups[p];
            groups = std::max(groups, g + 1);
        }
        // First word: area from bit 27 up, the play-buffer, edit-flags and preview switches at
        // bits 26, 25 and 24, and the low 24 bits of flag require; area 5 with flag require 0x1FFF
        // and no switches gives 0x28001FFF, and only areas up to 31 fit.
        m_rows.push_back((std::uint32_t(s.area) << 27) | (s.playBuffer ? 1u << 26 : 0) | (s.editFlags ? 1u << 25 : 0)
                         | (s.preview ? 1u << 24 : 0) | (s.flagRequire & 0xFFFFFF));
        // Second word: related in the upper half and channels in the lower; channels is not
        // masked, so a count above 0xFFFF would spill into related.
        m_rows.push_back((s.related << 16) | s.channels);
        // Third word: group count over parameter count, then one word per parameter with its group
        // over its record index.
        m_rows.push_back((groups << 16) | static_cast<std::uint32_t>(s.records.size()));
        for (std::size_t p = 0; p < s.records.size(); ++p) {
            const std::uint32_t g = s.groups.empty() ? static_cast<std::uint32_t>(p) : s.groups[p];
            m_rows.push_back((g << 16) | s.records[p]);
        }
        // Returns the new element's index; indices follow the order of addElement calls.
        return m_count++;
    }

    // One-channel, one-byte elements until the element count reaches n.
    void fillTo(std::uint32_t n, unsigned area = 5)
    {
        // Adds nothing when the count already reaches n.
        while (m_count < n) {
            ElementSpec s;
            s.area = area;
            s.records = {0};
            addElement(s);
        }
    }

    std::uint32_t count() const { return m_count; }

    // Handed to the memory as plain pointers; every entry starts null.
    std::array<MinMaxProc, 38> minMax{};
    std::array<DefaultProc, 6> defaults{};
    std::array<RelatedProc, 154> related{};
    std::array<ExceptionProc, 96> exceptions{};
    std::array<GetProc, 15> get{};

    const TableGlobal& tables()
    {
        // Rebuilt on each call, with the element count first and then every description word, so a
        // later call picks up elements added since.
        m_words.assign(1, m_count);
        m_words.insert(m_words.end(), m_rows.begin(), m_rows.end());
        // Reset first so that no field set by an earlier call survives.
        m_tables = TableGlobal{};
        m_tables.elementDesc = m_words.data();
        m_tables.paramDesc = m_params.data();
        m_tables.minMaxProcTable = minMax.data();
        m_tables.defaultProcTable = defaults.data();
        m_tables.relatedProcTable = related.data();
        m_tables.exceptionProcTable = exceptions.data();
        m_tables.getProcTable = get.data();
        return m_tables;
    }

private:
    std::vector<ParamDesc> m_params;
    std::vector<std::uint32_t> m_rows;
    std::vector<std::uint32_t> m_words;
    std::uint32_t m_count = 0;
    TableGlobal m_tables{};
};

// A memory built over a table builder's set; the builder must outlive it.
struct BuiltMemory {
    // Declared before memory, so members are destroyed in reverse order and the memory goes before
    // the blocks it uses.
    std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> memory = std::make_unique<CMixerMemory>();

    std::int32_t build(TableBuilder& builder, std::uint32_t mode = 0)
    {
        // Returns Initialize's result, which the tests expect to be 0; calling it again rebuilds
        // over the same blocks.
        return memory->Initialize(builder.tables(), blocks->global(), 1, nullptr, mode);
    }
    CElement* element(std::uint32_t i) const { return memory->GetElement(i); }
};

// Records every announcement made while it is registered.
struct CallbackLog {
    // A function-local static, so one log is shared by every user and is never cleared here.
    static std::vector<CallbackParams>& calls()
    {
        static std::vector<CallbackParams> log;
        return log;
    }
    // Has the plain function signature of a callback, so it can be registered directly.
    static void record(CallbackParams p) { calls().push_back(p); }
    // Returns copies of the logged entries of one kind, in the order they were logged.
    static std::vector<CallbackParams> ofKind(std::uint32_t kind)
    {
        std::vector<CallbackParams> out;
        for (const CallbackParams& p : calls())
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }
};

} // namespace testtables
