#pragma once
// A 16-byte identifier built from its parts in the usual UUID field order
// (one 32-bit, two 16-bit and eight 8-bit values), copied by value.

#include "platform/host/com.h"

#include <QUuid>
#include <cstdint>

struct Vx_GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    constexpr Vx_GUID() = default;
    constexpr Vx_GUID(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint8_t b0, std::uint8_t b1,
                      std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                      std::uint8_t b7)
        : data1(d1), data2(d2), data3(d3), data4{b0, b1, b2, b3, b4, b5, b6, b7}
    {
    }

    QUuid toUuid() const
    {
        return QUuid(data1, data2, data3, data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6],
                     data4[7]);
    }
    operator QUuid() const { return toUuid(); }

    // The 16 bytes in big-endian field order.
    CFUUIDBytes bytes() const { return CFUUIDBytes::fromUuid(toUuid()); }

    friend constexpr bool operator==(const Vx_GUID& a, const Vx_GUID& b)
    {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.data4[i] != b.data4[i])
                return false;
        return true;
    }
};
