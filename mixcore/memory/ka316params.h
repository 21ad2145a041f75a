#pragma once
// The settings of one port of an external A/D unit.

#include <cstdint>

struct KA316Params {
    std::uint16_t unit;
    std::uint16_t port;   // 0 to 7
    std::uint16_t gain;
    std::uint8_t type;
    std::uint8_t hpf;     // HPF frequency
    std::uint32_t hpfOn;  // 0 or 1
    std::uint32_t phantom; // 0 or 1
};
static_assert(sizeof(KA316Params) == 16);
