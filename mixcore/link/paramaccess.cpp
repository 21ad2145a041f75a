// Parameter reads, limits, defaults, dirty queries, counts and the small
// queries of the memory API.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/paramrules.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/names/ka316lookup.h"
#include "mixcore/library/librarybase.h"
#include "platform/deskutil/tdocusaveload.h"

#include <QRecursiveMutex>
#include <QThread>

#include <algorithm>
#include <cstring>

using namespace paramrules;

// ---------------------------------------------------------------------------
// Helpers

CElement* CorvoIMemAPI::paramElement(int element) const
{
    // Gives null for a missing memory, for element 0 and for any index at or past the element
    // count; every parameter query below goes through this.
    if (!m_memory || element < 1 || element >= static_cast<int>(m_memory->GetElementCount()))
        return nullptr;
    return m_memory->GetElement(static_cast<std::uint32_t>(element));
}

// Parameter and channel are only checked to be non-negative; their upper bounds are left to the
// element itself.
bool CorvoIMemAPI::validAddress(int element, int parameter, int channel) const
{
    // Element 0 is never reachable, and neither is an element past the
    // memory's last one.
    return element >= 1 && parameter >= 0 && channel >= 0 && m_memory
        && element < static_cast<int>(m_memory->GetElementCount());
}

void CorvoIMemAPI::markSessionModified() const
{
    // The session document is the companion's document framework; the
    // companion is found by its class, without a cross cast on every write.
    if (CorvoIMemAPIQObject* own = companion())
        own->DSL_setDocumentDirty(true);
    else if (auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(MAPI_qself()))
        document->DSL_setDocumentDirty(true);
}

// ---------------------------------------------------------------------------
// Counts and masks

int CorvoIMemAPI::MAPI_getNumElements(long* result) const
{
    // The result is always kOk, even when there is no memory and the count is 0.
    setResult(result, kOk);
    return m_memory ? static_cast<int>(m_memory->GetElementCount()) : 0;
}

int CorvoIMemAPI::MAPI_getNumParams(short element, long* result) const
{
    const CElement* e = paramElement(element);
    // An unknown element reports kFailure and zero parameters. A kAll record in query_params then
    // gets a last parameter of -1 and asks for nothing.
    if (!e) {
        setResult(result, kFailure);
        return 0;
    }
    setResult(result, kOk);
    return static_cast<int>(e->GetNumParams());
}

int CorvoIMemAPI::MAPI_getNumChannels(short element, long* result) const
{
    const CElement* e = paramElement(element);
    if (!e) {
        setResult(result, kFailure);
        return 0;
    }
    setResult(result, kOk);
    // The cue-input setup element reports a fixed channel count in place of the element's own.
    if (element == kSetupCueInput)
        return kSetupCueInputChannels;
    return static_cast<int>(e->GetChannels());
}

int CorvoIMemAPI::MAPI_maxAllChannels(long* result) const
{
    setResult(result, kOk);
    return kMaxAllChannels;
}

bool CorvoIMemAPI::MAPI_identicalElements(short element, short a, short b, long* result) const
{
    setResult(result, kOk);
    // A parameter is identical to itself; two different ones count as identical only when both are
    // GEQ gains within kGEQGain1..kGEQGain31.
    if (a == b)
        return true;
    return element == kGEQ && a >= kGEQGain1 && a <= kGEQGain31 && b >= kGEQGain1 && b <= kGEQGain31;
}

// ---------------------------------------------------------------------------
// Values, limits and defaults

int CorvoIMemAPI::MAPI_getIndParam(short element, short parameter, short channel, bool direct, long* result) const
{
    // An invalid address returns 0 without writing result, so the caller's result keeps what it
    // held before.
    if (!validAddress(element, parameter, channel))
        return 0;
    Locker locker(*this);
    const CElement* e = paramElement(element);
    if (!e)
        return 0;
    setResult(result, kOk);
    // Effect parameters are looked up in the effect tables first; the element's stored value is
    // used when getFxParam supplies none.
    if (element == kEffect) {
        FX_PRMINFO info{};
        if (getFxParam(info, element, parameter, channel, FxInfo::kValue))
            return info.value;
    }
    // GetIndParam takes the channel before the parameter, while the limit getters below take the
    // parameter first.
    return e->GetIndParam(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter), direct,
                          kPreviewStateAuto);
}

