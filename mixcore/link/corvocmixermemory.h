#pragma once
// The console's mixer memory: the mixer memory with its owner, the effect
// display, the plug-in card store and the four memory blocks it lives in.

#include "mixcore/memory/mixermemory.h"

#include <cstdint>
#include <memory>

class CEffectDisp;
class CorvoIMemAPI;
class CPlugin;
class MemoryBlocks;

class CorvoCMixerMemory : public CMixerMemory {
public:
    explicit CorvoCMixerMemory(CorvoIMemAPI* owner);
    ~CorvoCMixerMemory() override;

    // Builds the memory from the table set in freshly allocated blocks and
    // brings it to its power-on state. 0 when built, else the memory's code
    // (nothing usable is built then).
    static std::int32_t Initialize(const TableGlobal& tables, CorvoCMixerMemory& memory);
    // Deletes the memory and then what it lived in; the pointer becomes null.
    // Nothing for a null pointer.
    static void Dispose(CorvoCMixerMemory*& memory);

    CorvoIMemAPI* owner() const { return m_owner; }
    CEffectDisp* effectDisplay() const { return m_effects; }
    CPlugin* pluginStore() const { return m_plugins; }

private:
    using CMixerMemory::Initialize;

    CorvoIMemAPI* m_owner;
    CEffectDisp* m_effects = nullptr;
    CPlugin* m_plugins = nullptr;
    // Blocks 0 to 3, freed in that order after the memory.
    std::unique_ptr<MemoryBlocks> m_blocks;
};
