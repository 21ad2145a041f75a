// The output channels: isolation by category, the cascade link of output
// dynamics and EQ, pairs, DCA and EQ-link values, mix types and sends.
#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/routing/outputisolation.h"
#include "mixcore/memory/routing/patchrouting.h"

using namespace excid;
using outputisolation::IsolateExceptionProcSub;
namespace Category = outputisolation::Category;

namespace {

// Each row maps a written compressor element to the element that holds its link group;
// LinkAndCascadeLinkSub scans exactly three rows.
constexpr LinkElmRow kCompLinkElements[] = {
    {kMixComp, kMixCompLink}, {kMatrixComp, kMatrixCompLink}, {kStereoComp, kStereoCompLink}};
// Each row gives a link-group element, the per-channel cascade-link switch and the element to
// redirect to; matrices have no row here, so they are never a redirect target, and exactly two
// rows are scanned.
constexpr LinkRow kCompLinks[] = {{kMixCompLink, kSetupDIOCascadeParamLinkMix, kMixComp},
                                  {kStereoCompLink, kSetupDIOCascadeParamLinkSt, kStereoComp}};
// The EQ rows have the same shape and count as the compressor rows.
constexpr LinkElmRow kEQLinkElements[] = {
    {kMixEQ, kMixEQLink}, {kMatrixEQ, kMatrixEQLink}, {kStereoEQ, kStereoEQLink}};
constexpr LinkRow kEQLinks[] = {{kMixEQLink, kSetupDIOCascadeParamLinkMix, kMixEQ},
                                {kStereoEQLink, kSetupDIOCascadeParamLinkSt, kStereoEQ}};

constexpr std::int32_t kFaderNominal = 823; // 0 dB on the fader law
// Only bits 0x40 and 0x80 may be set: 0xC0 or 0x80 passes, while 0x41 is refused with kOutOfRange.
constexpr std::uint32_t kOutputDCAGroups = 0xC0;  // outputs join only the last two DCA groups

// The pair element of an output's balance.
std::uint32_t PairOfBalance(std::uint32_t element)
{
    // Any element other than a mix or matrix balance maps to the stereo pair.
    switch (element) {
    case kMixBalance:
        return kMixPair;
    case kMatrixBalance:
        return kMatrixPair;
    default:
        return kStereoPair;
    }
}

// Isolation for a category, then the pair-and-group switch: true when the
// procedure is to answer code now.
bool IsolatedOrSwitchedOff(CElement** elements, const ElemParamRec* rec, std::uint32_t category, std::int32_t* code)
{
    *code = IsolateExceptionProcSub(elements, rec, category);
    // A nonzero code means isolation answered; code 0 with the switch off means accept. Callers
    // return code in both cases.
    return *code != 0 || !exc::PairGroupOn(elements);
}

// Switching a compressor pair off while the output is paired is not possible.
std::int32_t CompPairRule(CElement** elements, const ElemParamRec* rec, std::uint32_t pairElement)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kComp, &code))
        return code;
    // Only switching off (value 0) is checked; it is refused when the output pair element is 1 at
    // the same channel.
    if (rec->value == 0 && exc::Value(elements, pairElement, rec->channel, 0) == 1)
        return MemResult::kNotAvailable;
    return MemResult::kOk;
}

} // namespace

const CascadeLinkTables kCompCascadeTables{kCompLinkElements, kCompLinks};
const CascadeLinkTables kEQCascadeTables{kEQLinkElements, kEQLinks};

// Always answers kOk; its only effect is rewriting rec's element and channel. It does nothing
// while recalling, or unless the cascade is on (exactly 1) with a type of 2 or more.
std::int32_t LinkAndCascadeLinkSub(CElement** elements, ElemParamRec* rec, const CascadeLinkTables& tables)
{
    if (exc::Recalling(elements))
        return MemResult::kOk;
    if (exc::Value(elements, kSetupDIOCascade, 0, kDIOCascadeOn) != 1
        || exc::Value(elements, kSetupDIOCascade, 0, kDIOCascadeType) < 2)
        return MemResult::kOk;
    const LinkElmRow* own = nullptr;
    // The last matching row wins; an element with no row leaves the record untouched.
    for (unsigned i = 0; i < 3; ++i) {
        if (tables.linkElements[i].element == rec->element)
            own = &tables.linkElements[i];
    }
    if (!own)
        return MemResult::kOk;
    const std::int32_t group = exc::Value(elements, own->linkElement, rec->channel, 0);
    // Group 0 means the channel is not in a link group.
    if (group == 0)
        return MemResult::kOk;
    // Only mix and stereo rows are searched. A missing link element gives 0 channels, so its row
    // is skipped. For example, writing kMixComp channel 3 in group 2, where mix channel 5 is also
    // group 2 with cascade link 1, becomes a write to kMixComp channel 5.
    for (unsigned i = 0; i < 2; ++i) {
        const LinkRow& row = tables.links[i];
        const CElement* link = exc::Element(elements, row.linkElement);
        const std::uint32_t channels = link ? link->GetChannels() : 0;
        for (std::uint32_t c = 0; c < channels; ++c) {
            // Only the written element's own channel is skipped, so a matrix write in group 2 can
            // move to a mix or stereo channel that holds the same group number.
            if (row.targetElement == rec->element && c == rec->channel)
                continue;
            if (exc::Value(elements, row.linkElement, c, 0) == group
                && exc::Value(elements, row.cascadeLinkElement, c, 0) == 1) {
                // Only channel and element change; parameter and value stay, and the first match
                // ends the search.
                rec->channel = c;
                rec->element = row.targetElement;
                return MemResult::kOk;
            }
        }
    }
    return MemResult::kOk;
}

