/*
 * Records, before a block from the console is stored, the value of every editor parameter that
 * left for the console after the blocks were requested or is still marked for it. putBack then
 * writes back only the values that storing the block changed.
 */
#include "mixcore/link/editorvalueskept.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"

#include <set>

TEditorValuesKept::TEditorValuesKept(CorvoIMemAPI& api)
    : m_api(api)
{
    CorvoCMixerMemory* memory = api.mixerMemory();
    TFunctionLink* link = api.functionLink();
    // Without a memory or a function link nothing is kept, and putBack has nothing to restore.
    if (!memory || !link)
        return;
    using Address = TReadBackAnswers::Address;
    // A set, so an address that both left and is still marked is kept once, in address order.
    std::set<Address> addresses;
    // What left since the blocks were asked for; a channel that left whole
    // with every parameter.
    for (const Address& a : link->readBackAnswers().leftSinceBlocksAsked()) {
        const CElement* e = a.element >= 0 ? memory->GetElement(std::uint32_t(a.element)) : nullptr;
        if (!e)
            continue;
        // A negative parameter stands for the whole channel: an element with 8 parameters adds 8
        // addresses for that channel.
        if (a.parameter >= 0) {
            addresses.insert(a);
            continue;
        }
        for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
            addresses.insert({a.element, short(p), a.channel});
    }
    // What is still marked for the console.
    const unsigned int console = api.MAPI_dkxFlags(nullptr);
    for (std::uint32_t i = 0; i < memory->GetElementCount(); ++i) {
        CElement* e = memory->GetElement(i);
        // Only elements marked for the console flags are scanned, each parameter on each channel.
        if (!e || !e->GetElementDirty(console))
            continue;
        for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
            for (std::uint32_t c = 0; c < e->GetChannels(); ++c)
                if (e->GetIndParamDirty(c, p, console, false))
                    addresses.insert({short(i), short(p), short(c)});
    }
    for (const Address& a : addresses) {
        const CElement* e = memory->GetElement(std::uint32_t(a.element));
        const auto p = std::uint32_t(a.parameter);
        const auto c = std::uint32_t(a.channel);
        // Addresses from the sent list can carry a negative parameter or channel, or values
        // outside the element; those are dropped here.
        if (e && a.parameter >= 0 && a.channel >= 0 && p < e->GetNumParams() && c < e->GetChannels())
            m_kept.push_back({std::uint32_t(a.element), p, c, e->GetIndParamCore(c, p, kPreviewStateAuto)});
    }
}

void TEditorValuesKept::putBack()
{
    CorvoCMixerMemory* memory = m_api.mixerMemory();
    if (!memory)
        return;
    // Every dirty flag except the console's: the restored value is redrawn in the windows, while
    // the console's marks stay as they were.
    const unsigned int shown = m_api.MAPI_dirtyAllFlags(nullptr) & ~m_api.MAPI_dkxFlags(nullptr);
    for (const Kept& k : m_kept) {
        CElement* e = memory->GetElement(k.element);
        // A value the block left unchanged is skipped and gets no new mark.
        if (!e || e->GetIndParamCore(k.channel, k.parameter, kPreviewStateAuto) == k.value)
            continue;
        e->SetIndParamCore(k.channel, k.parameter, k.value, kPreviewStateAuto);
        e->SetIndParamDirty(k.channel, k.parameter, shown);
    }
}
