#pragma once
// The channel numbering of the windows: one select channel 0 to 99 for
// inputs (0-63), mix buses (64-87), matrices (88-95) and stereo outputs (96-99).

#include <cstdint>

// The channel within its module, the module (0-3) into *module; any other
// number is channel 0 of module 0.
std::uint16_t SelectChToModuleCh(std::uint16_t selectChannel, std::uint16_t* module);
// The select channel of a module's channel; 0 for an unknown module.
std::uint16_t ModuleChToSelectCh(std::uint16_t module, std::uint16_t channel);
