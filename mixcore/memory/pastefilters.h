#pragma once
// Deliver filters of a channel paste: which parameters of a copied channel
// image are written into the destination. The switches are the channels of
// the paste filter setup elements (on when not 0).

#include <cstdint>

class CElement;

// Everything.
bool mem_PasteFilterNone(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                         unsigned long);
// Everything but the pair and link elements.
bool mem_PasteFilterMinimal(CElement** elements, unsigned long element, unsigned long parameter,
                            unsigned long channel, unsigned long);
// The switch table over elements 32 to 108, with the switches of switchElement.
bool mem_PasteFilterCommon(CElement** elements, unsigned long element, unsigned long parameter,
                           unsigned long switchElement, unsigned long channel);
// Input channels (switches of kSetupPasteFilterIn): name, patch and converter unit by their own switches.
bool mem_PasteFilterIn(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                       unsigned long);
// Outputs (switches of kSetupPasteFilterOut): the input sends to a mix bus by switch 15.
bool mem_PasteFilterOut(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                        unsigned long);
