#pragma once
// The one object through which the memory API reads, writes, names and
// formats the parameters of an effect unit. A unit's parameters are seen
// through display positions: 0 to 31 the type's main parameters in the
// order the console shows them, 64 to 91 the special items (mix balance,
// bypass, tempo, freeze, meters and the like). Every call reads the unit's
// state afresh from the elements; working copies live for one call. The
// memory API holds its lock around every call.

#include "mixcore/effects/fxtables.h"
#include "mixcore/effects/fxtypes.h"

#include <array>
#include <cstdint>
#include <initializer_list>

class CLibraryBase;

class CEffectDisp {
public:
    // The equaliser add-on's band frequencies and their caps by sampling rate.
    static constexpr std::array<unsigned, 6> kSwtEqFreqOffsets{1, 5, 9, 13, 17, 21};
    static constexpr std::int32_t kSwtEqFreqCapLow = 124;  // 20.0 kHz at 44.1 and 48 kHz
    static constexpr std::int32_t kSwtEqFreqCapHigh = 136; // 40.0 kHz at 88.2 and 96 kHz

    CEffectDisp() = default;
    virtual ~CEffectDisp() = default;
    CEffectDisp(const CEffectDisp&) = delete;
    CEffectDisp& operator=(const CEffectDisp&) = delete;

    virtual void Initialize(CElement** elements);

    // The fields of a position that the flags ask for; the result word (bits of FxResult).
    virtual int GetParam(int unit, int position, FX_PRMINFO* info, unsigned flags);
    virtual int SetParam(int unit, int position, int value, unsigned flags);
    // Writes the current value plus delta.
    virtual int SetParam2(int unit, int position, int delta, unsigned flags);
    // A switch write: the value when it turns 0 into 1 or 1 into 0, else the current value again.
    virtual int SetParam3(int unit, int position, int value, unsigned flags);
    // 1 when dirty, 0 when not (clear: the asked flags are cleared).
    virtual int GetParamDirty(int unit, int position, unsigned flags, bool clear);
    virtual int SetParamDirty(int unit, int position, unsigned flags);
    virtual int ResetParamDirty(int unit, int position, unsigned flags);
    // Writes a working copy's main parameters into the unit.
    virtual int UpdateMemory(int unit, FX_PRM* copy, unsigned flags);
    virtual int InitTempoPrmBase(int unit);

    virtual int GetMainParam(int unit, int position, FX_PRMINFO* info, unsigned flags);
    virtual int GetSubParam(int unit, int position, FX_PRMINFO* info, unsigned flags);
    virtual int SetMainParam(int unit, int position, int value, unsigned flags);
    virtual int SetSubParam(int unit, int position, int value, unsigned flags);
    virtual int GetMainParamDirty(int unit, int position, unsigned flags, bool clear);
    virtual int GetSubParamDirty(int unit, int position, unsigned flags, bool clear);
    virtual int SetMainParamDirty(int unit, int position, unsigned flags);
    virtual int SetSubParamDirty(int unit, int position, unsigned flags);
    virtual int ResetMainParamDirty(int unit, int position, unsigned flags);
    virtual int ResetSubParamDirty(int unit, int position, unsigned flags);
    virtual int GetSwtEQParamDirty(int unit, int position, unsigned flags, bool clear);

    // The special items (unit, type, sub-index, record, flags).
    virtual int GetMixBalData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetBypassData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetBPMData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetMIDIClkData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetTapData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetFreezeData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetRevCtrlData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetRevPanData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetPanTrgData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetPanResetData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetDynSoloData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetGRMetData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetStGRMetData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetDualGRMetData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetGRSelData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetSwtEQFlatData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetSwtEQAlgoTypeData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int GetSwtEQCurveData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    virtual int SetBPMData(int unit, int position, int bpm, unsigned flags);
    virtual int SetDynSoloData(int unit, int sub, int value, unsigned flags);
    virtual int SetSwtEQAlgoTypeData(int unit, int position, int value, unsigned flags);

    // Fills a working copy of the unit from the memory.
    virtual int SetPrmBuf(int unit, FX_PRM* copy);
    virtual int GetDispPrmName(int type, int offset, char* out);
    // The value text of an offset of the copy (out: 9 bytes); the result word with the picture bits.
    virtual int GetDispPrmData(int offset, FX_PRM* copy, char* out);
    virtual int GetDispPrmMax(int type, int offset, long* out);
    virtual int GetDispPrmValue(int offset, FX_PRM* copy, long* out);
    // Applies one edit to the working copy: 1 (also when nothing changes), 2 or 4.
    virtual int UpdateDispPrmData(int unit, int offset, int value, FX_PRM* copy);
    virtual int SyncStart(int unit, FX_PRM* copy);
    virtual int CheckTempoPrm(int unit, int offset, int value, FX_PRM* copy);
    virtual int UpdateTempoData(int unit, int bpm, FX_PRM* copy);
    // The default of effect parameter `parameter` (11 to 42) of a type: its value in the type's preset.
    virtual int GetMainParamDefault(unsigned char type, long parameter, long* out);

    CElement** elements() const { return m_elements; }

private:
    // The special item of a position: what it is, and what it shows.
    struct Item;
    static const Item* findItem(int position);
    int getItem(const Item& item, int unit, int type, int sub, FX_PRMINFO* info, unsigned flags);
    int unitType(int unit) const;
    bool validUnit(int unit) const;
    int mainOffset(int type, int position) const;
    // The current value of a main position or of one of the listed special items.
    int currentValue(int unit, int position, std::initializer_list<int> items, long& current) const;
    // The effect parameters that hold a main position's value (one, or two for a two-offset value).
    bool mainParameters(int unit, int position, std::uint32_t& first, std::uint32_t& count, int& result) const;
    // Sets (or clears) the dirty flags of a special item's parameters.
    int markItem(int unit, int position, unsigned flags, bool set);
    std::int32_t read(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const;
    std::int32_t readItem(const FX_MEMAPI_ADR& address, int unit) const;
    int write(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
              unsigned flags);
    // The sync switch's value (0 when the type has none); its offset or -1.
    int syncOffset(int type) const;
    void writeTempoBase(int unit, const FX_PRM* copy, unsigned from, unsigned count);
    CLibraryBase* effectLibrary() const;

    CElement** m_elements = nullptr;
};

namespace fxdisp {

// The first offset of the value that holds an offset (a second half reads through its first half).
unsigned valueOffset(int type, unsigned offset);
// Whether the value that starts at an offset spans two offsets.
bool twoOffsets(int type, unsigned offset);
// The record of a type's offset (the first half's for a second half); null when none.
const fxtables::Record* recordAt(int type, unsigned offset);
// The parameter type (record index) of a type's offset; fxtables::kSecondHalf for a second half.
unsigned paramType(int type, unsigned offset);
// Reads and stores the value that holds an offset of the copy.
long valueAt(const FX_PRM* copy, unsigned offset);
void storeAt(FX_PRM* copy, unsigned offset, long value);

} // namespace fxdisp
