// CLibraryBase: the smaller operations around store and recall: partial
// recalls of a DCA or a mute group from a stored scene, the entry a "next" or
// "previous" recall names, the recalling state, the recall's dirty-flag
// exception, the first free entry, the edit flag of all libraries and the
// tracking-reference table of the scene library.
#include "mixcore/library/librarybase.h"

#include "mixcore/library/libids.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/deliverfilters.h"

namespace {

// The dirty set a partial recall marks on a value that was already there.
constexpr std::uint32_t kUnchangedDirty = 0x40;

// Reads one parameter through kPreviewStateAuto. A missing element, channel or parameter reads as
// 0, so callers comparing with 1 treat it as off.
std::int32_t readValue(const CMixerMemory* mixer, std::uint32_t element, std::uint32_t channel, std::uint32_t param)
{
    const CElement* e = mixer->GetElement(element);
    return e && channel < e->GetChannels() && param < e->GetNumParams()
               ? e->GetIndParamCore(channel, param, kPreviewStateAuto)
               : 0;
}

// Sets kUnchangedDirty on one parameter. Without the element nothing happens.
void markUnchanged(CMixerMemory* mixer, std::uint32_t element, std::uint32_t channel, std::uint32_t param)
{
    if (CElement* e = mixer->GetElement(element))
        e->SetIndParamDirtyCore(channel, param, kUnchangedDirty, kPreviewStateAuto);
}

// Two results compared as the signed 16-bit values they are.
bool unchanged(std::int32_t result) { return static_cast<std::int16_t>(result) == MemResult::kSameParam; }

} // namespace

// ---------------------------------------------------------------- partial recalls

std::int32_t CLibraryBase::RecallDCAParams(std::uint16_t number, std::uint16_t dca, std::uint32_t flags)
{
    // Scene-style libraries only. The DCA-name deliver filter is read before the recall-safe
    // check. A recall-safe DCA returns kOk and changes nothing.
    if (!IsSceneStyle() || !m_initialized)
        return MemResult::kNotAvailable;
    const CElement* dcaMute = m_mixer->GetElement(libid::kDCAMute);
    if (PastHighest(number) || !dcaMute || dca >= dcaMute->GetChannels())
        return MemResult::kOutOfRange;
    CElement** elements = Elements();
    const bool name = SceneDeliverFilterForDCAName(elements, dca);
    if (!CheckRecallSafe(elements, dca, libid::kSetupRecallSafeDCA, libid::kSceneRecallSafeDCA, false, 0))
        return MemResult::kOk;
    std::int32_t mute = 0;
    std::int32_t fader = 0;
    std::int32_t title = 0;
    // All three stored values are extracted before any of them is set, so a failed read leaves the
    // DCA untouched.
    std::int32_t read = ExtractIndParam(number, libid::kDCAMute, libid::kDCAMuteOn, dca, &mute);
    if (read == MemResult::kOk)
        read = ExtractIndParam(number, libid::kDCAFader, libid::kFader, dca, &fader);
    if (read == MemResult::kOk)
        read = ExtractIndParam(number, libid::kDCAName, libid::kNameShort, dca, &title);
    if (read != MemResult::kOk)
        return read;
    // Captured before the Set calls so that it can be written back at the end, whatever those
    // calls did to it.
    const std::int32_t editFlag = StatusValue(LibStatus::kLibEditFlag);

    CElement* element0 = m_mixer->GetElement(0);
    auto on = [&](std::uint32_t param) { return readValue(m_mixer, libid::kBackupOperationLock, 0, param) == 1; };
    const bool muteLocked = on(libid::kParameterLock) && on(libid::kLockDCAMuteOn) && on(libid::kRecallLock);
    // When the parameter lock, the DCA-mute lock and the recall lock all read 1, the mute is not
    // set. It is still treated as kSameParam, so it is marked unchanged.
    const std::int32_t rm = muteLocked ? MemResult::kSameParam
                                       : element0->SetRelatedParam(libid::kDCAMute, dca, libid::kDCAMuteOn, mute, flags);
    const std::int32_t rf = element0->SetRelatedParam(libid::kDCAFader, dca, libid::kFader, fader, flags);
    const std::int32_t rn =
        name ? element0->SetRelatedParam(libid::kDCAName, dca, libid::kNameShort, title, flags) : MemResult::kOk;
    // Each parameter the recall found already equal gets the unchanged dirty set. For the fader
    // this includes its backup copy.
    if (unchanged(rm))
        markUnchanged(m_mixer, libid::kDCAMute, dca, libid::kDCAMuteOn);
    if (unchanged(rf)) {
        markUnchanged(m_mixer, libid::kDCAFader, dca, libid::kFader);
        markUnchanged(m_mixer, libid::kBackupDCAFader, dca, libid::kFader);
    }
    if (unchanged(rn))
        markUnchanged(m_mixer, libid::kDCAName, dca, libid::kNameShort);
    // A partial recall leaves the library's edit flag as it was.
    WriteStatus(LibStatus::kLibEditFlag, editFlag, flags);
    return MemResult::kOk;
}

