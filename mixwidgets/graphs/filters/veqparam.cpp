/*
 * Converts between integer memory values and float effect values. createParam picks a linear,
 * logarithmic, identity or frequency-table converter by kind. The first three send their toMem
 * result through truncated; the table converter returns a clamped index.
 */
#include "mixwidgets/graphs/filters/veqparam.h"

#include "mixwidgets/graphs/filters/veqtables.h"

#include <algorithm>
#include <cmath>

VEQParam::VEQParam(int memMin, int memMax, float effMin, float effMax)
    : m_memMin(memMin), m_memMax(memMax), m_effMin(effMin), m_effMax(effMax)
{
}

VEQParam::~VEQParam() = default;

std::unique_ptr<VEQParam> VEQParam::createParam(int kind, int memMin, int memMax, float effMin, float effMax)
{
    // An unknown kind gives a null pointer, which the caller must check for.
    switch (kind) {
    case NS_VEQ::kLinear:
        return std::make_unique<LinearVEQParam>(memMin, memMax, effMin, effMax);
    case NS_VEQ::kLog:
        return std::make_unique<LogVEQParam>(memMin, memMax, effMin, effMax);
    case NS_VEQ::kNull:
        return std::make_unique<NullVEQParam>(memMin, memMax, effMin, effMax);
    case NS_VEQ::kFreqTable:
        return std::make_unique<FreqTblVEQParam>(memMin, memMax, effMin, effMax);
    default:
        return nullptr;
    }
}

int VEQParam::truncated(float v)
{
    if (std::isnan(v))
        return 0;
    // 2147483520 is the largest float below 2^31, so the cast stays within int.
    return static_cast<int>(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

// ---------------------------------------------------------------------------

// A memory range of one value (a parameter the unit does not have) gives the
// ends of the ranges.

float LinearVEQParam::toEffect(int m) const
{
    if (m_memMax == m_memMin)
        return m_effMin;
    const float memSpan = static_cast<float>(m_memMax - m_memMin);
    // Memory 0 .. 100 onto 20 .. 20000: m = 50 gives 20 + 0.5 · 19980 = 10010.
    return m_effMin + static_cast<float>(m - m_memMin) / memSpan * (m_effMax - m_effMin);
}

int LinearVEQParam::toMem(float v) const
{
    const float memSpan = static_cast<float>(m_memMax - m_memMin);
    // Places v in the effect range, scales it to the memory range and truncates, so a value just
    // short of a step falls to the step below.
    return truncated(static_cast<float>(m_memMin) + (v - m_effMin) / (m_effMax - m_effMin) * memSpan);
}

float LogVEQParam::toEffect(int m) const
{
    if (m_memMax == m_memMin)
        return m_effMin;
    const float memSpan = static_cast<float>(m_memMax - m_memMin);
    // Geometric interpolation, effMin (effMax / effMin)^t with t the memory fraction: 20 .. 20000
    // at t = 0.5 gives about 632.5.
    return m_effMin * std::exp(static_cast<float>(m - m_memMin) / memSpan * std::log(m_effMax / m_effMin));
}

int LogVEQParam::toMem(float v) const
{
    const float memSpan = static_cast<float>(m_memMax - m_memMin);
    // The logs need v and effMin above 0. Otherwise the result is NaN, which truncates to 0, or
    // -inf, which clamps to the int minimum.
    return truncated(static_cast<float>(m_memMin) + std::log(v / m_effMin) / std::log(m_effMax / m_effMin) * memSpan);
}

float NullVEQParam::toEffect(int m) const { return static_cast<float>(m); }

int NullVEQParam::toMem(float v) const { return truncated(v); }

float FreqTblVEQParam::toEffect(int m) const
{
    // An m outside the table is clamped to its ends.
    return static_cast<float>(NS_VEQ::kFrequencyTable[std::clamp(m, 0, NS_VEQ::kFrequencySteps - 1)]);
}

int FreqTblVEQParam::toMem(float v) const
{
    const auto& table = NS_VEQ::kFrequencyTable;
    // The negated test also sends NaN to 0.
    if (!(v > table[0]))
        return 0;
    // The search presumes ascending entries: the first i whose entry is at or above v wins, and
    // anything above the second-to-last entry gives the last index.
    for (int i = 1; i < NS_VEQ::kFrequencySteps - 1; ++i)
        if (v <= table[i])
            return i;
    return NS_VEQ::kFrequencySteps - 1;
}
