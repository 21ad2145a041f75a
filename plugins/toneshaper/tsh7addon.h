#pragma once
// TSH7_AddOn: the add-on of toneshaper_plugin, eight editors of the add-on
// effect "TONESHAPER7", one per effect unit.

#include "plugins/common/addoneffectaddon.h"
#include "plugins/toneshaper/tsh7.h"

class TSH7_AddOn : public TAddOnEffectAddOn<TSH7> {
public:
    // 29DCF356-017E-45F9-842A-BE411520BD68
    static const Vx_GUID guid;
    // The effect's name in the effect type table and its type number there.
    static constexpr const char* kEffectType = "TONESHAPER7";
    static constexpr int kAssociationValue = 52;

    TSH7_AddOn();
};