// Mirrors RecallDCAParams for one mute-master group. A recall-safe group is marked unchanged and
// returns kOk without reading the scene.
std::int32_t CLibraryBase::RecallMuteMasterParam(std::uint16_t number, std::uint16_t group, std::uint32_t flags)
{
    if (!IsSceneStyle() || !m_initialized)
        return MemResult::kNotAvailable;
    const CElement* masters = m_mixer->GetElement(libid::kSceneMuteMaster);
    if (PastHighest(number) || !masters || group >= masters->GetChannels())
        return MemResult::kOutOfRange;
    if (!CheckRecallSafe(Elements(), 0, libid::kSetupRecallSafeMuteMaster, libid::kSceneRecallSafeMuteMaster, false,
                         0)) {
        markUnchanged(m_mixer, libid::kSceneMuteMaster, group, libid::kMuteMaster);
        return MemResult::kOk;
    }
    std::int32_t value = 0;
    const std::int32_t read = ExtractIndParam(number, libid::kSceneMuteMaster, libid::kMuteMaster, group, &value);
    if (read != MemResult::kOk)
        return read;
    const std::int32_t editFlag = StatusValue(LibStatus::kLibEditFlag);
    const std::int32_t result =
        m_mixer->GetElement(0)->SetRelatedParam(libid::kSceneMuteMaster, group, libid::kMuteMaster, value, flags);
    if (unchanged(result))
        markUnchanged(m_mixer, libid::kSceneMuteMaster, group, libid::kMuteMaster);
    WriteStatus(LibStatus::kLibEditFlag, editFlag, flags);
    return MemResult::kOk;
}

// ---------------------------------------------------------------- the entry of a recall

std::int32_t CLibraryBase::GetValidLibIndex(std::uint16_t channel, std::uint16_t word, std::uint16_t* entry,
                                            EPreviewState state)
{
    std::uint16_t unused = 0;
    // entry may be null, so results then land in a local.
    std::uint16_t& x = entry ? *entry : unused;
    const auto high = static_cast<std::uint16_t>(word & ~LibNumber::kNumberMask);
    if (m_index != LibKind::kScene && m_index != LibKind::kEffect) {
        if (high != 0 && high != LibNumber::kMarked)
            return MemResult::kOutOfRange;
        x = static_cast<std::uint16_t>(word & LibNumber::kNumberMask);
        return MemResult::kOk;
    }
    if (!(word & (LibNumber::kNext | LibNumber::kPrevious))) {
        x = static_cast<std::uint16_t>(word & LibNumber::kNumberMask);
        return MemResult::kOk;
    }
    // The reference: the scene last stored or recalled, or the unit's last effect.
    std::int32_t reference = 0;
    if (m_index == LibKind::kScene) {
        const CElement* status = m_mixer->GetElement(libid::kBackupLibrary);
        reference = status ? status->GetIndParamCore(StatusChannel(), LibStatus::kLibLast, state) : 0;
    } else {
        const CElement* last = m_mixer->GetElement(libid::kBackupEffectLibrary);
        reference = last && channel < last->GetChannels() ? last->GetIndParamCore(channel, libid::kEffectLibLast, state)
                                                          : 0;
    }
    // kNext searches upward from reference + 1, skipping number 0 and entries with no cache bit.
    // If none is found, it returns GetLibNumMax() + 1 with kOk.
    if (word & LibNumber::kNext) {
        std::uint32_t n = static_cast<std::uint32_t>(reference) + 1;
        while (n <= GetLibNumMax() && (n == 0 || !HasValidData(static_cast<std::uint16_t>(n), false)))
            ++n;
        x = static_cast<std::uint16_t>(n);
        return MemResult::kOk;
    }
    // kPrevious searches downward from reference - 1 and stops at 1. Finding nothing gives
    // kNotAvailable, with entry set to 0.
    if (reference <= 0)
        return MemResult::kNotAvailable;
    std::int32_t n = reference - 1;
    while (n > 0 && !HasValidData(static_cast<std::uint16_t>(n), false))
        --n;
    x = static_cast<std::uint16_t>(n);
    if (n == 0)
        return MemResult::kNotAvailable;
    // A scene below GetReadOnlyMax() - GetLibNumMin() + 1 is refused. For example, with a
    // read-only maximum of 1 and a minimum of 0, entry 1 is refused.
    if (m_index == LibKind::kScene && n < static_cast<std::int32_t>(GetReadOnlyMax() - GetLibNumMin() + 1))
        return MemResult::kNotAvailable;
    return MemResult::kOk;
}

