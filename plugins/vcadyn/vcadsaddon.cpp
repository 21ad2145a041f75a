/*
 * Supplies the compressor add-on's guid, name, effect type and type number to the add-on effect
 * template, then registers the add-on.
 */
#include "plugins/vcadyn/vcadsaddon.h"

const Vx_GUID VCADS_AddOn::guid {0xB69B8F74, 0x7784, 0x47C6, 0x9E, 0x27, 0x27, 0x15, 0x6E, 0x0D, 0x2B, 0x32};

VCADS_AddOn::VCADS_AddOn()
    : TAddOnEffectAddOn({"VCADS_AddOn", guid, kEffectType, kAssociationValue})
{
}

RX8C_EDITOR_PLUGIN(VCADS_AddOn);
