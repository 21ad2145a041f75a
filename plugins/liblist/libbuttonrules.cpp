/*
 * Store/Recall enable rules that compare the selected unit with the count of active effect units.
 * Both values are read with MAPI_getIndParam at index 0 on every call, and a null memory API
 * leaves the buttons on.
 */
#include "plugins/liblist/libbuttonrules.h"

#include "parambind/imemapixtnd.h"

namespace {

// kNumActiveFx/kActiveFx and kBackupKeySelect/kKeySelectEff, kKeySelectGEQ.
constexpr short kNumActiveFx = 117;
constexpr short kActiveFx = 0;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectEff = 35;
constexpr short kKeySelectGEQ = 36;
constexpr int kGeqUnits = 20;

int read(const IMemAPI& api, short element, short parameter)
{
    return api.MAPI_getIndParam(element, parameter, 0, false, nullptr);
}

} // namespace

StoreRecallButtonEnablePred_EffectLibrary::StoreRecallButtonEnablePred_EffectLibrary(IMemAPI* api) : m_api(api) {}

bool StoreRecallButtonEnablePred_EffectLibrary::operator()(const std::vector<CListWidgeItem*>&) const
{
    if (!m_api)
        return true;
    const int unit = read(*m_api, kBackupKeySelect, kKeySelectEff);
    const int active = read(*m_api, kNumActiveFx, kActiveFx);
    // With 3 active effect units, effect units 0 to 2 pass.
    return unit < active;
}

StoreRecallButtonEnablePred_EQLibrary::StoreRecallButtonEnablePred_EQLibrary(IMemAPI* api) : m_api(api) {}

bool StoreRecallButtonEnablePred_EQLibrary::operator()(const std::vector<CListWidgeItem*>&) const
{
    if (!m_api)
        return true;
    const int unit = read(*m_api, kBackupKeySelect, kKeySelectGEQ);
    const int active = read(*m_api, kNumActiveFx, kActiveFx);
    // GEQ units run from 0 to 19; with 3 active effect units only 0 to 16 pass, because 17 to 19
    // are taken.
    return unit < kGeqUnits - active;
}

StoreRecallButtonEnablePred_OutputEQLibrary::StoreRecallButtonEnablePred_OutputEQLibrary(IMemAPI* api)
    : StoreRecallButtonEnablePred_EQLibrary(api)
{
}

bool StoreRecallButtonEnablePred_OutputEQLibrary::operator()(const std::vector<CListWidgeItem*>& selection) const
{
    IMemAPIxtnd* xtnd = m_api ? m_api->MAPI_xtndInterface(nullptr) : nullptr;
    // With no extended interface, or with the EQ form, the buttons stay on; only the PEQ form
    // falls back to the GEQ rule.
    if (!xtnd || !xtnd->MAPI_isOutEQLibPEQ())
        return true;
    return StoreRecallButtonEnablePred_EQLibrary::operator()(selection);
}