int CorvoIMemAPI::MAPI_getIndParamMin(short element, short parameter, short channel, long* result) const
{
    // A negative channel is bit-inverted before the address check, e.g. -1 becomes 0 and -5
    // becomes 4.
    if (channel < 0)
        channel = static_cast<short>(~channel); // a value from the console
    if (!validAddress(element, parameter, channel))
        return 0;
    const CElement* e = paramElement(element);
    if (!e)
        return 0;
    setResult(result, kOk);
    if (element == kEffect) {
        FX_PRMINFO info{};
        if (getFxParam(info, element, parameter, channel, FxInfo::kMin))
            return info.min;
    }
    return e->GetIndParamMin(static_cast<std::uint32_t>(parameter), static_cast<std::uint32_t>(channel));
}

int CorvoIMemAPI::MAPI_getIndParamMax(short element, short parameter, short channel, long* result) const
{
    if (channel < 0)
        channel = static_cast<short>(~channel); // a value from the console
    if (!validAddress(element, parameter, channel))
        return 0;
    const CElement* e = paramElement(element);
    if (!e)
        return 0;
    setResult(result, kOk);
    // A fixed maximum from maximumOverride takes precedence over both the effect tables and the
    // element's own limit.
    if (const auto maximum = maximumOverride(element, parameter))
        return *maximum;
    if (element == kEffect) {
        FX_PRMINFO info{};
        if (getFxParam(info, element, parameter, channel, FxInfo::kMax))
            return info.max;
    }
    if (hasLimitedKnee(element, parameter)) {
        // The knee of a compressor of type 0 or 1 goes up to 5 only.
        Locker locker(*this);
        // The compressor type is read on the same channel as the knee; a type above 1 keeps the
        // element's maximum.
        const std::int32_t type = e->GetIndParam(static_cast<std::uint32_t>(channel), kCompType, false,
                                                 kPreviewStateAuto);
        if (type <= 1)
            return 5;
    }
    return e->GetIndParamMax(static_cast<std::uint32_t>(parameter), static_cast<std::uint32_t>(channel));
}

int CorvoIMemAPI::MAPI_getIndParamDefault(short element, short parameter, short channel, bool alternative,
                                          long* result) const
{
    if (!validAddress(element, parameter, channel)) {
        setResult(result, kFailure);
        return 0;
    }
    Locker locker(*this);
    const CElement* e = paramElement(element);
    if (!e) {
        setResult(result, kFailure);
        return 0;
    }
    // An alternative default comes only from alternativeDefault; with none, result is kFailure and
    // 0 is returned.
    if (alternative) {
        const auto value = alternativeDefault(element, parameter);
        setResult(result, value ? kOk : kFailure);
        return value.value_or(0);
    }
    setResult(result, kOk);
    // Precedence is defaultOverride, then the effect tables, then the element's own default.
    if (const auto value = defaultOverride(element, parameter))
        return *value;
    if (element == kEffect) {
        FX_PRMINFO info{};
        if (getFxParam(info, element, parameter, channel, FxInfo::kDefault))
            return info.defaultValue;
    }
    return e->GetIndParamDefault(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter));
}

HResult CorvoIMemAPI::MAPI_getIndParamDirectMemAPI(int& value, short element, short parameter, short channel) const
{
    // An invalid address or a missing element still returns kOk and leaves value as the caller set
    // it.
    if (!validAddress(element, parameter, channel))
        return kOk;
    Locker locker(*this);
    const CElement* e = paramElement(element);
    if (!e)
        return kOk;
    // The value goes to the console as the memory holds it: a value outside
    // the parameter's present limits (one a recall delivered) is not swapped
    // for the default, which would leave the console holding another value.
    const std::int32_t stored = e->GetIndParamAsHeld(static_cast<std::uint32_t>(channel),
                                                     static_cast<std::uint32_t>(parameter), kPreviewStateAuto);
    // A trigger goes to the console as its negation.
    value = isTriggerParameter(element, parameter) ? (stored == 0 ? 1 : 0) : stored;
    // For a trigger, a stored 0 goes out as 1 and any nonzero value as 0.
    return kOk;
}

int CorvoIMemAPI::MAPI_frequency(long* result) const
{
    // The stored sampling-frequency code is turned into a frequency by frequencyOfCode; result is
    // written by the read.
    return frequencyOfCode(MAPI_getIndParam(kBackupCurrentFs, kCurrentFs, 0, false, result));
}

// ---------------------------------------------------------------------------
// Dirty states

