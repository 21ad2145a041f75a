#pragma once
// One table of the console memory: a fixed number of parameters, each
// holding one value per channel. The element is the only road by which its
// values are read and written.
//
// Channel and parameter numbers count from 0. Values are 32-bit: kind-4
// parameters hold their 32-bit pattern, other kinds are read unsigned or
// sign-extended by kind.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/tableglobal.h"
#include "mixcore/memory/valuecodec.h"

#include <cstddef>
#include <cstdint>

class CLibraryBase;
class CCollectionBase;

class CElement {
public:
    CElement();
    virtual ~CElement();
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

    // Builds the element from its descriptor row and allocates its storage in the mixer's areas.
    virtual void Initialize(const ElementDesc* row, CMixerMemory* mixer, std::uint32_t index);

    // Shape.
    std::uint32_t GetIndex() const { return m_index; }
    std::uint32_t GetChannels() const { return m_channels; }
    std::uint32_t GetNumParams() const { return m_params; }
    std::uint32_t GetNumGroups() const { return m_groups; }
    const ElementDesc* GetDescriptor() const { return m_row; }
    bool HasData() const { return m_current != nullptr; }

    // Limits and defaults.
    std::int32_t GetIndParamMin(std::uint32_t parameter, std::uint32_t channel) const;
    std::int32_t GetIndParamMax(std::uint32_t parameter, std::uint32_t channel) const;
    void GetIndParamMinMax(std::int32_t* minimum, std::int32_t* maximum, std::uint32_t parameter,
                           std::uint32_t channel) const;
    std::int32_t GetIndParamMinCore(std::uint32_t parameter) const;
    std::int32_t GetIndParamMaxCore(std::uint32_t parameter) const;
    void GetIndParamMinMaxCore(std::int32_t* minimum, std::int32_t* maximum, std::uint32_t parameter) const;
    std::int32_t GetIndParamDefault(std::uint32_t parameter) const;
    std::int32_t GetIndParamDefault(std::uint32_t channel, std::uint32_t parameter) const;
    std::uint32_t GetIndParamDescIndex(std::uint32_t parameter) const;
    bool HasDefaultProc(std::uint32_t parameter) const;

    // Writing.
    std::int32_t SetIndParamAndDirty(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                     std::uint32_t flags, EPreviewState state = kPreviewStateAuto);
    std::int32_t SetIndParamAndForceDirty(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                          std::uint32_t flags);
    std::int32_t SetIndParamRelativeAndDirty(std::uint32_t channel, std::uint32_t parameter, std::int32_t delta,
                                             std::uint32_t flags);
    // The checked write; marks dirty only while the Dirty switch is on.
    std::int32_t SetIndParam(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                             std::uint32_t flags, EPreviewState state = kPreviewStateAuto);
    // Plain store: no limits, no procedures, no dirty marking; announces kind 28.
    virtual std::int32_t SetIndParamCore(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                         EPreviewState state);
    // The same store on the automatic image, -4 without storing when the value is unchanged.
    virtual std::int32_t SetIndParamCoreComp(std::uint32_t channel, std::uint32_t parameter, std::int32_t value);
    // The write of related procedures on any element: no procedures, marks when stored.
    std::int32_t SetRelatedParam(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter,
                                 std::int32_t value, std::uint32_t flags);
    std::int32_t DoRelatedProc(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter,
                               std::int32_t value, std::uint32_t flags);
    std::int32_t SetBlockParamAndDirty(const BlockParamEntry* entries, std::uint32_t count, std::uint32_t flags);
    // Text parameters: the value bytes of parameters first..last of one channel.
    std::int32_t GetString(std::uint32_t channel, std::uint32_t first, std::uint32_t last, char* buffer,
                           std::size_t bufferSize) const;
    std::int32_t SetString(std::uint32_t channel, std::uint32_t first, std::uint32_t last, const char* text,
                           std::size_t textSize, std::uint32_t flags);
    void SetAllParamDefault();
    std::int32_t CopyIndParamBlock(std::uint32_t sourceElement, std::uint32_t sourceParameter,
                                   std::uint32_t targetElement, std::uint32_t targetParameter);

