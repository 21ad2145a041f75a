/*
 * Collects byte-level helpers of the memory (16- and 32-bit fills, byte swaps and checksums
 * through valuecodec, a chunked exchange), a replaceable popup-cancel hook, and the console's
 * channel vocabulary: module splitting, fixed 4-character channel names, packed labels for
 * channels and patch sources, and the naming-mode display name. The heard-on test and the
 * patch-assignment count read element values through the local read helper, and only after
 * fullElementArray confirms the array is a mixer's own with every element they index. Error codes
 * map to fixed texts, copied whole or truncated.
 */
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/names/labelpack.h"

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/collections/factoryimages.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/valuecodec.h"

#include <mixcore/memory/data/elementids.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

LcdPopupCancelProc gPopupHook = nullptr;

} // namespace

// Writes size / 2 values through valuecodec at index i; an odd last byte is not touched, so size 7
// fills bytes 0 to 5.
void mem_Fill16(void* block, unsigned long size, unsigned short value)
{
    auto* p = static_cast<std::uint8_t*>(block);
    for (unsigned long i = 0; i < size / 2; ++i)
        valuecodec::write(p, 0x02, static_cast<std::uint32_t>(i), value);
}

// Same for 32-bit values: size 10 fills bytes 0 to 7 and leaves the last two.
void mem_Fill32(void* block, unsigned long size, unsigned long value)
{
    auto* p = static_cast<std::uint8_t*>(block);
    for (unsigned long i = 0; i < size / 4; ++i)
        valuecodec::write(p, 0x04, static_cast<std::uint32_t>(i), static_cast<std::int32_t>(value));
}

void mem_Exchange(void* a, void* b, unsigned long size)
{
    auto* x = static_cast<std::uint8_t*>(a);
    auto* y = static_cast<std::uint8_t*>(b);
    // Swapping goes through a 64-byte stack buffer, so 150 bytes take three passes of 64, 64 and
    // 22.
    std::uint8_t chunk[64];
    while (size > 0) {
        const unsigned long n = size < sizeof chunk ? size : sizeof chunk;
        std::memcpy(chunk, x, n);
        std::memcpy(x, y, n);
        std::memcpy(y, chunk, n);
        x += n;
        y += n;
        size -= n;
    }
}

short mem_EndianSwap16(unsigned short value)
{
    // 0x1234 becomes 0x3412; the result is signed, so 0x0080 comes back as 0x8000, that is -32768.
    return static_cast<short>(static_cast<unsigned short>((value >> 8) | (value << 8)));
}

