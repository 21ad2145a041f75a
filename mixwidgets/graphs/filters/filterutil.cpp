/*
 * Maps normalised 0 .. 1 control values onto lines, steps and exponential curves in single
 * precision, and sample rates onto the ids 0 .. 3.
 */
#include "mixwidgets/graphs/filters/filterutil.h"

#include <algorithm>
#include <array>
#include <cmath>

float float2lin(float v, float lo, float hi) { return lo + v * (hi - lo); }

int float2int(float v, int n)
{
    // v = 1 with n = 4 gives 4 steps, limited to 3; a negative v gives a negative step.
    const float steps = v * static_cast<float>(n);
    // Truncation toward zero, kept within the int range.
    const int step = std::isnan(steps) ? 0 : static_cast<int>(std::clamp(steps, -2147483520.0f, 2147483520.0f));
    return std::min(step, n - 1);
}

float float2expz(float v, float range)
{
    const float scaled = static_cast<float>(std::pow(10.0, static_cast<double>(range) * (v - 1.0) / 20.0));
    const float floor = static_cast<float>(std::pow(10.0, -static_cast<double>(range) / 20.0));
    return (scaled - floor) / (1.0f - floor);
}

float ExpLinCoef(float v)
{
    // t_i = 2^(i - 16), i = 0 .. 16.
    static constexpr std::array<float, 17> powers = [] {
        std::array<float, 17> t {};
        for (int i = 0; i <= 16; ++i)
            t[i] = 1.0f / static_cast<float>(1 << (16 - i));
        return t;
    }();
    // NaN and v < 0 give 0, and v > 1 gives 16. Between the powers the result is linear: v = 0.5
    // gives a = 8 and 2^-8.
    const float a = !(v >= 0.0f) ? 0.0f : v > 1.0f ? 16.0f : 16.0f * v;
    const int i = static_cast<int>(a);
    return powers[i] * (1.0f + a - static_cast<float>(i));
}

int getFSid(float rate)
{
    // The lowest boundary lies at about 46009 Hz.
    static const double below48k = std::sqrt(44100.0 * 48000.0);
    static const double below88k = std::sqrt(48000.0 * 88200.0);
    static const double below96k = std::sqrt(88200.0 * 96000.0);
    if (rate < below48k)
        return 0;
    if (rate < below88k)
        return 1;
    if (rate < below96k)
        return 2;
    return 3;
}
