// CVEQ: the audio path, per sample and channel. The peaking bands share one
// band-pass input l: the cut bands' feedback loop y = x - sum K BP(y) is
// solved for the current sample, the boosting bands add K BP(l).

#include "mixwidgets/graphs/filters/cveq.h"

// With each cut band's band-pass output written as b0 times the current input plus the
// already-known part cal_cut, the loop l = x - sum K (b0 l + cal_cut) solves to l = (x - sum K
// cal_cut) / (1 + sum b0K); b0K is cached per band for this denominator.
double CVEQ::solveCut(double x, CEqAll* chain) const
{
    double numerator = x;
    double denominator = 1.0;
    for (int k = 0; k < 4; ++k) {
        const FILTER2PEQ& band = *chain->peaking[k];
        // peaking[k] is band k + 2; bands switched off or set flat (0 dB gain) add nothing to the
        // loop.
        if (bandOn(k + 2) && band.mode() == FILTER2PEQ::eCut) {
            numerator -= band.K() * band.cal_cut();
            denominator += band.b0K();
        }
    }
    return numerator / denominator;
}

double CVEQ::sumBoost(double l, CEqAll* chain) const
{
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) {
        const FILTER2PEQ& band = *chain->peaking[k];
        if (bandOn(k + 2) && band.mode() == FILTER2PEQ::eBoost)
            sum += band.K() * band.cal_boost(l);
    }
    return sum;
}

void CVEQ::updateDelays(double l, CEqAll* chain)
{
    for (int k = 0; k < 4; ++k)
        if (bandOn(k + 2))
            chain->peaking[k]->dlyupdate_bpf(l);
}

double CVEQ::filterMainAnalog(double x, CEqAll* chain)
{
    if (bandOn(1))
        x = chain->band1->cal(x);
    const double l = solveCut(x, chain);
    const double u = l + sumBoost(l, chain);
    // The delays shift only after solveCut and sumBoost have both read the previous sample's
    // state; a band switched off keeps its state frozen.
    updateDelays(l, chain);
    // Band 6 follows the peaking bands here, while the class-A path runs it before them.
    return bandOn(6) ? chain->band6->cal(u) : u;
}

double CVEQ::filterMainClassA(double x, CEqAll* chain, CNLClassA* nl)
{
    if (bandOn(1))
        x = chain->band1->cal(x);
    if (bandOn(6))
        x = chain->band6->cal(x);
    const double l = solveCut(x, chain);
    const double u = sumBoost(l, chain);
    updateDelays(l, chain);
    // With routing set, the whole signal passes the non-linear stage; otherwise only the boost
    // part u, plus fresh dither, does, and the cut-solved l is added back dry.
    if (m_nlRouting != 0)
        return m_nlPostGain * nl->cal(m_nlPreGain * (l + u));
    return m_nlPostGain * nl->cal(m_nlPreGain * u + m_dither.value()) + l;
}

void CVEQ::DoProcess(float** inputs, float** outputs, long frames)
{
    // A null buffer returns without writing any output.
    if (!inputs || !outputs || !inputs[0] || !inputs[1] || !outputs[0] || !outputs[1])
        return;
    for (MyVuMater& vu : m_vu)
        vu.setSampleframes(frames);
    for (long i = 0; i < frames; ++i) {
        // Both channels share one dither value; left runs before right, which fixes the order of
        // the extra class-A dither draws from the same generator.
        const double n = m_dither.value();
        double left = inputs[0][i] * m_inputGain + n;
        double right = inputs[1][i] * m_inputGain + n;
        if (m_analogMode != 0) {
            left = filterMainAnalog(left, &m_chain[0]);
            right = filterMainAnalog(right, &m_chain[1]);
        } else {
            left = filterMainClassA(left, &m_chain[0], &m_nl[0]);
            right = filterMainClassA(right, &m_chain[1], &m_nl[1]);
        }
        left *= m_outputGain;
        right *= m_outputGain;
        m_vu[0].setValue(left);
        m_vu[1].setValue(right);
        outputs[0][i] = static_cast<float>(left);
        outputs[1][i] = static_cast<float>(right);
    }
}

void CVEQ::suspend()
{
    // Only the meters reset; filter and non-linear state carry over into the next block.
    for (MyVuMater& vu : m_vu)
        vu.clearVu();
}
