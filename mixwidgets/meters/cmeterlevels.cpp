// The level tables of the bar meter, one per meter selector. Each table is
// written as the meter values at which the bar grows (a selection from one
// master list of levels) and, entry by entry, the pixels the bar gains there
// (runs of equal increments: {v, n} is n entries of v). Every table ends
// with the levels 8191 and 65535; the last entry is never reached by a
// lookup and, once the increments are turned into offsets, carries the full
// length of the bar.

#include "mixwidgets/meters/cmeter.h"

#include <initializer_list>

namespace {

// The master list of levels.
constexpr std::array<quint16, 74> kLevels = {
    0,    1099, 1140, 1185, 1236, 1286, 1318, 1354, 1395, 1440, 1491, 1542, 1574, 1610, 1650,
    1695, 1746, 1797, 1829, 1865, 1905, 1950, 2001, 2052, 2084, 2120, 2160, 2205, 2255, 2308,
    2340, 2375, 2415, 2460, 2510, 2563, 2595, 2630, 2670, 2715, 2765, 2819, 2850, 2886, 2925,
    2970, 3020, 3074, 3105, 3141, 3181, 3225, 3275, 3329, 3361, 3396, 3436, 3480, 3530, 3585,
    3616, 3651, 3691, 3735, 3785, 3840, 3871, 3907, 3946, 3990, 4040, 4095, 8191, 65535,
};

// A list of levels under construction (at most as many as the master list).
struct Levels {
    std::array<quint16, kLevels.size()> values {};
    std::size_t count = 0;

    constexpr Levels& add(quint16 level)
    {
        values.at(count++) = level; // too many levels: not a constant expression
        return *this;
    }
    constexpr Levels& add(std::initializer_list<quint16> levels)
    {
        for (quint16 level : levels)
            add(level);
        return *this;
    }
    // The master list's levels from first to last, both included.
    constexpr Levels& addRange(quint16 first, quint16 last)
    {
        for (quint16 level : kLevels)
            if (level >= first && level <= last)
                add(level);
        return *this;
    }
};

constexpr Levels allLevels() { return Levels {}.addRange(0, 65535); }

constexpr Levels allLevelsWithout(std::initializer_list<quint16> left)
{
    Levels out;
    for (quint16 level : kLevels) {
        bool kept = true;
        for (quint16 gone : left)
            kept = kept && level != gone;
        if (kept)
            out.add(level);
    }
    return out;
}

// n consecutive entries whose increment is pixels.
struct Run {
    quint16 pixels;
    int n = 1;
};

// A table of N entries; the levels and the increments must both give
// exactly N entries, or the table is not a constant expression.
template <std::size_t N>
constexpr std::array<TMeterMapping, N> table(const Levels& levels, std::initializer_list<Run> increments)
{
    std::array<TMeterMapping, N> out {};
    if (levels.count != N)
        throw "the level list does not fill the table";
    std::size_t i = 0;
    for (const Run& run : increments)
        for (int k = 0; k < run.n; ++k)
            out.at(i++).pixel = run.pixels;
    if (i != N)
        throw "the increments do not fill the table";
    for (i = 0; i < N; ++i)
        out[i].level = levels.values[i];
    return out;
}

// The ends of the gain-reduction tables.
constexpr std::initializer_list<quint16> kGainReductionTop = {4015, 4040, 4095, 8191, 65535};

} // namespace

bool CMeter::s_meterLevels_constructed = false;

constinit std::array<TMeterMapping, 64> CMeter::s_meterLevels = table<64>(
    allLevelsWithout({1140, 1236, 1318, 1395, 1491, 1574, 1650, 1746, 1829, 1905}),
    {{0}, {1}, {0}, {1, 9}, {2}, {1, 19}, {3, 6}, {2, 2}, {3, 2}, {4, 2}, {3, 6}, {2, 3}, {3}, {4, 3}, {3, 4},
     {0}, {3}, {0}});

constinit std::array<TMeterMapping, 4> CMeter::s_meterLevels_SIGMA =
    table<4>(Levels {}.add({0, 4095, 8191, 65535}), {{0}, {3}, {0}, {0}});

constinit std::array<TMeterMapping, 74> CMeter::s_meterLevels_Layer =
    table<74>(allLevels(), {{0}, {1, 20}, {2, 32}, {4, 18}, {0}, {4}, {0}});

