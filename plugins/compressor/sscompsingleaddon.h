#pragma once
// SSCompSingle_AddOn: the add-on of compressor_plugin, eight editors of the
// add-on effect "DYN45S" (the single compressor), one per effect unit.

#include "plugins/common/addoneffectaddon.h"
#include "plugins/compressor/sscompsingle.h"

class SSCompSingle_AddOn : public TAddOnEffectAddOn<SSCompSingle> {
public:
    // 9C0FCA0D-EC09-4C86-9787-D5BDF941D26F
    static const Vx_GUID guid;
    // The effect's name in the effect type table and its type number there.
    static constexpr const char* kEffectType = "DYN45S";
    static constexpr int kAssociationValue = 49;

    SSCompSingle_AddOn();
};