    // Reading.
    std::int32_t GetIndParam(std::uint32_t channel, std::uint32_t parameter, bool raw = false,
                             EPreviewState state = kPreviewStateAuto) const;
    // As GetIndParam, except that a stored value outside the parameter's
    // present limits reads as it is stored, not as the default: what the
    // memory holds (an effect parameter, say, that the entry a recall
    // delivered keeps beyond the range of the unit's new type).
    std::int32_t GetIndParamAsHeld(std::uint32_t channel, std::uint32_t parameter,
                                   EPreviewState state = kPreviewStateAuto) const;
    virtual std::int32_t GetIndParamCore(std::uint32_t channel, std::uint32_t parameter, EPreviewState state) const;
    std::int32_t GetIndCurrentParam(std::uint32_t channel, std::uint32_t parameter, bool raw) const;
    std::int32_t GetIndPreviewParam(std::uint32_t channel, std::uint32_t parameter, bool raw) const;
    std::uint32_t GetIndParamSize(std::uint32_t parameter) const;
    std::uint32_t GetIndParamKind(std::uint32_t parameter) const;
    std::uint32_t GetIndParamGroup(std::uint32_t parameter) const;
    std::int32_t GetIndParamBlock(std::uint32_t parameter, std::uint32_t size, void* buffer) const;
    std::uint32_t GetIndDataSize(std::uint32_t parameter) const;
    std::int32_t GetIndData(std::uint32_t parameter, void* buffer, std::uint32_t size, EPreviewState state) const;
    std::uint32_t GetDataSize() const { return m_dataSize; }
    std::uint32_t GetMaxParamsInGroup() const;
    // values needs GetMaxParamsInGroup() + 1 words.
    std::int32_t GetParamsInGroup(std::uint32_t group, std::uint32_t channel, std::uint32_t* first,
                                  std::int32_t* values) const;
    std::uint32_t GetFlagRequire() const { return m_flagRequire; }
    std::uint32_t GetMemoryKind() const;
    bool IsSceneParam() const { return m_area == 0; }
    std::int32_t GetIndParamAddess(std::uint32_t channel, std::uint32_t parameter, std::uint8_t** address,
                                   std::uint32_t* size, std::uint32_t* bit) const;
    std::int32_t GetIndSceneParamAddressOffset(std::uint32_t channel, std::uint32_t parameter,
                                               std::uint32_t* offset, std::uint32_t* size,
                                               std::uint32_t* bit) const;
    // The run of a parameter in the resolved image, with scene redirection.
    std::uint8_t* GetCurrentParamPtr(std::uint32_t parameter, EPreviewState state) const;

    // Dirty flags.
    std::int32_t SetIndParamDirty(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags);
    std::int32_t SetIndParamDirtyCore(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags,
                                      EPreviewState state);
    std::int32_t SetAllParamDirty(std::uint32_t flags);
    void SetElementDirty(std::uint32_t flags);
    bool GetIndParamDirty(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags, bool clear);
    std::int32_t ResetIndParamDirty(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags);
    std::int32_t ResetAllParamDirty(std::uint32_t flags);
    bool GetElementDirty(std::uint32_t flags) const;
    bool GetIndexDirty(std::uint32_t parameter, std::uint32_t flags);
    std::int32_t SetIndParamDirtyForAnother(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags);
    std::uint8_t* const* GetCurrentDirtyPtr(EPreviewState state) const;
    std::uint32_t GetDirtySummary() const { return m_dirtySummary; }
    // For CMemorySnapshot, which puts the dirty sets back with it.
    void RestoreDirtySummary(std::uint32_t summary) { m_dirtySummary = summary; }

