#pragma once
// The reverb shape model: what the console's hall, room and plate reverbs do
// with their parameters, well enough to draw them. RevLine bends one type's
// decay-envelope template in time by reverb time, room size, decay and the
// band ratios; RevShape holds the twelve effect parameters, one RevLine per
// type and the filters of the input high and low pass and of the two
// reverb-time ratio shelves. Times are graph milliseconds, levels dB.

#include "mixwidgets/graphs/reverb/reverbtables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FILTER;

class RevLine {
public:
    RevLine();

    // Set-up, once per line.
    void SetEnvelope(const AttackCurve* attack, const ReleaseCurve* release, short count);
    int SetAtkMaxAdress();
    void SetReleaseRate();
    void SetBaseRevTime(short type, short roomSize, short rtIndex);
    void SetBaseDecayInit(short decay);

    // Parameters; each recomputes the time map.
    void SetReverbTime(short rtIndex);
    void SetDecayTime(short decay);
    void SetRoomSize(short size);
    // The template level in dB at template time ms.
    float CalcEnvelope(long ms) const;
    void CalcRatio();

    // The level of band 0 (100 Hz), 1 (1 kHz) or 2 (10 kHz) at graph time ms
    // after the initial delay.
    float GetEnvelope(short band, float ms) const;

    // Knob positions on the graph's time axis.
    float GetInitialDelayEditNob() const;
    float GetReverbTimeEditNob() const;
    float GetDecayEditNob() const;
    float GetIRoomSizeEditNob() const;
    float GetHighRatioNob() const;
    float GetLowRatioNob() const;

    // Graph time to parameter; a time at or before the initial delay gives
    // the lowest value.
    short GetReverbTimeParam(float ms) const;
    short GetRoomSizeParam(float ms) const;
    float GetRoomSizeParam_Float(float ms) const;
    short GetDecayParam(float ms) const;
    short GetHighRatioParam(float ms) const;
    float GetHighRatioParam_Float(float ms) const;
    short GetLowRatioParam(float ms) const;
    float GetLowRatioParam_Float(float ms) const;
    static short GetInitialDelayParam(float ms);

    // The reverb time of the current settings in ms.
    float actualReverbTimeMs() const;

    std::int32_t envLength = 0;
    float attackMs = 0.0f;
    const AttackCurve* attack = nullptr;
    const ReleaseCurve* release = nullptr;
    short releaseCount = 0;
    std::vector<float> envelope;
    float attackScale = 1.0f;
    std::array<float, 3> slope {1.0f, 1.0f, 1.0f};
    std::array<float, 3> offset {0.0f, 0.0f, 0.0f};
    float decayStartMs = 0.0f;
    float releaseRate = 0.0f;
    float initialDelayMs = 0.0f;
    short rtIndex = 0;
    short roomSize = 0;
    short decay = 0;
    short highRatio = 10;
    short lowRatio = 10;
    float baseRevTimeMs = 0.0f;
    float attackRatio = 0.0f;
    float sampleRate = 44100.0f;
    short type = 0;
    short baseRtIndex = 0;
    short baseRoomSize = 0;
    short baseDecay = 0;
    // Reverb-time factors of 10 kHz, 1 kHz and 100 Hz, in this order.
    std::array<float, 3> bandRatio {1.0f, 1.0f, 1.0f};
    float decayStep;

private:
    float roomSizeSteps(float d) const;
    float ratioOf(float ms) const;
};

class RevShape {
public:
    RevShape();
    ~RevShape();
    RevShape(const RevShape&) = delete;
    RevShape& operator=(const RevShape&) = delete;

    // Each clamps its value to the field's range first.
    void SetReverbType(short t);
    void SetReverbTime_param(short v);
    void SetInitialDelay_param(short v);
    void SetDiffusion(short v);
    void SetRoomSize(short v);
    void SetDecay(short v);
    void SetHPF_param(short v);
    void SetLPF_param(short v);
    void SetHighRatio_param(short v);
    void SetLowRatio_param(short v);
    void SetLowFreq_param(short v);
    void SetMix(short v);

    // `points` levels of band 0 .. 2 relative to 96 dB over `timeSpan`.
    void GetEnvelopeLine(float* values, long band) const;
    void GetEnvelopeLine(long band, float* values) const;
    // count values from 20 Hz up towards 20 kHz: the input filters' gain in
    // dB (at least -96), and the reverb time in ms after the initial delay.
    void GetFilterCurve(float* values, long count) const;
    void GetReverbTimeCurve(float* values, long count) const;

    void SetRevTimeRatio();
    // The decay knob's time, at least three steps after the initial delay.
    float GetDecayEditNob() const;

    short type = 0;
    short revTime = 0;
    short initDelay = 0;
    short diffusion = 0;
    short roomSize = 0;
    short decay = 0;
    short hpf = 0;
    short lpf = 0;
    short highRatio = 0;
    short lowRatio = 0;
    short lowFreq = 0;
    short mix = 0;
    float timeSpan = 800.0f;
    std::int32_t points = 1024;
    double sampleRate = 44100.0;
    float initDelayMs = 0.0f;
    float hpfHz = 0.0f;
    float lpfHz = 0.0f;
    float lowFreqHz = 0.0f;
    std::unique_ptr<RevLine> hall;
    std::unique_ptr<RevLine> room;
    std::unique_ptr<RevLine> plate;
    RevLine* current = nullptr;
    std::unique_ptr<FILTER> hpfFilter;
    std::unique_ptr<FILTER> lpfFilter;
    std::unique_ptr<FILTER> highShelf;
    std::unique_ptr<FILTER> lowShelf;
};
