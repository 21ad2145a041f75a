#pragma once
// A copy of a mixer memory's parameter values and dirty flags, taken before
// a group of writes that must land whole or not at all, and put back when
// one of them is refused: what the group stored, marked for the editors or
// marked for the console is then undone, procedures' writes included.
//
// Left out: the stored library entries (areas 8 and 9, by far the largest,
// which parameter writes never reach) and the object pointers (areas 10,
// 13, 14 and 15, which never change once the memory is built). The copy is
// of one memory; the caller holds the API lock from taking it to restoring
// it, so that nothing else writes in between.

#include <cstdint>
#include <vector>

class CMixerMemory;

class CMemorySnapshot {
public:
    explicit CMemorySnapshot(const CMixerMemory& memory);

    // Puts the values and dirty flags of the memory back as they were taken.
    void Restore(CMixerMemory& memory) const;

private:
    struct Area {
        unsigned index;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Area> m_areas;
    std::vector<std::uint32_t> m_dirtySummaries; // one per element
};