    // Edit flags (only elements whose descriptor keeps them).
    std::int32_t SetIndEditFlag(std::uint32_t channel, std::uint32_t parameter, bool on);
    std::int32_t GetIndEditFlag(std::uint32_t channel, std::uint32_t parameter) const;
    // Raises the library edit flag of the library this element belongs to,
    // marked with the flags of the write under way (the related-dirty word:
    // those of the innermost SetIndParam or SetRelatedParam in progress,
    // 0x1FFF outside any). A change that came from the console thus marks
    // the flag for the editors only and is not echoed to the console.
    void SetLibEditFlag(std::uint32_t channel, std::uint32_t parameter);
    void SetLibEditFlag(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags);
    static std::int32_t IgnoreEditFlag(std::uint32_t element, std::uint32_t parameter);

    // Deliver masks (scene elements only).
    bool GetIndDeliverMask(std::uint32_t channel, std::uint32_t parameter) const;
    void SetIndDeliverMask(std::uint32_t channel, std::uint32_t parameter, bool on);
    void ClearDeliverMask();

    // Pairs.
    std::uint32_t GetIndPairCopyParamKind(std::uint32_t parameter) const;
    std::uint32_t GetIndPairResetParamKind(std::uint32_t parameter) const;
    std::int32_t GetIndPairElement(std::uint32_t parameter, std::uint32_t* element) const;
    bool GetHasPairParam() const { return m_hasPairParam; }
    // Stereo pairs (element_pairs.cpp). Any element may run them; the pair
    // element (kInputPair, kMixPair, kMatrixPair or kStereoPair) is named by
    // number and b must be a's partner (a XOR 1). PairCopy copies a's
    // settings to b, or with reset gives both the reset settings, and marks
    // the pair; PairBreak clears the link settings. Both answer 0 (also for
    // a = b) or -1 (nothing changed). Writes that a procedure refuses are
    // skipped and the pairing goes on; `refused`, when given, receives how
    // many were skipped.
    std::int32_t PairCopy(std::uint32_t pairElement, std::uint32_t a, std::uint32_t b, bool reset,
                          std::uint32_t flags, std::uint32_t* refused = nullptr);
    std::int32_t PairBreak(std::uint32_t pairElement, std::uint32_t a, std::uint32_t b, std::uint32_t flags,
                           std::uint32_t* refused = nullptr);
    // Parts of PairCopy: every input's sends to a mix pair, and the sends of
    // the mixes and stereo outputs to a matrix pair (all written without procedures).
    void PairCopyChMix(std::uint32_t a, std::uint32_t b, bool reset, std::uint32_t flags);
    void PairCopyToMatrix(std::uint32_t a, std::uint32_t b, bool reset, std::uint32_t flags);
    void PairCopyToMatrixSub(std::uint32_t levelElement, std::uint32_t panElement, std::uint32_t sourcePairElement,
                             std::uint32_t a, std::uint32_t b, bool reset, std::uint32_t flags);

    // Preview image and scene redirection.
    bool HasPreview() const { return m_hasPreview; }
    bool IsPreviewState() const;
    bool IsEditBuffer(EPreviewState state) const;
    virtual std::int32_t CopyParamsToPreview();
    std::int32_t SetDirtyFromPreview(std::uint32_t flags);
    void SetSceneBaseAddress(void* base);
    void* GetSceneBaseAddress() const;
    void SetSceneAlternativeAddress(void* address);
    void* GetSceneAlternativeAddress() const;
    void SetPreviewBaseAddress(void* base);
    void* GetPreviewBaseAddress() const;
    void SetPreviewAlternativeAddress(void* address);
    void* GetPreviewAlternativeAddress() const;
    // Points the scene (preview) images at stored scene `scene` of the scene
    // library, past the entry's header; 0, or the library's code with the
    // redirection left as it was (element_pairs.cpp).
    std::int32_t SetSceneAlternativeAddressForScene(std::uint32_t scene);
    std::int32_t SetPreviewAlternativeAddressForScene(std::uint32_t scene);

