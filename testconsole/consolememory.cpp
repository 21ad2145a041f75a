/*
 * Builds the console's mixer memory from the built-in table set and owns it, along with the
 * slot-card data kept over it and one current-data block per card slot. Parameter values are read
 * and written through element access that checks element, parameter and channel bounds. The blocks
 * must outlive the memory, and the memory must outlive the slot-card data. If the blocks or the
 * initialization fail, the memory is dropped: element queries then answer zero or false, there is
 * no slot-card data, and the current card blocks stay empty.
 */
#include "testconsole/consolememory.h"

#include "mixcore/library/plugin.h"
#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

TestConsoleMemory::TestConsoleMemory()
    : m_blocks(allocateMemoryBlocks())
    , m_memory(std::make_unique<CMixerMemory>())
{
    // On failure, m_memory becomes null, which makes isValid false, and the slot-card data and
    // current blocks are never built.
    if (!m_blocks || m_memory->Initialize(builtinTableGlobal(), *m_blocks, 1, nullptr, 0) != 0) {
        m_memory.reset();
        return;
    }
    // The reset runs before the slot-card data is created on top of the memory.
    m_memory->PowerOnReset(true);
    // The slot-card data follows the scene list, so it comes after the libraries.
    m_plugins = std::make_unique<CPlugin>(m_memory.get());
    // Each slot's current data starts as a default block of exactly kBlockSize bytes, the only
    // size setCurrentCardData accepts.
    for (QByteArray& card : m_currentCards) {
        card = QByteArray(int(CPlugin::kBlockSize), '\0');
        CPlugin::DefaultBlock(reinterpret_cast<std::uint8_t*>(card.data()));
    }
}

TestConsoleMemory::~TestConsoleMemory()
{
    // The slot-card data goes before the memory, the memory before the blocks it lives in.
    m_plugins.reset();
    m_memory.reset();
    m_blocks.reset();
}

QByteArray TestConsoleMemory::currentCardData(int slot) const
{
    return slot >= 0 && slot < int(m_currentCards.size()) ? m_currentCards[std::size_t(slot)] : QByteArray();
}

bool TestConsoleMemory::setCurrentCardData(int slot, const QByteArray& block)
{
    if (slot < 0 || slot >= int(m_currentCards.size()) || block.size() != qsizetype(CPlugin::kBlockSize))
        return false;
    m_currentCards[std::size_t(slot)] = block;
    return true;
}

CElement* TestConsoleMemory::element(int element) const
{
    if (!m_memory || element < 0 || element >= static_cast<int>(m_memory->GetElementCount()))
        return nullptr;
    return m_memory->GetElement(static_cast<std::uint32_t>(element));
}

int TestConsoleMemory::numElements() const
{
    return m_memory ? static_cast<int>(m_memory->GetElementCount()) : 0;
}

int TestConsoleMemory::numParams(int e) const
{
    const CElement* el = element(e);
    return el ? static_cast<int>(el->GetNumParams()) : 0;
}

int TestConsoleMemory::numChannels(int e) const
{
    const CElement* el = element(e);
    if (!el)
        return 0;
    // Only the reported count changes for this element. contains, value and setValue still bound
    // the channel by the element's own GetChannels.
    return e == kSetupCueInput ? kSetupCueInputChannels : static_cast<int>(el->GetChannels());
}

bool TestConsoleMemory::contains(int e, int parameter, int channel) const
{
    const CElement* el = element(e);
    return el && parameter >= 0 && channel >= 0 && parameter < static_cast<int>(el->GetNumParams())
        && channel < static_cast<int>(el->GetChannels());
}

std::int32_t TestConsoleMemory::value(int e, int parameter, int channel) const
{
    if (!contains(e, parameter, channel))
        return 0;
    // Reads the kPreviewStateCurrent state; an address outside the memory gives 0 without reaching
    // the element.
    return element(e)->GetIndParamCore(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter),
                                       kPreviewStateCurrent);
}

bool TestConsoleMemory::setValue(int e, int parameter, int channel, std::int32_t value)
{
    if (!contains(e, parameter, channel))
        return false;
    // The store counts as done only when SetIndParamCore returns 0.
    return element(e)->SetIndParamCore(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter),
                                       value, kPreviewStateCurrent)
        == 0;
}