constinit std::array<TMeterMapping, 74> CMeter::s_meterLevels_SelCh =
    table<74>(allLevels(), {{0}, {2, 52}, {5, 18}, {0}, {8}, {0}});

constinit std::array<TMeterMapping, 64> CMeter::s_meterLevels_CompOut =
    table<64>(Levels {}.add(0).addRange(1542, 65535), {{0}, {1, 42}, {2, 18}, {0}, {4}, {0}});

constinit std::array<TMeterMapping, 74> CMeter::s_meterLevels_Effect =
    table<74>(allLevels(), {{0}, {1, 38}, {2, 32}, {0}, {8}, {0}});

constinit std::array<TMeterMapping, 74> CMeter::s_meterLevels_Oscillator = table<74>(
    allLevels(), {{0}, {1, 3}, {0}, {1}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {0}, {1}, {0},
                  {1, 9}, {2, 2}, {1, 4}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {0}, {1, 4}, {2}, {3}, {4}, {3, 17},
                  {2, 2}, {1}, {0}, {8}, {0}});

constinit std::array<TMeterMapping, 74> CMeter::s_meterLevels_CueSolo = table<74>(
    allLevels(), {{0}, {1, 3}, {0}, {1}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {0}, {1}, {0},
                  {1, 15}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {0}, {1, 2}, {0}, {1}, {4, 3}, {3, 17}, {2, 2}, {1},
                  {0}, {8}, {0}});

constinit std::array<TMeterMapping, 45> CMeter::s_meterLevels_GR =
    table<45>(Levels {}.add(0).addRange(2375, 3990).add(kGainReductionTop),
              {{0}, {1, 12}, {3, 4}, {1, 4}, {2, 4}, {3, 8}, {6, 8}, {3}, {0}, {0}, {0}});

constinit std::array<TMeterMapping, 8> CMeter::s_meterLevels_CompGR =
    table<8>(Levels {}.add({2819, 3225, 3651, 3840, 3946, 4095, 8191, 65535}), {{5, 6}, {0}, {0}});

constinit std::array<TMeterMapping, 35> CMeter::s_meterLevels_GR_SelCh = table<35>(
    Levels {}.add(0).addRange(2819, 3990).add(kGainReductionTop), {{0}, {1, 12}, {3, 19}, {0}, {0}, {0}});

constinit std::array<TMeterMapping, 35> CMeter::s_meterLevels_GR_Effect =
    table<35>(Levels {}.add(0).addRange(2819, 3990).add(kGainReductionTop),
              {{0}, {1, 12}, {2, 10}, {4, 4}, {8, 5}, {0}, {0}, {0}});

const std::array<CMeter::TMeterTable, 12>& CMeter::meterTables()
{
    static const std::array<TMeterTable, 12> tables = {{
        {eMtr_Normal, s_meterLevels.data(), int(s_meterLevels.size())},
        {eMtr_Sigma, s_meterLevels_SIGMA.data(), int(s_meterLevels_SIGMA.size())},
        {eMtr_Layer, s_meterLevels_Layer.data(), int(s_meterLevels_Layer.size())},
        {eMtr_SelCh, s_meterLevels_SelCh.data(), int(s_meterLevels_SelCh.size())},
        {eMtr_CompOut, s_meterLevels_CompOut.data(), int(s_meterLevels_CompOut.size())},
        {eMtr_Normal_Eff, s_meterLevels_Effect.data(), int(s_meterLevels_Effect.size())},
        {eMtr_Oscillator, s_meterLevels_Oscillator.data(), int(s_meterLevels_Oscillator.size())},
        {eMtr_CueSolo, s_meterLevels_CueSolo.data(), int(s_meterLevels_CueSolo.size())},
        {eMtr_GR, s_meterLevels_GR.data(), int(s_meterLevels_GR.size())},
        {eMtr_CompGR, s_meterLevels_CompGR.data(), int(s_meterLevels_CompGR.size())},
        {eMtr_GR_SelCh, s_meterLevels_GR_SelCh.data(), int(s_meterLevels_GR_SelCh.size())},
        {eMtr_GR_Eff, s_meterLevels_GR_Effect.data(), int(s_meterLevels_GR_Effect.size())},
    }};
    return tables;
}

const CMeter::TMeterTable* CMeter::meterTableOf(int selector)
{
    for (const TMeterTable& t : meterTables())
        if (t.selector == selector)
            return &t;
    return nullptr;
}
