/*
 * Runs one sample through the stage: a low-shelf cut when the shelf gain is nonzero, the soft
 * curve x / (1 + |x| / 2) when the tape switch is 0, the matching boost, the transistor curve when
 * its switch is 0, then the square-law blend. setLsvCoef designs both shelves.
 */
#include "mixwidgets/graphs/filters/cnlclassa.h"

#include <cmath>

double CNLClassA::cal(double x)
{
    if (m_lsvGain != 0.0)
        x = m_preShelf.cal(x);
    if (m_tapeSw == 0)
        x = x / (1.0 + 0.5 * std::fabs(x));
    if (m_lsvGain != 0.0)
        x = m_postShelf.cal(x);
    if (m_trSw == 0)
        x = TrSat(x);
    return Square(x);
}

double CNLClassA::TrSat(double x)
{
    const double h = x / 2.0;
    if (h > 1.0)
        return 1.0;
    if (h > 0.0)
        return 1.0 - (h - 1.0) * (h - 1.0);
    if (h > -1.0)
        return (h + 1.0) * (h + 1.0) - 1.0;
    return -1.0;
}

double CNLClassA::Square(double x) const
{
    if (x == 0.0)
        return 0.0;
    if (m_sqMix == 0.0)
        return x;
    double s;
    if (x < -1.0)
        s = 2.0 * x + 1.0;
    else if (x < 0.0)
        s = -x * x;
    else if (x < 1.0)
        s = x * x;
    else
        s = 2.0 * x - 1.0;
    // At sqMix 1 and x 0.5, s is 0.25 and the result 0.625.
    return x + m_sqMix * x * s;
}

void CNLClassA::setLsvCoef(double f, double g, double sampleRate)
{
    m_lsvGain = g;
    m_preShelf.setCoefLOWS(f, -g, sampleRate);
    m_postShelf.setCoefLOWS(f, g, sampleRate);
}
