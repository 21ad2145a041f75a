#pragma once
// CNLClassA: the non-linear colouring stage of the vintage EQ's class-A
// topology: a low-shelf cut, a soft tape saturation, the matching low-shelf
// boost, a transistor saturation and a square-law term.

#include "mixwidgets/graphs/filters/filter.h"

class CNLClassA {
public:
    CNLClassA() = default;
    CNLClassA(const CNLClassA&) = delete;
    CNLClassA& operator=(const CNLClassA&) = delete;

    // One sample through the stage.
    double cal(double x);
    // 1 - (h - 1)^2 and (h + 1)^2 - 1 for h = x / 2, limited to -1 .. 1.
    static double TrSat(double x);
    // x + sqMix x s, s the square-law term of x.
    double Square(double x) const;

    // The shelf pair: a cut of g before and a boost of g after the tape
    // stage, first-order low shelves at f.
    void setLsvCoef(double f, double g, double sampleRate);
    void setSqMix(double mix) { m_sqMix = mix; }
    // 0 switches the saturation on.
    void setTapeSw(short sw) { m_tapeSw = sw; }
    void setTrSw(short sw) { m_trSw = sw; }
    void setNLSampleRate(double rate) { m_nlSampleRate = rate; }

    double nlSampleRate() const { return m_nlSampleRate; }
    double lsvGain() const { return m_lsvGain; }
    double sqMix() const { return m_sqMix; }
    short tapeSw() const { return m_tapeSw; }
    short trSw() const { return m_trSw; }
    const FILTER& preShelf() const { return m_preShelf; }
    const FILTER& postShelf() const { return m_postShelf; }

private:
    double m_nlSampleRate = 44100.0;
    FILTER m_preShelf;
    FILTER m_postShelf;
    double m_sqMix = 0.0;
    double m_lsvGain = 0.0;
    short m_tapeSw = 0;
    short m_trSw = 0;
};
