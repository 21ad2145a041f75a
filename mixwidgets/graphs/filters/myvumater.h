#pragma once
// MyVuMater: the VU ballistics follower of one channel: the mean of the
// smoothed signal level over a block, and a peak follower with an instant
// attack and a slow release.

#include "mixwidgets/graphs/filters/filter.h"

class MyVuMater {
public:
    // The two smoothers are one-pole low passes at 2 Hz (or the cutoff
    // given) at the rate given (44100 Hz without one).
    MyVuMater();
    explicit MyVuMater(double sampleRate);
    MyVuMater(double cutoff, double sampleRate);
    MyVuMater(const MyVuMater&) = delete;
    MyVuMater& operator=(const MyVuMater&) = delete;

    // Stores the rate; both smoothers become first-order Butterworth low
    // passes at 2 Hz.
    void setSampleRate(double rate);
    // Starts a block of n samples for the one-argument setValue.
    void setSampleframes(long n);
    // One sample of a block started by setSampleframes; the last one sets
    // vu and peak.
    void setValue(double x);
    // One sample of a block that starts when none is open (n its length)
    // and ends with n = 0; a block of one sample (n = 0 at its start)
    // averages over that one sample.
    void setValue(double x, long n);
    // Clears the smoothers' delays and the peak follower.
    void clearVu();
    // Sets both smoothers' delays to 1.
    void setVuDelay();
    // The peak follower: instant attack, release 0.08 per block.
    double peakDCF(double p);

    double sampleRate() const { return m_sampleRate; }
    double vu() const { return m_vu; }
    double peak() const { return m_peak; }
    double blockPeak() const { return m_blockPeak; }

private:
    void accumulate(double x);

    double m_sampleRate = 44100.0;
    double m_vu = 0.0;
    double m_sum = 0.0;
    long m_frames = 0;
    long m_countdown = 0;
    long m_blockLength = 0;
    FILTER m_smootherA;
    FILTER m_smootherB;
    double m_peak = 0.0;
    double m_blockPeak = 0.0;
    double m_peakState = 0.0;
    double m_attack = 1.0;
    double m_release = 0.08;
};
