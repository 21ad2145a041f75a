#include "mixcore/memory/memutil.h"

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memtypes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

LcdPopupCancelProc gPopupHook = nullptr;

std::uint32_t readBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

void mem_Fill16(void* block, unsigned long size, unsigned short value)
{
    auto* p = static_cast<std::uint8_t*>(block);
    for (unsigned long i = 0; i < size / 2; ++i) {
        p[2 * i] = static_cast<std::uint8_t>(value >> 8);
        p[2 * i + 1] = static_cast<std::uint8_t>(value);
    }
}

void mem_Fill32(void* block, unsigned long size, unsigned long value)
{
    auto* p = static_cast<std::uint8_t*>(block);
    for (unsigned long i = 0; i < size / 4; ++i) {
        p[4 * i] = static_cast<std::uint8_t>(value >> 24);
        p[4 * i + 1] = static_cast<std::uint8_t>(value >> 16);
        p[4 * i + 2] = static_cast<std::uint8_t>(value >> 8);
        p[4 * i + 3] = static_cast<std::uint8_t>(value);
    }
}

void mem_Exchange(void* a, void* b, unsigned long size)
{
    auto* x = static_cast<std::uint8_t*>(a);
    auto* y = static_cast<std::uint8_t*>(b);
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
    return static_cast<short>(static_cast<unsigned short>((value >> 8) | (value << 8)));
}

unsigned long mem_EndianSwap32(unsigned long value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

std::uint16_t mem_CalcCheckSum(const void* image, unsigned long size)
{
    const auto* p = static_cast<const std::uint8_t*>(image);
    const unsigned long n = size / 2;
    std::uint16_t sum = 0;
    for (unsigned long i = 0; i + 1 < n; ++i)
        sum = static_cast<std::uint16_t>(sum + ((p[2 * i] << 8) | p[2 * i + 1]));
    return static_cast<std::uint16_t>(~sum);
}

std::uint32_t mem_CalcCheckSumLong(const void* image, unsigned long size)
{
    const auto* p = static_cast<const std::uint8_t*>(image);
    const unsigned long n = size / 4;
    std::uint32_t sum = 0;
    for (unsigned long i = 0; i + 1 < n; ++i)
        sum += readBE32(p + 4 * i);
    return ~sum;
}

void mem_SetLcdPopupCancelProc(LcdPopupCancelProc hook)
{
    gPopupHook = hook;
}

void mem_LcdPopupCancel()
{
    if (gPopupHook)
        gPopupHook();
}

std::int32_t mem_GetModuleCh(unsigned short channel, unsigned short* module, unsigned short* channelInModule)
{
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
    if (channel > 110) {
        name[0] = 0;
        return MemResult::kOutOfRange;
    }
    char text[5] = {' ', ' ', ' ', ' ', 0};
    if (channel < 64) {
        // The input's name in the input patch factory image, else its label.
        const TableGlobal& tables = builtinTableGlobal();
        const auto* image = tables.defaultTable ? static_cast<const std::uint8_t*>(tables.defaultTable[2]) : nullptr;
        if (image) {
            std::memcpy(text, image + 280 + 4 * channel, 4);
        } else if (channel < 48) {
            std::snprintf(text, sizeof text, "CH%2u", channel + 1u);
        } else {
            const unsigned pair = (channel - 48u) / 2;
            std::snprintf(text, sizeof text, "%s%u%c", pair < 4 ? "ST" : "FX", pair % 4 + 1, channel % 2 ? 'R' : 'L');
        }
    } else if (channel < 88) {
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
        std::snprintf(text, sizeof text, "DCA%u", channel - 102u);
    }
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            text[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
        name[i] = static_cast<signed char>(text[i]);
    }
    if (terminate)
        name[4] = 0;
    return MemResult::kOk;
}

const char* mem_ErrorText(int code)
{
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
    std::memcpy(buffer, text, std::strlen(text) + 1);
    return buffer;
}

std::int32_t mem_GetErrorString(short code, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return MemResult::kBufferTooSmall;
    const char* text = mem_ErrorText(code);
    const std::size_t length = std::strlen(text);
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
    if (!elements || elementCount <= kSetupFirst + kCount - 1)
        return 0;
    if (elements[kSceneRecallSafeMaster]->GetIndParam(0, kRecallSafeMode, false, kPreviewStateAuto) != 0)
        return 0;
    for (std::uint32_t k = 0; k < kCount; ++k) {
        CElement* scene = elements[kSceneFirst + k];
        CElement* setup = elements[kSetupFirst + k];
        for (std::uint32_t c = 0; c < scene->GetChannels(); ++c)
            for (std::uint32_t p = 0; p < scene->GetNumParams(); ++p)
                setup->SetIndParamAndDirty(c, p, scene->GetIndParam(c, p, false, kPreviewStateAuto), DirtyFlag::kAll,
                                           kPreviewStateAuto);
    }
    return 1;
}
