// Effect parameters of the memory API: the parameters 11 to 42 of the
// effect element are a unit's main offsets, which the windows see through
// the display positions of the unit's effect type; reads, limits, defaults
// and writes go through the effect display.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/paramrules.h"
#include "mixcore/memory/element.h"

using namespace paramrules;

// Finds the display position of an effect address for one unit. The unit's effect type is the low
// byte of kEffectType on the unit's channel. On failure the result is false and position is
// fxtables::kNone.
bool CorvoIMemAPI::fxPosition(int element, int parameter, int unit, int& position, bool& hasSecond) const
{
    position = fxtables::kNone;
    hasSecond = false;
    // Units run from 0 to kEffectUnits - 1.
    if (!m_memory || unit < 0 || unit >= kEffectUnits)
        return false;
    const CElement* effect = paramElement(kEffect);
    if (!effect)
        return false;
    const auto type = static_cast<unsigned char>(effect->GetIndParam(static_cast<std::uint32_t>(unit), kEffectType)
                                                 & 0xFF);
    const FX_MEMAPI_ADR address{element, parameter};
    FX_ADR2POS positions{};
    if (fx_cnvAdrToDispPos(type, &address, &positions) != FxResult::kSuccess)
        return false;
    // When the address has two display positions, converting the first position back shows whose
    // it is. If position 5 converts back to parameter 12 but parameter 13 was asked for, the
    // second position is used.
    hasSecond = positions.secondPosition >= 0;
    position = positions.position;
    FX_MEMAPI_ADR back{};
    fx_cnvDispToAdrOfs(type, positions.position, &back);
    if (hasSecond && (back.element != element || back.parameter != parameter))
        position = positions.secondPosition;
    return true;
}

// Here the channel serves as the effect unit. The result is null unless the address is valid, a
// display exists and a position is found.
CEffectDisp* CorvoIMemAPI::fxDisplayFor(int element, int parameter, int channel, int& position) const
{
    bool hasSecond = false;
    CEffectDisp* display = effects();
    if (!validAddress(element, parameter, channel) || !display
        || !fxPosition(element, parameter, channel, position, hasSecond))
        return nullptr;
    return display;
}

bool CorvoIMemAPI::getFxParam(FX_PRMINFO& info, int element, int parameter, int channel, unsigned selector) const
{
    Locker locker(*this);
    int position = 0;
    CEffectDisp* display = fxDisplayFor(element, parameter, channel, position);
    if (!display)
        return false;
    display->GetParam(channel, position, &info, selector);
    return true;
}

// A write marks the session modified only when a display position was found; otherwise nothing
// changes and the result is false.
bool CorvoIMemAPI::setFxParam(int element, int parameter, int channel, int value, unsigned flags)
{
    Locker locker(*this);
    int position = 0;
    CEffectDisp* display = fxDisplayFor(element, parameter, channel, position);
    if (!display)
        return false;
    display->SetParam(channel, position, value, flags);
    markSessionModified();
    return true;
}

bool CorvoIMemAPI::isHiddenFxParam(int unit, int position) const
{
    Locker locker(*this);
    CEffectDisp* display = effects();
    if (!display)
        return false;
    FX_PRMINFO info{};
    // Starts at 1, so a parameter counts as hidden only when the display sets the field to 0. With
    // no display the result is false.
    info.available = 1;
    display->GetParam(unit, position, &info, FxInfo::kAvailable);
    return info.available == 0;
}
