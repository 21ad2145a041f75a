/*
 * Supplies the toneshaper add-on's guid, name, effect type and type number to the add-on effect
 * template, then registers the add-on.
 */
#include "plugins/toneshaper/tsh7addon.h"

const Vx_GUID TSH7_AddOn::guid {0x29DCF356, 0x017E, 0x45F9, 0x84, 0x2A, 0xBE, 0x41, 0x15, 0x20, 0xBD, 0x68};

TSH7_AddOn::TSH7_AddOn()
    : TAddOnEffectAddOn({"TSH7_AddOn", guid, kEffectType, kAssociationValue})
{
}

RX8C_EDITOR_PLUGIN(TSH7_AddOn);
