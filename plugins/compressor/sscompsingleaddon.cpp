/*
 * Registers the SSCompSingle add-on through the editor-plugin macro, with its fixed identifier,
 * effect type and association value.
 */
#include "plugins/compressor/sscompsingleaddon.h"

const Vx_GUID SSCompSingle_AddOn::guid {0x9C0FCA0D, 0xEC09, 0x4C86, 0x97, 0x87, 0xD5, 0xBD, 0xF9, 0x41, 0xD2, 0x6F};

SSCompSingle_AddOn::SSCompSingle_AddOn()
    : TAddOnEffectAddOn({"SSCompSingle_AddOn", guid, kEffectType, kAssociationValue})
{
}

RX8C_EDITOR_PLUGIN(SSCompSingle_AddOn);
