/*
 * Meters one channel: each sample's square passes through two cascaded smoothers, and the square
 * roots are summed. At a block's end, vu becomes that sum divided by the block length and peak the
 * follower's response to the block's largest absolute sample.
 */
#include "mixwidgets/graphs/filters/myvumater.h"

#include <algorithm>
#include <cmath>

MyVuMater::MyVuMater() : MyVuMater(2.0, 44100.0) {}

MyVuMater::MyVuMater(double sampleRate) : MyVuMater(2.0, sampleRate) {}

MyVuMater::MyVuMater(double cutoff, double sampleRate) : m_sampleRate(sampleRate)
{
    m_smootherA.setDcfLPF(cutoff, sampleRate);
    m_smootherB.setDcfLPF(cutoff, sampleRate);
}

// Always uses 2 Hz, whatever cutoff the constructor took.
void MyVuMater::setSampleRate(double rate)
{
    m_sampleRate = rate;
    m_smootherA.setCoefLPF(1, 2.0, rate);
    m_smootherB.setCoefLPF(1, 2.0, rate);
}

void MyVuMater::setSampleframes(long n)
{
    m_blockPeak = 0.0;
    m_countdown = m_blockLength = n;
    m_sum = 0.0;
}

void MyVuMater::accumulate(double x)
{
    const double level = m_smootherA.cal(m_smootherB.cal(x * x));
    // A smoother output at or below 0 adds nothing to the sum.
    m_sum += level > 0.0 ? std::sqrt(level) : 0.0;
    // The peak of either polarity.
    m_blockPeak = std::max(m_blockPeak, std::fabs(x));
}

void MyVuMater::setValue(double x)
{
    accumulate(x);
    // Only the sample that brings the countdown to 0 publishes vu and peak.
    if (--m_countdown == 0) {
        m_vu = m_sum / static_cast<double>(m_blockLength);
        m_peak = peakDCF(m_blockPeak);
    }
}

void MyVuMater::setValue(double x, long n)
{
    if (m_frames == 0) {
        m_blockPeak = 0.0;
        m_frames = n;
        m_sum = 0.0;
    }
    accumulate(x);
    if (n == 0) {
        // A block of length zero is averaged over 1.
        m_vu = m_sum / static_cast<double>(m_frames > 0 ? m_frames : 1);
        m_peak = peakDCF(m_blockPeak);
        m_frames = 0;
    }
}

void MyVuMater::clearVu()
{
    m_smootherA.clearDelay();
    m_smootherB.clearDelay();
    m_peakState = 0.0;
}

void MyVuMater::setVuDelay()
{
    m_smootherA.setDelay(1.0);
    m_smootherB.setDelay(1.0);
}

double MyVuMater::peakDCF(double p)
{
    m_attack = 1.0;
    m_release = 0.08;
    // An attack of 1 jumps straight to a higher p; the release closes 8 % of the gap per call, so
    // a state of 1 with p = 0 gives 0.92. Both rates are reassigned on every call.
    m_peakState += (p - m_peakState) * (p > m_peakState ? m_attack : m_release);
    return m_peakState;
}