HResult CorvoIMemAPI::MAPI_getIndParamDirty(short element, short parameter, short channel, unsigned int flags,
                                            bool clear)
{
    if (channel < 0)
        channel = static_cast<short>(~channel); // a value from the console
    if (!validAddress(element, parameter, channel))
        return kFailure;
    Locker locker(*this);
    CElement* e = paramElement(element);
    if (!e)
        return kFailure;
    // The flags queried and the clear request are passed straight to the element.
    const bool dirty =
        e->GetIndParamDirty(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter), flags, clear);
    // Taken to be sent: it never leaves while the link is not fully online.
    if (dirty && clear && flags == MAPI_dkxFlags(nullptr))
        changeForConsole(element);
    // The worker takes the console's mark to send the value: an answer a
    // read-back awaits for the address is older than it.
    if (dirty && clear && flags == MAPI_dkxFlags(nullptr) && m_functionLink)
        m_functionLink->readBackAnswers().editorValueLeaves(element, parameter, channel,
                                                            MAPI_isPostAllIndexParam(element) == kOk);
    // Returns kOk when dirty and 1 when clean; kFailure comes only from an invalid address or a
    // missing element.
    return dirty ? kOk : 1;
}

HResult CorvoIMemAPI::MAPI_markIndParamDirty(short element, short parameter, short channel, unsigned int flags)
{
    if (!validAddress(element, parameter, channel))
        return kFailure;
    Locker locker(*this);
    CElement* e = paramElement(element);
    if (!e)
        return kFailure;
    // The element's MemResult is reduced to kOk or kFailure.
    return e->SetIndParamDirty(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter), flags)
                == MemResult::kOk
        ? kOk
        : kFailure;
}

HResult CorvoIMemAPI::MAPI_getElementDirty(short element, unsigned int flags)
{
    // Only the lower bound is checked here; paramElement rejects elements past the count, and
    // those report kFailure just as a clean element does.
    if (element < 1)
        return kFailure;
    Locker locker(*this);
    const CElement* e = paramElement(element);
    return e && e->GetElementDirty(flags) ? kOk : kFailure;
}

// ---------------------------------------------------------------------------
// Effect units and types

int CorvoIMemAPI::MAPI_selectedEffectUnit(long* result) const
{
    // Read without a result and then clamped into 0..kEffectUnits-1, so an out-of-range stored
    // selection still names a real unit.
    const int unit = MAPI_getIndParam(kBackupKeySelect, kKeySelectEff, 0, false, nullptr);
    setResult(result, kOk);
    return std::clamp(unit, 0, kEffectUnits - 1);
}

HResult CorvoIMemAPI::MAPI_setCurrentEffectUnit(int unit, EPostAction post)
{
    // The unit is clamped the same way before it is stored, so e.g. -3 selects unit 0.
    return MAPI_setIndParam(kBackupKeySelect, kKeySelectEff, 0, std::clamp(unit, 0, kEffectUnits - 1),
                            MAPI_dirtyAllFlags(nullptr), post);
}

HResult CorvoIMemAPI::MAPI_recallEffect(int number, int unit)
{
    Locker locker(*this);
    // A negative unit means the selected unit.
    if (unit < 0)
        unit = MAPI_selectedEffectUnit(nullptr);
    unit = std::clamp(unit, 0, kEffectUnits - 1);
    CLibraryBase** libraries = library();
    constexpr int kEffectLibrary = 10;
    CLibraryBase* effects = libraries ? libraries[kEffectLibrary] : nullptr;
    // The effect number must fit the 16-bit index that Recall takes.
    if (!effects || number < 0 || number > 0xFFFF)
        return kFailure;
    if (effects->Recall(0, static_cast<std::uint16_t>(unit), static_cast<std::uint16_t>(number),
                        MAPI_dirtyAllFlags(nullptr), false, false)
        != 0)
        return kFailure;
    // After a successful recall, the unit's effect-type parameter is handed to trigerMemAPITask.
    trigerMemAPITask(kEffect, kEffectType, static_cast<short>(unit));
    return kOk;
}

int CorvoIMemAPI::MAPI_fxTypeName2Index(const char* name, int* type, long* result) const
{
    setResult(result, kOk);
    if (name) {
        // The type table holds 16-character names padded with blanks.
        char field[16];
        // The name is copied into a blank-filled 16-byte field without a terminating zero. "ABC"
        // becomes ABC and thirteen blanks, and a longer name is cut at 16 characters.
        std::memset(field, ' ', sizeof field);
        const std::size_t length = std::min<std::size_t>(std::strlen(name), sizeof field);
        std::memcpy(field, name, length);
        int row = -1;
        int number = 0;
        // The row is returned even when the lookup fails (then -1); type is written only on
        // success.
        if (fx_typeName2Index(field, &row, &number) == FxResult::kSuccess && type)
            *type = number;
        return row;
    }
    // Without a name the lookup runs the other way: it returns the position of *type, or of 0 when
    // type is null, among the selectable effect types.
    const std::span<const int> types = selectableEffectTypes();
    const int wanted = type ? *type : 0;
    const auto it = std::find(types.begin(), types.end(), wanted);
    const int position = static_cast<int>(it - types.begin()); // the list length when absent
    if (type)
        *type = position;
    return position;
}