    // Play buffer (only elements whose descriptor keeps one).
    std::int32_t SetIndPlayBuffer(std::uint32_t channel, std::uint32_t parameter, std::int32_t value);
    std::int32_t GetIndPlayBuffer(std::uint32_t channel, std::uint32_t parameter) const;
    std::int32_t SyncPlayBufferWithScene();
    std::int32_t GetIndPlayBufferAddressOffset(std::uint32_t channel, std::uint32_t parameter,
                                               std::uint32_t* offset, std::uint32_t* size,
                                               std::uint32_t* bit) const;
    void SetPlayBuffereBaseAddress(void* base);
    void* GetPlayBufferBaseAddress() const;

    // Mixer-wide switches and state reached through any element.
    void SetRecalling(bool on) { m_mixer->SetRecalling(on); }
    bool GetRecalling() const { return m_mixer->GetRecalling(); }
    void SetEditFlagMask(bool on) { m_mixer->SetEditFlagMask(on); }
    bool GetEditFlagMask() const { return m_mixer->GetEditFlagMask(); }
    void SetDirty(bool on) { m_mixer->SetSwitch(CMixerMemory::Switch::Dirty, on); }
    bool GetDirty() const { return m_mixer->GetSwitch(CMixerMemory::Switch::Dirty); }
    void SetGroupPairEnable(bool on);
    bool GetGroupPairEnable() const { return m_mixer->GetSwitch(CMixerMemory::Switch::GroupPairEnable); }
    void SetRedirect(bool on) { m_mixer->SetSwitch(CMixerMemory::Switch::Redirect, on); }
    bool GetRedirect() const { return m_mixer->GetSwitch(CMixerMemory::Switch::Redirect); }
    void SetForceCurrent(bool on) { m_mixer->SetSwitch(CMixerMemory::Switch::ForceCurrent, on); }
    bool GetForceCurrent() const { return m_mixer->GetSwitch(CMixerMemory::Switch::ForceCurrent); }
    void SetSentEvent(bool on) { m_mixer->SetSwitch(CMixerMemory::Switch::SentEvent, on); }
    bool GetSentEvent() const { return m_mixer->GetSwitch(CMixerMemory::Switch::SentEvent); }
    void SetCallbackEnable(bool on) { m_mixer->SetCallbackEnable(on); }
    bool GetCallbackEnable() const { return m_mixer->GetCallbackEnable(); }
    std::int32_t SetCallbackProc(std::uint32_t mask, MemCallback callback);
    void SetInitializing(bool on) { m_mixer->SetInitializing(on); }
    bool GetInitializing() const { return m_mixer->GetInitializing(); }
    void SetRelatedDirtyFlag(std::uint32_t flags) { m_mixer->Machine().relatedDirtyFlags = flags; }
    std::uint32_t GetRelatedDirtyFlag() const { return m_mixer->Machine().relatedDirtyFlags; }
    void SetPreviewDirtyFlag(std::uint32_t flags) { m_mixer->Machine().previewDirtyMask = flags; }
    std::uint32_t GetPreviewDirtyFlag() const { return m_mixer->Machine().previewDirtyMask; }
    void SetFadDBTable(const std::uint16_t* table) { m_mixer->SetFadDBTable(table); }
    const std::uint16_t* GetFadDBTable() const { return m_mixer->GetFadDBTable(); }
    CLibraryBase** GetLibrary() const { return m_mixer->GetLibraries(); }
    CCollectionBase** GetCollection() const { return m_mixer->GetCollections(); }
    CMixerMemory* GetMixer() const { return m_mixer; }
    std::uint32_t GetLibColVersion(std::uint32_t n) const;
    void SetCheckPass(bool on) { m_checkPass = on; }
    bool GetCheckPass() const { return m_checkPass; }