unsigned long mem_EndianSwap32(unsigned long value)
{
    // Only the low 32 bits count: 0x11223344 becomes 0x44332211.
    const auto v = static_cast<std::uint32_t>(value);
    return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

std::uint16_t mem_CalcCheckSum(const void* image, unsigned long size)
{
    const auto* p = static_cast<const std::uint8_t*>(image);
    const unsigned long n = size / 2;
    std::uint16_t sum = 0;
    // The last whole 16-bit value is left out of the sum (i + 1 < n): size 8 sums values 0 to 2.
    // The sum wraps at 16 bits and is inverted, so an image of fewer than two values gives 0xFFFF.
    for (unsigned long i = 0; i + 1 < n; ++i)
        sum = static_cast<std::uint16_t>(sum + valuecodec::read(p, 0x02, static_cast<std::uint32_t>(i)));
    return static_cast<std::uint16_t>(~sum);
}

std::uint32_t mem_CalcCheckSumLong(const void* image, unsigned long size)
{
    const auto* p = static_cast<const std::uint8_t*>(image);
    const unsigned long n = size / 4;
    std::uint32_t sum = 0;
    // Same rule for 32-bit words: the last word is not summed, and fewer than two words give
    // 0xFFFFFFFF.
    for (unsigned long i = 0; i + 1 < n; ++i)
        sum += static_cast<std::uint32_t>(valuecodec::read(p, 0x04, static_cast<std::uint32_t>(i)));
    return ~sum;
}

void mem_SetLcdPopupCancelProc(LcdPopupCancelProc hook)
{
    // Null unhooks; mem_LcdPopupCancel then does nothing.
    gPopupHook = hook;
}

void mem_LcdPopupCancel()
{
    if (gPopupHook)
        gPopupHook();
}

std::int32_t mem_GetModuleCh(unsigned short channel, unsigned short* module, unsigned short* channelInModule)
{
    // Channels 0-63, 64-87, 88-95 and 96-99 are modules 0 to 3; channel 90 gives module 2, channel
    // 2. Out-of-range input leaves both outputs unwritten.
    if (channel > 99)
        return MemResult::kOutOfRange;
    static constexpr unsigned short kFirst[] = {0, 64, 88, 96};
    unsigned short m = channel < 64 ? 0 : channel < 88 ? 1 : channel < 96 ? 2 : 3;
    *module = m;
    *channelInModule = static_cast<unsigned short>(channel - kFirst[m]);
    return MemResult::kOk;
}

std::int32_t mem_GetChannelName(unsigned short channel, signed char* name, bool upper, bool terminate)
{
    // Out of range still writes an empty name, so name must be writable even then; otherwise four
    // characters are written and, with terminate, a fifth byte 0.
    if (channel > 110) {
        name[0] = 0;
        return MemResult::kOutOfRange;
    }
    char text[5] = {' ', ' ', ' ', ' ', 0};
    if (channel < 64) {
        // The input's name in the input patch factory image (unpacked on
        // first use), else its label.
        constexpr unsigned kInPatchDefault = 2;
        constexpr std::uint32_t kNamesAt = 280;
        const TableGlobal& tables = builtinTableGlobal();
        const std::uint8_t* image = nullptr;
        // The image is used only when the table set has it, the factory images unpack, and it is
        // long enough for 64 four-byte names from offset 280; channel 3 reads offset 292.
        if (tables.defaultTable && tables.defaultTable[kInPatchDefault] && mem_UnpackFactoryImages()
            && gDefaultDataSize[kInPatchDefault] >= kNamesAt + 4 * 64)
            image = static_cast<const std::uint8_t*>(tables.defaultTable[kInPatchDefault]);
        if (image) {
            std::memcpy(text, image + kNamesAt + 4 * channel, 4);
        } else {
            const std::uint32_t label = mem_InputChannelLabel(channel);
            // The label's high byte is the first character.
            for (int i = 0; i < 4; ++i)
                text[i] = static_cast<char>(label >> (24 - 8 * i));
        }
    } else if (channel < 88) {
        // The width-2 field pads one digit with a space: channel 64 gives "MX 1", channel 87
        // "MX24"; the limit of 5 keeps four characters and the terminator.
        std::snprintf(text, sizeof text, "MX%2u", channel - 63u);
    } else if (channel < 96) {
        std::snprintf(text, sizeof text, "MT%2u", channel - 87u);
    } else if (channel < 100) {
        static constexpr const char* kStereo[] = {"STAL", "STAR", "STBL", "STBR"};
        std::memcpy(text, kStereo[channel - 96], 4);
    } else if (channel == 100) {
        std::memcpy(text, "TB  ", 4);
    } else if (channel < 103) {
        std::memcpy(text, channel == 101 ? "OSCL" : "OSCR", 4);
    } else {
        // Channels 103 to 110 give DCA1 to DCA8.
        std::snprintf(text, sizeof text, "DCA%u", channel - 102u);
    }
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only ASCII bytes are case-folded; bytes from 0x80 up are copied as they are.
        if (c < 0x80)
            text[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
        name[i] = static_cast<signed char>(text[i]);
    }
    if (terminate)
        name[4] = 0;
    return MemResult::kOk;
}

namespace {

using labelpack::digit;
using labelpack::geqLabel;
using labelpack::pairLabel;
using labelpack::twoPlace;

constexpr std::uint32_t kBlankName = 0x20202020;

// Element numbers of the console memory, and the parameters used below.
using namespace ElementId;
constexpr std::uint32_t kNamingModeChannel = 4; // of kSetupPreferenceByte
// kSetupCue: kSoloOn 1, kCueActive 4; kBackupSolo: kSoloLocal 0, kSoloGlobal 1;
// kDCAAssignNum: kDCAAssignIn 0, kDCAAssignOut 1.
constexpr std::uint32_t kElementCountNeeded = kBackupSolo + 1;

// True when the array is a memory's element array that holds every element
// read here (a small table set may stop earlier).
bool fullElementArray(CElement* const* elements)
{
    // The array must be the mixer's own and long enough, since the helpers below index it by fixed
    // element numbers.
    if (!elements || !elements[0] || !elements[0]->GetMixer())
        return false;
    const CMixerMemory* mixer = elements[0]->GetMixer();
    return mixer->GetElements() == elements && mixer->GetElementCount() >= kElementCountNeeded;
}

// A value read on the automatic image; 0 where the element does not exist.
std::int32_t read(CElement* const* elements, std::uint32_t element, std::uint32_t channel, std::uint32_t parameter)
{
    const CElement* e = elements[element];
    // Uses kPreviewStateAuto, so the preview image is read when the element is in preview state.
    return e ? e->GetIndParam(channel, parameter, false, kPreviewStateAuto) : 0;
}

// The output-patch sources that use a port of the output-source list; the
// effect and GEQ sources are renumbered by the patch procedures' converters.
struct OutCountRow {
    std::uint32_t element;
    std::uint32_t (*convert)(std::uint32_t);
};
// A null converter compares the stored value with the port as it is; the others renumber it first.
constexpr OutCountRow kOutCountRows[] = {
    {128, nullptr},              // kPatchInSlotOutSrc
    {129, ConvertTBL16ToTBL17},  // kPatchInEffectSrc
    {130, ConvertTBL18ToTBL17},  // kPatchInGEQSrc
    {131, nullptr},              // kPatchInD2trSrc
    {127, nullptr},              // kPatchInOMNIOutSrc
    {135, nullptr},              // kPatchOutOMNIOutSrc
    {136, nullptr},              // kPatchOutSlotOutSrc
    {137, ConvertTBL16ToTBL17},  // kPatchOutEffectSrc
    {138, ConvertTBL18ToTBL17},  // kPatchOutGEQSrc
    {139, nullptr},              // kPatchOutD2trSrc
};

// The input-side patch points: input patch, insert inputs of the inputs,
// the outputs and the monitor.
constexpr std::uint32_t kInCountElements[] = {125, 126, 133, 134};

// One row per channel kind of the heard-on test.
struct OnRow {
    std::uint32_t on;
    std::uint32_t muteSafe;
    std::uint32_t muteGroup;
    std::uint32_t soloSafe;
    std::uint32_t cue;
    std::uint32_t dcaAssign;
};
constexpr OnRow kOnRows[] = {
    {37, 225, 51, 202, 207, 52},    // kInputOn
    {60, 226, 74, 203, 208, 75},    // kMixOn
    {79, 227, 88, 204, 209, 89},    // kMatrixOn
    {93, 228, 107, 205, 210, 108},  // kStereoOn
};

// The DCA rule of the heard-on test: a channel under a cued DCA is heard;
// otherwise the cued DCAs' assignments and the solo state decide by side.
bool dcaRuleHeard(CElement* const* elements, const OnRow& row, std::uint32_t channel, bool input)
{
    const auto assigned = static_cast<std::uint32_t>(read(elements, row.dcaAssign, channel, 0));
    // Bit d of the channel's DCA assignment names DCA d: assignment 0b100 with DCA 2 cued makes
    // the channel heard.
    for (std::uint32_t d = 0; d < 8; ++d)
        if ((assigned >> d & 1) && read(elements, kSetupCueDCA, d, 0) != 0)
            return true;
    bool inputFlag = false;
    bool outputFlag = false;
    // The side flags accumulate over all cued DCAs; a cued DCA that names neither side counts as
    // input only when no earlier one has set a side. With no DCA cued both stay false.
    for (std::uint32_t d = 0; d < 8; ++d) {
        if (read(elements, kSetupCueDCA, d, 0) == 0)
            continue;
        if (read(elements, kDCAAssignNum, d, 0) != 0)
            inputFlag = true;
        if (read(elements, kDCAAssignNum, d, 1) != 0)
            outputFlag = true;
        if (!inputFlag && !outputFlag)
            inputFlag = true;
    }
    // No DCA cued: a non-zero parameter 0 of the solo backup makes every channel heard.
    if (!inputFlag && !outputFlag && read(elements, kBackupSolo, 0, 0) != 0)
        return true;
    // Parameter 1 of the solo backup picks the heard side: 1 outputs only, 2 inputs only, 3 none;
    // any other value lets the flags decide: no input-side cue means inputs are heard, both sides
    // mean nothing is, the input side alone means outputs are.
    switch (read(elements, kBackupSolo, 0, 1)) {
    case 1: return !input;
    case 2: return input;
    case 3: return false;
    default:
        if (!inputFlag)
            return input;
        if (outputFlag)
            return false;
        return !input;
    }
}

} // namespace

std::uint32_t mem_InputChannelLabel(unsigned channel)
{
    // Channel 0 is passed to twoPlace as number 1; inputs 48 to 63 give pair indexes 0 to 7;
    // anything above 63 answers 0, no label.
    if (channel < 48)
        return twoPlace('C', 'H', channel + 1);
    if (channel < 56)
        return pairLabel('S', 'T', channel - 48);
    if (channel < 64)
        return pairLabel('F', 'X', channel - 56);
    return 0;
}

std::uint32_t mem_OutputChannelLabel(unsigned output)
{
    static constexpr std::uint32_t kStereo[] = {mem_PackName('S', 'T', 'A', 'L'), mem_PackName('S', 'T', 'A', 'R'),
                                                mem_PackName('S', 'T', 'B', 'L'), mem_PackName('S', 'T', 'B', 'R')};
    if (output < 24)
        return twoPlace('M', 'X', output + 1);
    // Outputs 24 to 31 are numbered 1 to 8 (24 - 23 = 1); 36 and above answer 0.
    if (output < 32)
        return twoPlace('M', 'T', output - 23);
    if (output < 36)
        return kStereo[output - 32];
    return 0;
}

std::uint32_t mem_InputPatchSourceLabel(unsigned source)
{
    if (source == 0)
        return mem_PackName('N', 'O', 'N', 'E');
    if (source <= 48)
        return twoPlace('A', 'D', source);
    if (source <= 56)
        return pairLabel('A', 'D', source - 49);
    if (source <= 120) {
        // Source 75: i = 18, so slot 2, output 3.
        const unsigned i = source - 57; // sixteen outputs to a slot
        return twoPlace('S', digit(i / 16 + 1), i % 16 + 1);
    }
    if (source <= 136)
        return pairLabel('F', 'X', source - 121);
    if (source <= 148)
        return geqLabel(source - 136); // GEQ1 to GEQC
    if (source <= 154)
        return pairLabel('2', 'D', source - 149);
    if (source <= 158)
        return pairLabel('2', 'A', source - 155);
    if (source <= 166)
        return geqLabel(source - 146); // GEQD to GEQK
    return 0;
}

std::int32_t mem_GetChannelDisplayName(CElement** elements, unsigned short channel, std::uint32_t* name,
                                       ElemParamRec* source)
{
    // The outputs are blanked first, so every failure leaves a blank name and a zeroed source.
    if (name)
        *name = kBlankName;
    if (source)
        *source = ElemParamRec{0, 0, 0, 0};
    if (channel > 107 || !name || !fullElementArray(elements))
        return MemResult::kOutOfRange;

    auto defaultName = [channel]() -> std::uint32_t {
        if (channel < 64)
            return mem_InputChannelLabel(channel);
        if (channel < 100)
            return mem_OutputChannelLabel(channel - 64u);
        // Channels 100 to 107 are DCA 1 to 8 (channel - 99).
        return mem_PackName('D', 'C', 'A', digit(channel - 99u));
    };

    // The naming mode is channel 4 of the preference-byte element; a mode other than 0, 1 or 2
    // leaves the blank name and still answers kOk.
    switch (read(elements, kSetupPreferenceByte, kNamingModeChannel, 0)) {
    case 0:
        *name = defaultName();
        break;
    case 1:
        if (channel < 64) {
            if (source)
                *source = ElemParamRec{kPatchInInput, channel, 0, 0};
            const auto patched = static_cast<std::uint32_t>(read(elements, kPatchInInput, channel, 0));
            const std::uint32_t label = mem_InputPatchSourceLabel(patched);
            // A source with no label (above 166) keeps the blank name.
            if (label != 0)
                *name = label;
        } else {
            *name = defaultName();
        }
        break;
    case 2: {
        ElemParamRec rec{};
        if (channel < 64)
            rec = {kNameInputChannel, channel, 0, 0};
        else if (channel < 88)
            rec = {kNameMixModule, channel - 64u, 0, 0};
        else if (channel < 96)
            rec = {kNameMatrixModule, channel - 88u, 0, 0};
        else if (channel < 100)
            rec = {kNameStereoOutModule, channel - 96u, 0, 0};
        else
            rec = {kDCAName, channel - 100u, 0, 0};
        if (source)
            *source = rec;
        *name = static_cast<std::uint32_t>(read(elements, rec.element, rec.channel, 0));
        break;
    }
    default:
        break;
    }
    return MemResult::kOk;
}

std::int32_t mem_GetPatchAssignNum(CElement** elements, bool output, unsigned long port)
{
    // Port 0 is never counted, and a missing or short element array counts nothing.
    if (port == 0 || !fullElementArray(elements))
        return 0;
    std::int32_t count = 0;
    if (!output) {
        for (std::uint32_t element : kInCountElements) {
            const CElement* e = elements[element];
            for (std::uint32_t c = 0; e && c < e->GetChannels(); ++c)
                count += static_cast<std::uint32_t>(read(elements, element, c, 0)) == port;
        }
        return count;
    }
    for (const OutCountRow& row : kOutCountRows) {
        const CElement* e = elements[row.element];
        if (!e)
            continue;
        for (std::uint32_t c = 0; c < e->GetChannels(); ++c) {
            // Output side: every parameter of every channel is compared, each converted first
            // where the row has a converter.
            for (std::uint32_t p = 0; p < e->GetNumParams(); ++p) {
                auto value = static_cast<std::uint32_t>(read(elements, row.element, c, p));
                if (row.convert)
                    value = row.convert(value);
                count += value == port;
            }
        }
    }
    return count;
}

bool mem_GetActiveOn(CElement** elements, unsigned long onElement, unsigned long channel)
{
    if (!fullElementArray(elements))
        return false;
    const OnRow* row = nullptr;
    for (const OnRow& r : kOnRows)
        if (r.on == onElement)
            row = &r;
    // An element number not in kOnRows answers false, as does a channel past the on element's
    // channels.
    if (!row || !elements[row->on] || channel >= elements[row->on]->GetChannels())
        return false;
    const auto ch = static_cast<std::uint32_t>(channel);
    const bool input = row->on == kInputOn;

    if (read(elements, row->on, ch, 0) == 0) // kChannelOn
        return false;
    // Mute groups count only when the channel is not mute-safe; bit g names group g, and a master
    // value of exactly 1 mutes.
    if (read(elements, row->muteSafe, ch, 0) == 0) {
        const auto groups = static_cast<std::uint32_t>(read(elements, row->muteGroup, ch, 0));
        for (std::uint32_t g = 0; g < 8; ++g)
            if ((groups >> g & 1) && read(elements, kSceneMuteMaster, g, 0) == 1)
                return false;
    }
    if (read(elements, kSetupCue, 0, 1) == 0) // kSoloOn
        return true;

    const bool soloSafe = read(elements, row->soloSafe, ch, 0) != 0;
    if (read(elements, kBackupSolo, 0, 1) != 0) { // kSoloGlobal
        if (soloSafe)
            return true;
        // With global solo, a cue on any of channels 8 to 11 of the DCA cue element hands the
        // decision to the DCA rule; otherwise the tests below apply.
        for (std::uint32_t cascade = 8; cascade < 12; ++cascade)
            if (read(elements, kSetupCueDCA, cascade, 0) != 0)
                return dcaRuleHeard(elements, *row, ch, input);
    }
    if (soloSafe)
        return true;
    // Cue mode 2 hears every output and only cued inputs; mode 4 every input and only cued
    // outputs; mode 3 uses the DCA rule; any other mode hears the channel.
    switch (read(elements, kSetupCue, 0, 4)) { // kCueActive
    case 3:
        return dcaRuleHeard(elements, *row, ch, input);
    case 2:
        return !input || read(elements, row->cue, ch, 0) != 0;
    case 4:
        return input || read(elements, row->cue, ch, 0) != 0;
    default:
        return true;
    }
}

const char* mem_ErrorText(int code)
{
    // Only codes -1 to -12 have texts; 0, the codes from -13 down and any other value give an
    // empty string.
    switch (code) {
    case -1: return "MEM:Out Of Range";
    case -2: return "MEM:Invalid Check Sum";
    case -3: return "MEM:Not Available";
    case -4: return "MEM:Same Param";
    case -5: return "MEM:Read Only";
    case -6: return "MEM:Wrong Data Size";
    case -7: return "MEM:Different Kind";
    case -8: return "MEM:Canceled";
    case -9: return "MEM:Wrong Version";
    case -10: return "MEM:Edit Flag Is Set";
    case -11: return "MEM:Protected";
    case -12: return "EFF:Not Available";
    default: return "";
    }
}

signed char* mem_GetErrorString(short code, signed char* buffer)
{
    const char* text = mem_ErrorText(code);
    // Copies the whole text with its terminator, so the buffer needs 22 bytes for the longest
    // text.
    std::memcpy(buffer, text, std::strlen(text) + 1);
    return buffer;
}

std::int32_t mem_GetErrorString(short code, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return MemResult::kBufferTooSmall;
    const char* text = mem_ErrorText(code);
    const std::size_t length = std::strlen(text);
    // Truncates to size - 1 characters: "MEM:Canceled" into 8 bytes gives "MEM:Can" and
    // kBufferTooSmall.
    const std::size_t n = length < size ? length : size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return n == length ? MemResult::kOk : MemResult::kBufferTooSmall;
}

std::int32_t mem_GetSendDestNumber(unsigned long, unsigned long)
{
    return 0;
}

std::int32_t mem_IsSendOnParam(unsigned long, unsigned long)
{
    return 0;
}

std::int32_t mem_CopySelectiveToSafe(CElement** elements, std::uint32_t elementCount)
{
    constexpr std::uint32_t kSceneRecallSafeMaster = 5;
    constexpr std::uint32_t kRecallSafeMode = 1;
    constexpr std::uint32_t kSceneFirst = 6;    // kSceneRecallSafeIn
    constexpr std::uint32_t kSetupFirst = 251;  // kSetupRecallSafeIn
    constexpr std::uint32_t kCount = 9;
    // Needs elements up to 259 (251 + 9 - 1); a shorter array copies nothing and answers 0.
    if (!elements || elementCount <= kSetupFirst + kCount - 1)
        return 0;
    // A non-zero mode on the recall-safe master skips the copy and answers 0.
    if (elements[kSceneRecallSafeMaster]->GetIndParam(0, kRecallSafeMode, false, kPreviewStateAuto) != 0)
        return 0;
    for (std::uint32_t k = 0; k < kCount; ++k) {
        CElement* scene = elements[kSceneFirst + k];
        CElement* setup = elements[kSetupFirst + k];
        // The scene element's counts drive the loops, so each setup element is expected to have at
        // least as many channels and parameters; every value is written with all dirty sets.
        for (std::uint32_t c = 0; c < scene->GetChannels(); ++c)
            for (std::uint32_t p = 0; p < scene->GetNumParams(); ++p)
                setup->SetIndParamAndDirty(c, p, scene->GetIndParam(c, p, false, kPreviewStateAuto), DirtyFlag::kAll,
                                           kPreviewStateAuto);
    }
    return 1;
}
