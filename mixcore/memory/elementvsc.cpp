/*
 * Gives an element a second, byte-per-channel converted run for each parameter, plus one for the
 * preview image when the element keeps one, allocated from the mixer memory in Initialize. While
 * the kSetupVSCOn element reads nonzero, reads and writes of a channel go to the converted byte
 * instead of the plain run. A library recall uses plain values for both reads and writes, and a
 * library store uses them for reads. DataCopyAndConvert rebuilds the converted bytes from the
 * plain values through the channels of kSetupVSCTable. Until Initialize has filled the run
 * vectors, ConvertedRun returns null and each access falls back to the base element.
 */
#include "mixcore/memory/elementvsc.h"

#include "mixcore/memory/memids.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <cstring>

CElementVSC::CElementVSC() = default;
CElementVSC::~CElementVSC() = default;

void CElementVSC::Initialize(const ElementDesc* row, CMixerMemory* mixer, std::uint32_t index)
{
    CElement::Initialize(row, mixer, index);
    if (!HasData())
        return;
    const std::uint32_t kind16 = MemoryLayout::kindOf(16);
    // Preview entries stay null when the element keeps no preview, which ConvertedRun relies on to
    // fall back to the current run.
    m_converted.assign(GetNumParams(), nullptr);
    m_convertedPreview.assign(GetNumParams(), nullptr);
    for (std::uint32_t p = 0; p < GetNumParams(); ++p) {
        m_converted[p] = static_cast<std::uint8_t*>(mixer->AllocateMemory(GetChannels(), 1, kind16));
        if (HasPreview())
            m_convertedPreview[p] = static_cast<std::uint8_t*>(mixer->AllocateMemory(GetChannels(), 1, kind16));
    }
}

bool CElementVSC::ConversionOn() const
{
    const CElement* on = m_mixer->GetElement(memid::kSetupVSCOn);
    // Any nonzero value counts as on here, while DataCopyAndConvert converts only on exactly 1.
    return on && on->GetIndParam(0, 0, false, kPreviewStateAuto) != 0;
}

std::uint8_t* CElementVSC::ConvertedRun(std::uint32_t parameter, EPreviewState resolved) const
{
    if (parameter >= m_converted.size())
        return nullptr;
    if (resolved == kPreviewStatePreview && m_convertedPreview[parameter])
        return m_convertedPreview[parameter];
    return m_converted[parameter];
}

std::int32_t CElementVSC::GetIndParamCore(std::uint32_t channel, std::uint32_t parameter, EPreviewState state) const
{
    if (!m_libStoring && !m_libRecalling && InRange(channel, parameter) && ConversionOn()) {
        if (const std::uint8_t* run = ConvertedRun(parameter, Resolve(state)))
            return run[channel];
    }
    return CElement::GetIndParamCore(channel, parameter, state);
}

std::int32_t CElementVSC::SetIndParamCore(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                          EPreviewState state)
{
    if (!m_libRecalling && HasData() && InRange(channel, parameter) && ConversionOn()) {
        if (std::uint8_t* run = ConvertedRun(parameter, Resolve(state))) {
            // Only the low byte is kept: 300 is stored and announced as 44.
            run[channel] = static_cast<std::uint8_t>(value);
            AnnounceValue(channel, parameter, run[channel]);
            return MemResult::kOk;
        }
    }
    return CElement::SetIndParamCore(channel, parameter, value, state);
}

std::int32_t CElementVSC::SetIndParamCoreComp(std::uint32_t channel, std::uint32_t parameter, std::int32_t value)
{
    if (!m_libRecalling && HasData() && InRange(channel, parameter) && ConversionOn()) {
        // The image comes from the element's preview state, not from an argument; an unchanged
        // byte returns kSameParam without an announcement.
        const EPreviewState image = IsPreviewState() ? kPreviewStatePreview : kPreviewStateCurrent;
        if (std::uint8_t* run = ConvertedRun(parameter, image)) {
            const auto byte = static_cast<std::uint8_t>(value);
            if (run[channel] == byte)
                return MemResult::kSameParam;
            run[channel] = byte;
            AnnounceValue(channel, parameter, byte);
            return MemResult::kOk;
        }
    }
    return CElement::SetIndParamCoreComp(channel, parameter, value);
}

std::int32_t CElementVSC::CopyParamsToPreview()
{
    const std::int32_t code = CElement::CopyParamsToPreview();
    if (code != MemResult::kOk)
        return code;
    // Runs are copied only after the base copy succeeded, so a failed copy leaves both converted
    // images as they were.
    for (std::uint32_t p = 0; p < m_converted.size(); ++p)
        if (m_converted[p] && m_convertedPreview[p])
            std::memcpy(m_convertedPreview[p], m_converted[p], GetChannels());
    return MemResult::kOk;
}

void CElementVSC::DataCopyAndConvert(std::uint32_t flags)
{
    if (!HasData())
        return;
    const EPreviewState image = IsPreviewState() ? kPreviewStatePreview : kPreviewStateCurrent;
    const CElement* table = m_mixer->GetElement(memid::kSetupVSCTable);
    const std::uint32_t tableChannels = table ? table->GetChannels() : 0;
    const CElement* on = m_mixer->GetElement(memid::kSetupVSCOn);
    const bool converting = on && on->GetIndParam(0, 0, false, kPreviewStateAuto) == 1;
    for (std::uint32_t p = 0; p < GetNumParams(); ++p) {
        std::uint8_t* converted = ConvertedRun(p, image);
        if (!converted)
            continue;
        for (std::uint32_t c = 0; c < GetChannels(); ++c) {
            // The low byte of ReadPlain's value picks a channel of the table, whose parameter 0
            // gives the converted byte.
            const auto v = static_cast<std::uint32_t>(ReadPlain(c, p, image) & 0xFF);
            if (v < tableChannels) {
                const auto m = static_cast<std::uint8_t>(table->GetIndParamCore(v, 0, kPreviewStateAuto));
                if (converting) {
                    if (converted[c] != m)
                        SetIndParamDirtyCore(c, p, flags, kPreviewStateAuto);
                    converted[c] = m;
                }
                // Dirty is also set whenever the converted byte differs from the plain one, even
                // when it did not change: plain 3 mapped to 10 marks the channel on every call.
                if (v != converted[c])
                    SetIndParamDirtyCore(c, p, flags, kPreviewStateAuto);
            } else {
                if (v != converted[c])
                    SetIndParamDirtyCore(c, p, flags, kPreviewStateAuto);
                // A value past the table's channels converts to itself, so with 64 table channels
                // plain 70 stays 70.
                converted[c] = static_cast<std::uint8_t>(v);
            }
        }
    }
}

void CElementVSC::SetLibStoreing(bool on)
{
    // The call is ignored while GetRecalling() reports true.
    if (!GetRecalling())
        m_libStoring = on;
}

void CElementVSC::SetLibRecalling(bool on)
{
    m_libRecalling = on;
}
