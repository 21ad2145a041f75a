#pragma once
// VCADS_AddOn: the add-on of vcadyn_plugin, eight editors of the add-on
// effect "DYN31S" (the VCA compressor), one per effect unit.

#include "plugins/common/addoneffectaddon.h"
#include "plugins/vcadyn/vcads.h"

class VCADS_AddOn : public TAddOnEffectAddOn<VCADS> {
public:
    // B69B8F74-7784-47C6-9E27-27156E0D2B32
    static const Vx_GUID guid;
    // The effect's name in the effect type table and its type number there.
    static constexpr const char* kEffectType = "DYN31S";
    static constexpr int kAssociationValue = 51;

    VCADS_AddOn();
};