    // Bulk recall-safe queries: this console has none.
    std::int32_t IsWaitingBulkFromDPU7E() const { return 0; }
    std::int32_t IsEnableBulkRecallSafe() const { return 0; }
    std::int32_t CheckBulkRecallSafe(std::uint32_t, std::uint32_t) const { return 0; }
    std::int32_t IsBulkRecallSafe(std::uint32_t, std::uint32_t) const { return 0; }
    void ClearBulkRecallSafe(bool) {}
    std::int32_t GetMaxID() const { return 0; }

protected:
    const ParamDesc* Desc(std::uint32_t parameter) const;
    EPreviewState Resolve(EPreviewState state) const;
    // The image a value of one parameter uses: as Resolve, except that the
    // scene-preview switch (kKeySelectPreview) lives in the current image, so
    // that an automatic read or write of it never lands in the preview.
    EPreviewState ResolveValue(std::uint32_t parameter, EPreviewState state) const;
    // The stored run of a parameter, without redirection (nullptr when absent).
    std::uint8_t* StoredRun(std::uint32_t parameter, EPreviewState resolved) const;
    std::uint8_t* Redirect(std::uint8_t* run, EPreviewState resolved) const;
    // Plain stored value of the resolved image (no conversion).
    std::int32_t ReadPlain(std::uint32_t channel, std::uint32_t parameter, EPreviewState resolved) const;
    void WritePlain(std::uint32_t channel, std::uint32_t parameter, std::int32_t value, EPreviewState resolved);
    bool InRange(std::uint32_t channel, std::uint32_t parameter) const
    {
        return channel < m_channels && parameter < m_params;
    }
    void AnnounceValue(std::uint32_t channel, std::uint32_t parameter, std::int32_t value);
    CElement** Elements() const;

    CMixerMemory* m_mixer = nullptr;

private:
    void GetIndParamMinMaxByProc(std::int32_t* minimum, std::int32_t* maximum, std::uint32_t parameter,
                                 std::uint32_t channel) const;
    // The read of GetIndParam; limited: a value outside the limits reads as the default.
    std::int32_t AutoRead(std::uint32_t channel, std::uint32_t parameter, bool raw, EPreviewState state,
                          bool limited) const;
    std::int32_t CheckedRead(std::uint32_t channel, std::uint32_t parameter, bool raw, EPreviewState image,
                             bool useProc, bool signedLimits, bool limited = true) const;
    void ClearDirtyBit(std::uint8_t* const* sets, unsigned n, std::uint32_t channel, std::uint32_t parameter);
    std::uint32_t SetBytes(unsigned n) const { return n == 0 ? m_set0Bytes : m_setBytes; }

    const ParamDesc* m_paramDescs = nullptr; // the table set's parameter records
    std::uint8_t** m_current = nullptr;   // per parameter, the current-image run
    std::uint8_t** m_preview = nullptr;   // per parameter, the preview-image run
    std::uint8_t** m_playBuffer = nullptr;
    std::uint32_t m_index = 0;
    const ElementDesc* m_row = nullptr;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_set0Bytes = 0;
    std::uint32_t m_setBytes = 0;
    std::uint32_t m_dirtySummary = 0;
    std::uint8_t* m_dirty[DirtyFlag::kSetCount] = {};
    std::uint8_t* m_previewDirty[DirtyFlag::kSetCount] = {};
    std::uint8_t* m_editFlags = nullptr;
    std::uint8_t* m_deliverMask = nullptr;
    bool m_checkPass = false;
    bool m_hasPairParam = false;
    std::uint8_t** m_indexDirty = nullptr; // 13 pointers, elements with more than one channel
    std::uint32_t m_flagRequire = 0;
    bool m_keepsEditFlags = false;
    bool m_keepsPlayBuffer = false;
    bool m_hasPreview = false;
    unsigned m_area = kNoDataArea;
    std::uint32_t m_channels = 0;
    std::uint32_t m_params = 0;
    std::uint32_t m_groups = 0;

    static constexpr unsigned kNoDataArea = 31;
};

// The accessors every read and write runs through, kept here so that one
// write does not pay a call for each of them.