std::int32_t BackupFaderExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    // With the switch off, the backup element stays and the isolation check is skipped.
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    switch (rec->element) {
    case kBackupInputFader:
        rec->element = kInputFader;
        break;
    case kBackupMixFader:
        rec->element = kMixFader;
        break;
    case kBackupMatrixFader:
        rec->element = kMatrixFader;
        break;
    case kBackupStereoFader:
        rec->element = kStereoFader;
        break;
    case kBackupDCAFader:
        rec->element = kDCAFader;
        break;
    default:
        break;
    }
    // The isolation check sees the main fader element set above; any other element reaches it
    // unchanged.
    return IsolateFaderExceptionProc(elements, rec, dirty);
}

std::int32_t BalanceExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kWhole, &code))
        return code;
    // Balance 0 is always allowed here; any other balance is refused while the output's pair
    // element reads 0.
    if (rec->value != 0 && exc::Value(elements, PairOfBalance(rec->element), rec->channel, 0) == 0)
        return MemResult::kOutOfRange;
    return MemResult::kOk;
}

std::int32_t IsolateCompExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kComp, &code))
        return code;
    // The answer is ignored; the threshold rounding below then sees the possibly redirected
    // record.
    LinkAndCascadeLinkSub(elements, rec, kCompCascadeTables);
    if (rec->parameter == kCompThreshold)
        return Mul10ExceptionProc(elements, rec, dirty);
    return MemResult::kOk;
}

std::int32_t IsolateDelayExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kDelay);
}

std::int32_t IsolateEQExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Unlike the gain procedure, this does not consult the pair-and-group switch, so the redirect
    // runs even when the switch is off.
    if (const std::int32_t code = IsolateExceptionProcSub(elements, rec, Category::kEQ))
        return code;
    LinkAndCascadeLinkSub(elements, rec, kEQCascadeTables);
    return MemResult::kOk;
}

std::int32_t IsolateEQGainExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kEQ, &code))
        return code;
    // The gain step rule runs on the record after any cascade redirect.
    LinkAndCascadeLinkSub(elements, rec, kEQCascadeTables);
    return GainExceptionProc(elements, rec, dirty);
}

std::int32_t IsolateFaderExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kFader);
}

std::int32_t IsolateInsertExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kInsert);
}

std::int32_t IsolateOutputExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kWhole);
}

std::int32_t IsolateToMatrixExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kToMatrix);
}

std::int32_t IsolateToMixExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kToMix);
}

std::int32_t OutCompLinkExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kComp);
}

// Fade time shares the fader isolation category.
std::int32_t OutFadeTimeExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return IsolateExceptionProcSub(elements, rec, Category::kFader);
}

std::int32_t OutPairExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Pairing is isolated as part of the whole output.
    return IsolateExceptionProcSub(elements, rec, Category::kWhole);
}

std::int32_t MatrixCompPairExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return CompPairRule(elements, rec, kMatrixPair);
}

std::int32_t MixCompPairExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return CompPairRule(elements, rec, kMixPair);
}

std::int32_t StereoCompPairExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return CompPairRule(elements, rec, kStereoPair);
}

std::int32_t StereoMonoExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kWhole, &code))
        return code;
    // Channels 0 and 1 are refused; channel 2 and up are accepted.
    return rec->channel < 2 ? MemResult::kNotAvailable : MemResult::kOk;
}

std::int32_t OutDCAExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kWhole, &code))
        return code;
    // The unsigned cast gives negative values high bits, so they are refused as well.
    return (static_cast<std::uint32_t>(rec->value) & ~kOutputDCAGroups) != 0 ? MemResult::kOutOfRange
                                                                             : MemResult::kOk;
}

