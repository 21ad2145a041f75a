#include "mixcore/link/corvocmixermemory.h"

#include "mixcore/effects/effectdisp.h"
#include "mixcore/library/plugin.h"
#include "mixcore/link/faderlaw.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"

CorvoCMixerMemory::CorvoCMixerMemory(CorvoIMemAPI* owner)
    : m_owner(owner)
{
}

CorvoCMixerMemory::~CorvoCMixerMemory()
{
    m_owner = nullptr;
}

std::int32_t CorvoCMixerMemory::Initialize(const TableGlobal& tables, CorvoCMixerMemory& memory)
{
    memory.m_effects = nullptr;
    memory.m_blocks = allocateMemoryBlocks();
    const std::int32_t built = memory.CMixerMemory::Initialize(tables, *memory.m_blocks, 1, nullptr, 0);
    if (built != 0)
        return built;
    memory.PowerOnReset(true);
    // The effect units' shared state and their display object.
    fx_comnInit(memory.GetElements(), memory.GetLibraries());
    fx_displibInit(&memory.m_effects, memory.GetElements());
    // The memory-wide fader-to-level table.
    if (CElement* first = memory.GetElementCount() ? memory.GetElements()[0] : nullptr)
        first->SetFadDBTable(fad_p10dBTable());
    // The slot-card data, after the libraries (it follows the scene library's list order).
    memory.m_plugins = new CPlugin(&memory);
    // The change callback and the console's function-message names are not
    // set up here: the memory API attaches its console link to the built
    // memory (CorvoIMemAPI::attachConsoleLink, from reset2defaults).
    return 0;
}

void CorvoCMixerMemory::Dispose(CorvoCMixerMemory*& memory)
{
    if (!memory)
        return;
    // The memory API has detached its console link (the function-message
    // names) before it disposes of the memory.
    CEffectDisp* effects = memory->m_effects;
    CPlugin* plugins = memory->m_plugins;
    std::unique_ptr<MemoryBlocks> blocks = std::move(memory->m_blocks);
    delete memory;
    memory = nullptr;
    delete plugins;
    delete effects;
    blocks.reset();
}
