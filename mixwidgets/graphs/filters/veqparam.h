#pragma once
// VEQParam: the converters between a console memory value (an integer in
// memMin .. memMax) and a vintage-EQ effect value in physical units (effMin
// .. effMax: Hz, dB, Q, switches). Arithmetic in single precision; memory
// values are truncated toward zero.

#include <memory>

class VEQParam {
public:
    VEQParam(int memMin, int memMax, float effMin, float effMax);
    virtual ~VEQParam();
    VEQParam(const VEQParam&) = delete;
    VEQParam& operator=(const VEQParam&) = delete;

    virtual float toEffect(int m) const = 0;
    virtual int toMem(float v) const = 0;

    // A converter of the kind (NS_VEQ::EConverterKind: 0 linear, 1
    // logarithmic, 2 null, 3 frequency table); null for any other kind.
    static std::unique_ptr<VEQParam> createParam(int kind, int memMin, int memMax, float effMin, float effMax);

    int memMin() const { return m_memMin; }
    int memMax() const { return m_memMax; }
    float effMin() const { return m_effMin; }
    float effMax() const { return m_effMax; }

protected:
    // (int) of a float, truncating toward zero, within the int range (0 for
    // NaN).
    static int truncated(float v);

    int m_memMin;
    int m_memMax;
    float m_effMin;
    float m_effMax;
};

// Straight lines between the two ranges.
class LinearVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toEffect(int m) const override;
    int toMem(float v) const override;
};

// Equal memory steps are equal ratios of the effect value.
class LogVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toEffect(int m) const override;
    int toMem(float v) const override;
};

// The memory value is the effect value (filter types).
class NullVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toEffect(int m) const override;
    int toMem(float v) const override;
};

// Memory values 0 .. 136 index the frequency table (40 steps a decade).
class FreqTblVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    // The table entry of m, m limited to 0 .. 136.
    float toEffect(int m) const override;
    // The first entry at or above v: 0 at or below entry 0, 136 above
    // entry 135.
    int toMem(float v) const override;
};
