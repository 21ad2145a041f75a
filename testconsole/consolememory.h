#pragma once
// The test console's own copy of the console memory: a mixer memory built
// from the built-in table set, as the editor's is, so that both start from
// the same values. The console keeps what it is told: values are stored and
// read as they are, without the editor's rules.
//
// Not locked: the test console guards it with its console lock.

#include "mixcore/library/plugin.h"
#include "mixcore/link/coding/paramcoding.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>

class CMixerMemory;
class CElement;
class MemoryBlocks;

class TestConsoleMemory : public NS_SyncUtil::IElementCounts {
public:
    // The channel count the console reports for kSetupCueInput, like the editor.
    static constexpr int kSetupCueInput = 207;
    static constexpr int kSetupCueInputChannels = 64;

    TestConsoleMemory();
    ~TestConsoleMemory() override;
    TestConsoleMemory(const TestConsoleMemory&) = delete;
    TestConsoleMemory& operator=(const TestConsoleMemory&) = delete;

    // False when the memory could not be built (it then has no elements).
    bool isValid() const { return m_memory != nullptr; }
    // The memory itself, with its libraries; null when it could not be built.
    CMixerMemory* mixer() const { return m_memory.get(); }
    // The slot-card data of its scenes; null when the memory could not be built.
    CPlugin* plugins() const { return m_plugins.get(); }
    // The data each card slot (0 to 3) runs now, apart from the blocks
    // stored with the scenes: a slot's current data. It travels under the
    // index slot * 512 + 501, one above the highest scene. The default
    // block at first; empty for another slot.
    QByteArray currentCardData(int slot) const;
    // False (nothing stored) for another slot or a block of another size.
    bool setCurrentCardData(int slot, const QByteArray& block);

    // IElementCounts
    int numElements() const override;
    int numParams(int element) const override;
    int numChannels(int element) const override;

    // False for an address outside the memory.
    bool contains(int element, int parameter, int channel) const;
    // The stored value; 0 outside the memory.
    std::int32_t value(int element, int parameter, int channel) const;
    // Stores a value; false (nothing stored) outside the memory.
    bool setValue(int element, int parameter, int channel, std::int32_t value);

private:
    CElement* element(int element) const;

    std::unique_ptr<MemoryBlocks> m_blocks;
    std::unique_ptr<CMixerMemory> m_memory;
    std::unique_ptr<CPlugin> m_plugins;
    std::array<QByteArray, CPlugin::kSlots> m_currentCards;
};