// ---------------------------------------------------------------- recalling state

std::uint32_t CLibraryBase::GetLibRecalling(std::uint16_t* number) const
{
    if (number)
        *number = m_recallingNumber;
    return m_recalling;
}

// Returns the previous state. The number is stored even when recalling is switched off.
bool CLibraryBase::SetLibRecalling(bool on, std::uint16_t number)
{
    const bool previous = m_recalling != 0;
    m_recalling = on ? 1 : 0;
    m_recallingNumber = number;
    return previous;
}

// The exception is kept inverted as the mixer's recall dirty mask. The getter inverts it back, so
// it returns what the setter was given.
void CLibraryBase::SetRecallDirtyFlagException(std::uint32_t flags) { m_mixer->SetRecallDirtyMask(~flags); }
std::uint32_t CLibraryBase::GetRecallDirtyFlagException() const { return ~m_mixer->GetRecallDirtyMask(); }

// The first number after the read-only range whose cache bit is unset. It returns GetLibNumMax() +
// 1 when every entry is taken.
std::uint16_t CLibraryBase::GetLeastAvailableLibIndex()
{
    for (std::uint32_t n = GetReadOnlyMax() + 1; n <= GetLibNumMax(); ++n)
        if (!HasValidData(static_cast<std::uint16_t>(n), false))
            return static_cast<std::uint16_t>(n);
    return static_cast<std::uint16_t>(GetLibNumMax() + 1);
}

// Copies this library's edit flag into the all-libraries flag. In a cascade (cascade on and type
// above 1) the flag is only raised to 1, and only when this flag is 1 and the all flag is not 1
// already, so there it is never cleared here.
void CLibraryBase::SetLibEditFlagAll(std::uint32_t flags)
{
    const std::int32_t editFlag = StatusValue(LibStatus::kLibEditFlag);
    // In a cascade of this console with others the flag only ever rises.
    const bool cascade = readValue(m_mixer, libid::kSetupDIOCascade, 0, libid::kDIOCascadeOn) == 1
                         && readValue(m_mixer, libid::kSetupDIOCascade, 0, libid::kDIOCascadeType) > 1;
    if (cascade) {
        if (editFlag != 1 || StatusValue(LibStatus::kLibEditFlagAll) == 1)
            return;
        WriteStatus(LibStatus::kLibEditFlagAll, 1, flags);
        return;
    }
    WriteStatus(LibStatus::kLibEditFlagAll, editFlag, flags);
}

// ---------------------------------------------------------------- tracking references

void CLibraryBase::SetIndTrackingRef(std::uint16_t index, std::uint16_t value)
{
    // Indices at or past kTrackingRefs, or a missing table, are ignored on write and read back as
    // 0.
    if (m_trackingRef && index < kTrackingRefs)
        m_trackingRef[index] = value;
}

std::uint16_t CLibraryBase::GetIndTrackingRef(std::uint16_t index) const
{
    return m_trackingRef && index < kTrackingRefs ? m_trackingRef[index] : 0;
}
