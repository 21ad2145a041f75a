// Cue keys: a cue cannot be switched on while its fader is open and cue
// release by fader is set.
#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"

using namespace excid;

namespace {

// CueKeyInExceptionProc subtracts this from the element's channel count: with 12 key-in channels,
// channels 0 to 7 go to the fixed-channel rule and channels 8 to 11 are accepted unchanged.
constexpr std::uint32_t kKeyInCueExtraChannels = 4; // the last key-in cues have no input channel

} // namespace

// The fader and the backup fader are both read at the record's channel, parameter 0, and either
// one being nonzero is enough to refuse.
std::int32_t CueExceptionCommon(CElement** elements, const ElemParamRec* rec, std::uint32_t fader,
                                std::uint32_t backupFader)
{
    // Only a write of exactly 1 is checked, so switching a cue off, or writing any other value, is
    // never refused here.
    if (rec->value != 1)
        return MemResult::kOk;
    // The release setting is read first, so the faders are read only when it is 1; kNotAvailable
    // is the -3 the header names.
    if (exc::Value(elements, kSetupCue, 0, kFaderCueRelease) == 1
        && (exc::CurrentValue(elements, fader, rec->channel, 0) != 0
            || exc::CurrentValue(elements, backupFader, rec->channel, 0) != 0))
        return MemResult::kNotAvailable;
    return MemResult::kOk;
}

std::int32_t CueRedirectToMainCPU(CElement**, ElemParamRec*)
{
    return MemResult::kOk;
}

// The DCA cue is checked against the DCA fader and its backup only while the pair-and-group switch
// is on; otherwise any value is accepted.
std::int32_t CueDCAExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return exc::PairGroupOn(elements) ? CueExceptionCommon(elements, rec, kDCAFader, kBackupDCAFader)
                                      : MemResult::kOk;
}

// Effect cues have no fader rule and are accepted in every state.
std::int32_t CueEffectExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

// External cues likewise have no fader rule.
std::int32_t CueExternalExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

// Input cues use the same rule as the DCA cues, with the input fader and its backup.
std::int32_t CueInputExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return exc::PairGroupOn(elements) ? CueExceptionCommon(elements, rec, kInputFader, kBackupInputFader)
                                      : MemResult::kOk;
}

// Key-in cues of the input channels follow the fixed-channel rule.
std::int32_t CueKeyInExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // A missing element yields 0 channels, and the channel-count test then accepts the write.
    const CElement* e = exc::Element(elements, rec->element);
    const std::uint32_t channels = e ? e->GetChannels() : 0;
    // The test channels > 4 keeps the unsigned subtraction from wrapping; a key-in element of 4 or
    // fewer channels accepts every write.
    if (channels > kKeyInCueExtraChannels && rec->channel < channels - kKeyInCueExtraChannels)
        return FxReturnExceptionProc(elements, rec, dirty);
    return MemResult::kOk;
}

// Matrix cues use the same rule as the DCA cues, with the matrix fader and its backup.
std::int32_t CueMatrixExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return exc::PairGroupOn(elements) ? CueExceptionCommon(elements, rec, kMatrixFader, kBackupMatrixFader)
                                      : MemResult::kOk;
}

// Mix cues use the same rule as the DCA cues, with the mix fader and its backup.
std::int32_t CueMixExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return exc::PairGroupOn(elements) ? CueExceptionCommon(elements, rec, kMixFader, kBackupMixFader)
                                      : MemResult::kOk;
}

// Stereo cues use the same rule as the DCA cues, with the stereo fader and its backup.
std::int32_t CueStereoExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return exc::PairGroupOn(elements) ? CueExceptionCommon(elements, rec, kStereoFader, kBackupStereoFader)
                                      : MemResult::kOk;
}