HResult CorvoIMemAPI::MAPI_effectTypeName(int unit, QString* name) const
{
    if (!name)
        return kOk;
    Locker locker(*this);
    // The buffer is zero-initialised, so whatever fx_getTypeName2 leaves unwritten reads as
    // terminating zeros.
    char text[13] = {};
    if (fx_getTypeName2(elements(), std::clamp(unit, 0, kEffectUnits - 1), text) == FxResult::kSuccess)
        *name = QString::fromLatin1(text);
    else
        name->clear();
    return kOk;
}

HResult CorvoIMemAPI::MAPI_effectTypeName(QString* name, int type) const
{
    if (!name)
        return kOk;
    char text[17] = {};
    if (fx_getTypeName(type, text) == FxResult::kSuccess)
        *name = QString::fromLatin1(text);
    else
        name->clear();
    return kOk;
}

HResult CorvoIMemAPI::MAPI_effectIOtype(QString* text, int type) const
{
    // Unlike the two name getters, a null output here returns kFailure.
    if (!text)
        return kFailure;
    char io[9] = {};
    if (fx_getIOType(type, io) == FxResult::kSuccess)
        *text = QString::fromLatin1(io).simplified();
    else
        text->clear();
    return kOk;
}

// ---------------------------------------------------------------------------
// External A/D units behind a patch

int CorvoIMemAPI::MAPI_getKA316FromPatch(int source, short element, short parameter, short, bool* notFound,
                                         TSingleBaseAddress* out, long* result)
{
    // Finds the external unit and port patched to source and turns them into an address within
    // element, then returns that parameter's value. With no match, the address is all -1 and 0 is
    // returned; result is always kOk.
    setResult(result, kOk);
    std::uint16_t unit = 0;
    std::uint16_t port = 0;
    bool found = false;
    {
        Locker locker(*this);
        if (CElement** e = elements()) {
            KA316Params record{};
            // Only the low 16 bits of source take part in the lookup.
            mem_FindKA316FromInpatch(e, static_cast<std::uint16_t>(source & 0xFFFF), &record, &found);
            unit = record.unit;
            port = record.port;
        }
    }
    if (notFound)
        *notFound = !found;
    TSingleBaseAddress address;
    if (found) {
        // For example, port 5 with parameter 2 gives port 2 and so address parameter 4.
        if (element == kKA316 && parameter >= 1 && parameter <= 4)
            port = static_cast<std::uint16_t>(port / 2); // the ganged gains cover two ports each
        address.element = element;
        address.channel = static_cast<std::int16_t>(unit);
        address.parameter = static_cast<std::int16_t>(parameter + port);
    } else {
        address.element = address.channel = address.parameter = -1;
    }
    if (out)
        *out = address;
    return found ? MAPI_getIndParam(address.element, address.parameter, address.channel, false, nullptr) : 0;
}

int CorvoIMemAPI::MAPI_getKA316FromInpatch(short element, short parameter, short channel, bool* notFound,
                                           TSingleBaseAddress* out, long* result)
{
    // The source is the input patch value of the given channel.
    const int source = MAPI_getIndParam(kPatchInInput, kPatchIn, channel, false, nullptr);
    return MAPI_getKA316FromPatch(source, element, parameter, channel, notFound, out, result);
}

HResult CorvoIMemAPI::MAPI_setKA316FromPatch(int source, short element, short parameter, short channel, int value)
{
    bool notFound = true;
    TSingleBaseAddress address;
    // The lookup fills address and notFound; its value is not needed here.
    MAPI_getKA316FromPatch(source, element, parameter, channel, &notFound, &address, nullptr);
    if (notFound)
        return kFailure;
    // The value found by the lookup is written with all dirty flags and posted to the console.
    return MAPI_setIndParam(address.element, address.parameter, address.channel, value, MAPI_dirtyAllFlags(nullptr),
                            ePostToConsole);
}

HResult CorvoIMemAPI::MAPI_setKA316FromInpatch(short element, short parameter, short channel, int value)
{
    const int source = MAPI_getIndParam(kPatchInInput, kPatchIn, channel, false, nullptr);
    // The same input-patch source as the getter above picks the address to write.
    return MAPI_setKA316FromPatch(source, element, parameter, channel, value);
}