// EQ link groups: matrices use groups 7 and 8, mixes and stereo outputs 1 to 6.
std::int32_t OutEQExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    std::int32_t code = 0;
    if (IsolatedOrSwitchedOff(elements, rec, Category::kEQ, &code))
        return code;
    // Matrices refuse 1 to 6; 0 and anything above 6 pass here.
    if (rec->element == kMatrixEQLink)
        return (rec->value >= 1 && rec->value <= 6) ? MemResult::kOutOfRange : MemResult::kOk;
    // Mixes and stereo outputs refuse anything above 6; values below 1 are not checked here.
    return rec->value > 6 ? MemResult::kOutOfRange : MemResult::kOk;
}

// A mix type cannot change inside the block of surround buses.
std::int32_t MixTypeExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    // Isolation and the mixer setup rule apply even when the pair-and-group switch is off.
    if (const std::int32_t code = IsolateExceptionProcSub(elements, rec, Category::kWhole))
        return code;
    if (const std::int32_t code = MixerSetupExceptionProc(elements, rec, dirty))
        return code;
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    std::uint32_t buses = 0;
    // Surround modes 1, 2 and 3 give blocks of 4, 6 and 7 buses; any other mode accepts.
    switch (exc::Value(elements, kSceneSurroundMode, 0, 0)) {
    case 1:
        buses = 4;
        break;
    case 2:
        buses = 6;
        break;
    case 3:
        buses = 7;
        break;
    default:
        return MemResult::kOk;
    }
    // For example, in mode 2 with the bus group set, mix channels 8 to 13 are refused.
    const std::uint32_t first = exc::Value(elements, kSetupSurrBusGroup, 0, 0) != 0 ? 8 : 0;
    if (rec->channel >= first && rec->channel < first + buses)
        return MemResult::kNotAvailable;
    return MemResult::kOk;
}

// A send pan to a pair of mixes follows the channel pan when the input asks
// for it: the write then goes to the channel pan.
std::int32_t MixPanExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (const std::int32_t code = IsolateToMixExceptionProc(elements, rec, dirty))
        return code;
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const std::uint32_t input = rec->channel;
    // input ^ 1 is the other channel of the input's pair (4 and 5, for example); following needs
    // pan mode 3 and the partner's follow switch at 1.
    const bool panModeFollow = exc::Value(elements, kInputPan, input, kPanMode) == 3
                               && exc::Value(elements, kInputToMix, input ^ 1u, kFollowPan) == 1;
    // The mix type is read at twice the parameter number.
    const bool fixedMix = exc::Value(elements, kMixType, rec->parameter * 2, 0) == 1;
    bool redirect = false;
    if (fixedMix)
        redirect = exc::Value(elements, kInputToMix, input, kFixedMixPan) == 1 || panModeFollow;
    else
        redirect = exc::Value(elements, kInputToMix, input, kFollowPan) == 1 || panModeFollow;
    // Returning 0 lets the write go on to the channel pan with the same channel and value.
    if (redirect) {
        rec->element = kInputPan;
        rec->parameter = kChannelPan;
        return MemResult::kOk;
    }
    // A fixed mix without a redirect is refused, while a variable mix keeps its own send pan.
    return fixedMix ? MemResult::kNotAvailable : MemResult::kOk;
}

// Sends to a fixed mix are on at the nominal level and post.
std::int32_t MixSendExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (const std::int32_t code = IsolateToMixExceptionProc(elements, rec, dirty))
        return code;
    if (!exc::PairGroupOn(elements) || rec->parameter < kFirstMixSend)
        return MemResult::kOk;
    // Sends come in triples from kFirstMixSend. Parameter 10 gives (10-3)/3 = mix 2 with remainder
    // 1, which must be 0; parameter 11, remainder 2, must equal kFaderNominal; remainder 0 passes
    // here.
    const std::uint32_t mix = (rec->parameter - kFirstMixSend) / 3;
    if (exc::Value(elements, kMixType, mix, 0) != 1)
        return MemResult::kOk;
    switch ((rec->parameter - kFirstMixSend) % 3) {
    case 1:
        return rec->value == 0 ? MemResult::kOk : MemResult::kOutOfRange;
    case 2:
        return rec->value == kFaderNominal ? MemResult::kOk : MemResult::kOutOfRange;
    default:
        return MemResult::kOk;
    }
}

// An output's insert return: the isolation of the insert, the GEQ it may
// return from, and the output patch's lock.
std::int32_t OutInsertInputExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    // The first nonzero answer wins: insert isolation, then the GEQ insert rule, then the output
    // patch rule.
    if (const std::int32_t code = outputisolation::OutInsertIsolateSub(elements, rec))
        return code;
    if (const std::int32_t code = patchrouting::GEQInsertExceptionProcSub(elements, rec, dirty))
        return code;
    return OutPatchExceptionProc(elements, rec, dirty);
}