inline const ParamDesc* CElement::Desc(std::uint32_t parameter) const
{
    if (!m_row || parameter >= m_params)
        return nullptr;
    return &m_paramDescs[ElementRow::paramRecord(m_row, parameter)];
}

inline CElement** CElement::Elements() const
{
    return m_mixer->GetElements();
}

inline bool CElement::IsPreviewState() const
{
    return m_hasPreview && m_preview && !GetForceCurrent() && m_mixer->KeySelectPreviewOn();
}

inline EPreviewState CElement::Resolve(EPreviewState state) const
{
    if (state == kPreviewStateCurrent)
        return kPreviewStateCurrent;
    if (state == kPreviewStatePreview)
        return m_preview ? kPreviewStatePreview : kPreviewStateCurrent;
    if (m_mixer->GetInitializing())
        return kPreviewStateCurrent;
    return IsPreviewState() ? kPreviewStatePreview : kPreviewStateCurrent;
}

inline EPreviewState CElement::ResolveValue(std::uint32_t parameter, EPreviewState state) const
{
    if (state == kPreviewStateAuto && m_index == memid::kBackupKeySelect && parameter == memid::kKeySelectPreview)
        return kPreviewStateCurrent;
    return Resolve(state);
}

inline std::uint8_t* CElement::StoredRun(std::uint32_t parameter, EPreviewState resolved) const
{
    if (!m_current || parameter >= m_params)
        return nullptr;
    if (resolved == kPreviewStatePreview && m_preview)
        return m_preview[parameter];
    return m_current[parameter];
}

inline std::uint8_t* CElement::Redirect(std::uint8_t* run, EPreviewState resolved) const
{
    if (!run || m_area != 0)
        return run;
    const CMixerMemory::MachineRecord& machine = m_mixer->Machine();
    const bool preview = resolved == kPreviewStatePreview && m_preview;
    const auto alternative = reinterpret_cast<std::uintptr_t>(preview ? machine.previewAlternative
                                                                      : machine.sceneAlternative);
    const auto base = reinterpret_cast<std::uintptr_t>(preview ? m_mixer->GetPreviewBase() : m_mixer->GetSceneBase());
    return reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(run) + (alternative - base));
}

inline std::int32_t CElement::ReadPlain(std::uint32_t channel, std::uint32_t parameter, EPreviewState resolved) const
{
    const std::uint8_t* run = Redirect(StoredRun(parameter, resolved), resolved);
    if (!run || channel >= m_channels)
        return 0;
    return valuecodec::read(run, Desc(parameter)->kind, channel);
}

inline void CElement::WritePlain(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                 EPreviewState resolved)
{
    std::uint8_t* run = Redirect(StoredRun(parameter, resolved), resolved);
    if (run && channel < m_channels)
        valuecodec::write(run, Desc(parameter)->kind, channel, value);
}

inline bool CElement::IsEditBuffer(EPreviewState state) const
{
    const CMixerMemory::MachineRecord& machine = m_mixer->Machine();
    if (Resolve(state) == kPreviewStatePreview)
        return machine.previewAlternative == m_mixer->GetPreviewBase();
    return machine.sceneAlternative == m_mixer->GetSceneBase();
}

inline void CElement::AnnounceValue(std::uint32_t channel, std::uint32_t parameter, std::int32_t value)
{
    if (m_mixer->CanAnnounce())
        m_mixer->Announce(CallbackKind::kValue, DirtyFlag::kAll,
                          {static_cast<std::uint32_t>(value), m_index, parameter, channel});
}

inline void CElement::GetIndParamMinMax(std::int32_t* minimum, std::int32_t* maximum, std::uint32_t parameter,
                                        std::uint32_t channel) const
{
    // Most parameters have no limit procedure: their limits are the descriptor's.
    const ParamDesc* d = Desc(parameter);
    if (d && d->limitProc == 0) {
        *minimum = d->minimum;
        *maximum = d->maximum;
        return;
    }
    GetIndParamMinMaxByProc(minimum, maximum, parameter, channel);
}
