#pragma once
// The built-in memory with its effect units set up as the console memory
// does it, and the effect display over it.

#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxids.h"
#include "tests/mixcore/collections/collectiontest.h"

#include <memory>

namespace fxtest {

using namespace fxid;

struct EffectMemory {
    EffectMemory()
    {
        fx_comnInit(m.memory->GetElements(), m.memory->GetLibraries());
        CEffectDisp* made = nullptr;
        fx_displibInit(&made, m.memory->GetElements());
        display.reset(made);
    }

    CElement** elements() const { return m.memory->GetElements(); }
    CElement* e(std::uint32_t n) const { return m.element(n); }
    // Stores without procedures or dirty marking.
    void store(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value) const
    {
        e(element)->SetIndParamCore(channel, parameter, value, kPreviewStateCurrent);
    }
    std::int32_t raw(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const
    {
        return e(element)->GetIndParamCore(channel, parameter, kPreviewStateCurrent);
    }
    // A unit running a type, with the type's preset values, at 120 BPM and full mix.
    void runType(unsigned unit, int type) const
    {
        store(kEffect, unit, kEffectType, type);
        store(kEffect, unit, kEffectBPM, 120);
        store(kEffect, unit, kEffectMix, 100);
        for (unsigned k = 0; k < 32; ++k)
            store(kEffect, unit, kEffectParam1 + k, e(kEffect)->GetIndParamDefault(unit, kEffectParam1 + k));
    }
    void samplingRate(int index) const { store(kBackupCurrentFs, 0, kCurrentFs, index); }
    std::int32_t param(unsigned unit, unsigned offset) const { return raw(kEffect, unit, kEffectParam1 + offset); }

    colltest::Memory m;
    std::unique_ptr<CEffectDisp> display;
};

} // namespace fxtest
