// Editing a unit: one edit applied to a working copy with the rules that
// tie parameters of a type together, and the copy written to the memory.
#include "mixcore/effects/effectdisp.h"

#include "mixcore/effects/fxaccess.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxids.h"

#include <algorithm>

using namespace fxid;
using namespace fxdisp;

namespace {

constexpr unsigned kSyncType = 39;
constexpr std::int32_t kTapeLevelSumMax = 1140;

long sixteenBits(long value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// Type 41: the freeze start, end and loop (two offsets each); the loop stays between start and end.
void freezeTimes(FX_PRM* copy)
{
    const long start = valueAt(copy, 5);
    const long end = valueAt(copy, 7);
    long loop = valueAt(copy, 9);
    if (start >= end) {
        loop = std::min(loop, start);
        if (loop < end)
            loop = end;
    } else {
        loop = std::max(loop, start);
        if (loop > end)
            loop = end;
    }
    storeAt(copy, 5, start);
    storeAt(copy, 7, end);
    storeAt(copy, 9, loop);
}

// Types 49 and 61: the low split point never passes the high one.
void splitPoints(FX_PRM* copy, unsigned parameterType, unsigned low, unsigned high)
{
    constexpr unsigned kLowSplit = 185;
    constexpr unsigned kHighSplit = 186;
    if (parameterType == kLowSplit && copy->prm[low] >= copy->prm[high])
        copy->prm[high] = copy->prm[low];
    else if (parameterType == kHighSplit && copy->prm[high] <= copy->prm[low])
        copy->prm[low] = copy->prm[high];
}

// Type 57: the record and reproduce levels (offsets 1 and 5), their sum (12), the record level's copy (11)
// and the link switch (10).
void tapeLevels(FX_PRM* copy)
{
    long a = copy->prm[1];
    long b = copy->prm[5];
    const long c = copy->prm[11];
    long d = copy->prm[12];
    long w = sixteenBits(copy->prm[10]);
    if (w != 1) {
        d = a + b;
    } else {
        const long t = std::clamp<long>(d - a, 0, kTapeLevelSumMax);
        if (b == t && a == c)
            return;
        if (a != c) {
            b = t;
        } else {
            d = a + b;
            w = 0;
        }
    }
    copy->prm[12] = static_cast<std::uint16_t>(d);
    copy->prm[11] = static_cast<std::uint16_t>(a);
    copy->prm[5] = static_cast<std::uint16_t>(b);
    copy->prm[10] = static_cast<std::uint16_t>(w);
}

} // namespace

int CEffectDisp::UpdateDispPrmData(int unit, int offset, int value, FX_PRM* copy)
{
    if (!copy || offset < 0 || offset >= static_cast<int>(fxtables::kSlots))
        return FxResult::kOutOfRange;
    const int type = copy->type;
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    const auto k = valueOffset(type, static_cast<unsigned>(offset));
    const fxtables::Record* rec = recordAt(type, k);
    if (!rec)
        return FxResult::kOutOfRange;
    const unsigned pt = paramType(type, k);

    // 1. The value of the one or two offsets, within the record's range.
    long v = std::clamp<long>(value, 0, rec->max);
    if (v == valueAt(copy, k))
        return FxResult::kSuccess;

    // 2. Tempo: delays, modulations and notes keep each other in step; turning
    //    the synchronisation on takes the notes from the delays.
    if (fxformat::hasTempo(type)) {
        if (pt != kSyncType)
            v = CheckTempoPrm(unit, static_cast<int>(k), static_cast<int>(v), copy);
        else if (v == 1 && copy->prm[k] != 1)
            SyncStart(unit, copy);
    }

    // 3. to 6. The rules of single types, then the value itself.
    constexpr unsigned kFreezeStart = 139;
    constexpr unsigned kFreezeLoop = 141;
    if (type == 41 && pt >= kFreezeStart && pt <= kFreezeLoop) {
        storeAt(copy, k, v);
        freezeTimes(copy);
    } else {
        storeAt(copy, k, v);
        if (type == 49)
            splitPoints(copy, pt, 20, 21);
        if (type == 61)
            splitPoints(copy, pt, 11, 12);
        if (type == 49) {
            constexpr unsigned kLimiterThreshold = 169;
            constexpr unsigned kCompressorThreshold = 170;
            if (pt == kLimiterThreshold && v >= copy->prm[14] + 120)
                copy->prm[14] = static_cast<std::uint16_t>(v - 120);
            else if (pt == kCompressorThreshold && v + 120 <= copy->prm[8])
                copy->prm[8] = static_cast<std::uint16_t>(v + 120);
        }
    }

    // 7. The Lum-Q reverb time's limits follow the room size.
    if (type >= 58 && type <= 60 && k == 5) {
        if (CElement* effect = fxaccess::element(m_elements, kEffect))
            effect->SetIndParamDirty(static_cast<unsigned>(unit), kEffectParam1, DirtyFlag::kEditor);
    }

    // 8. Type 54: the two halves follow each other while linked.
    if (type == 54 && copy->prm[12] == 1) {
        if (k == 12) {
            for (unsigned i = 0; i <= 4; ++i)
                copy->prm[i + 6] = copy->prm[i];
        } else if (k <= 4) {
            copy->prm[k + 6] = copy->prm[k];
        } else if (k >= 6 && k <= 10) {
            copy->prm[k - 6] = copy->prm[k];
        }
    }

    // 9. Type 57: the levels and their sum.
    if (type == 57 && (k == 1 || k == 5 || k == 10))
        tapeLevels(copy);

    // 10. Type 56: shelving high bands start at 1 kHz; band frequencies stop at the sampling rate's cap.
    if (type == 56) {
        const int fs = fxformat::samplingRate(m_elements);
        if ((k == 20 || k == 21) && (copy->prm[20] == 2 || copy->prm[20] == 3) && copy->prm[21] <= 71)
            copy->prm[21] = 72;
        const bool band = std::find(kSwtEqFreqOffsets.begin(), kSwtEqFreqOffsets.end(), k) != kSwtEqFreqOffsets.end();
        if (band) {
            const int cap = fs == 0 || fs == 1 ? kSwtEqFreqCapLow : fs == 2 || fs == 3 ? kSwtEqFreqCapHigh : -1;
            if (cap >= 0 && copy->prm[k] > cap)
                copy->prm[k] = static_cast<std::uint16_t>(cap);
        }
    }
    return FxResult::kSuccess;
}

int CEffectDisp::UpdateMemory(int unit, FX_PRM* copy, unsigned flags)
{
    if (!copy || !validUnit(unit))
        return FxResult::kOutOfRange;
    const int type = copy->type;
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    CElement* effect = fxaccess::element(m_elements, kEffect);
    if (!effect)
        return FxResult::kWriteFailed;
    const auto u = static_cast<unsigned>(unit);
    int result = FxResult::kSuccess;
    const unsigned count = std::min<unsigned>(fxtypes::paramCount(type), fxtables::kSlots);
    for (unsigned k = 0; k < count; ++k) {
        const std::int32_t code = effect->SetIndParam(u, kEffectParam1 + k, copy->prm[k], fxid::kAllFlags);
        if (code == MemResult::kOk) {
            const unsigned first = valueOffset(type, k);
            if (twoOffsets(type, first)) {
                for (unsigned half = first; half <= first + 1; ++half) {
                    effect->SetIndParamDirty(u, kEffectParam1 + half, flags);
                    effect->SetIndParamDirtyForAnother(u, kEffectParam1 + half, flags);
                }
            } else {
                effect->SetIndParamDirty(u, kEffectParam1 + k, flags);
            }
        } else if (!fxaccess::written(code)) {
            result |= FxResult::kWriteFailed;
        }
    }
    auto extra = [&](unsigned k) {
        if (!fxaccess::written(effect->SetIndParamAndDirty(u, kEffectParam1 + k, copy->prm[k], flags)))
            result |= FxResult::kWriteFailed;
    };
    if (type == 57) {
        extra(11);
        extra(12);
    }
    if (type == 49 || type == 61) {
        for (unsigned k = 29; k <= 31; ++k)
            extra(k);
    }
    return result;
}
