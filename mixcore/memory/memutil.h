#pragma once
// Free helpers of the mixer memory: fills, swaps, image checksums, the panel
// popup hook, channel numbering and names, the texts of the result codes,
// the patch-point count of a port and the heard-on test of a channel.

#include "mixcore/memory/memtypes.h"

#include <cstddef>
#include <cstdint>

class CElement;

// Big-endian fills of 16-bit and 32-bit words (size in bytes).
void mem_Fill16(void* block, unsigned long size, unsigned short value);
void mem_Fill32(void* block, unsigned long size, unsigned long value);
// Swaps two non-overlapping byte ranges.
void mem_Exchange(void* a, void* b, unsigned long size);
short mem_EndianSwap16(unsigned short value);
unsigned long mem_EndianSwap32(unsigned long value);

// Complement of the wrap-around sum of every big-endian word but the last.
std::uint16_t mem_CalcCheckSum(const void* image, unsigned long size);
std::uint32_t mem_CalcCheckSumLong(const void* image, unsigned long size);

using LcdPopupCancelProc = signed char (*)();
void mem_SetLcdPopupCancelProc(LcdPopupCancelProc hook);
void mem_LcdPopupCancel();

// Splits a channel number 0-99 into module (0 inputs, 1 mixes, 2 matrices,
// 3 stereo) and channel in module; -1 above 99.
std::int32_t mem_GetModuleCh(unsigned short channel, unsigned short* module, unsigned short* channelInModule);

// Four characters of a channel's factory name (0-110), in upper or lower
// case, with a terminating zero when asked; -1 and an empty name above 110.
std::int32_t mem_GetChannelName(unsigned short channel, signed char* name, bool upper, bool terminate);

// Four characters packed as a name parameter holds them, the first
// character in the top byte.
constexpr std::uint32_t mem_PackName(char a, char b, char c, char d)
{
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16)
        | (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

// Four-character labels packed as a name parameter holds them (first
// character in the top byte); 0 for a number outside the list.
// Inputs 0-63: "CH 1" to "CH48", "ST1L" to "ST4R", "FX1L" to "FX4R".
std::uint32_t mem_InputChannelLabel(unsigned channel);
// Outputs 0-35: "MX 1" to "MX24", "MT 1" to "MT 8", "STAL", "STAR", "STBL", "STBR".
std::uint32_t mem_OutputChannelLabel(unsigned output);
// Input-patch sources 0-166: "NONE", "AD 1" ... "GEQK".
std::uint32_t mem_InputPatchSourceLabel(unsigned source);

// The name a channel shows (0-63 inputs, 64-99 outputs as for the module
// numbering, 100-107 DCA 1-8) under the naming mode of the preferences:
// 0 default labels, 1 input-patch source names for the inputs, 2 the user
// names. `source` tells which parameter holds the name (element 0: none), so
// that the caller can watch it. -1 (four blanks, empty source) above 107.
std::int32_t mem_GetChannelDisplayName(CElement** elements, unsigned short channel, std::uint32_t* name,
                                       ElemParamRec* source);

// How many patch points use a port: input-side points (input patch, insert
// inputs) when `output` is false, else output-side sources (slot, effect,
// GEQ, two-track and OMNI outputs). 0 for port 0.
std::int32_t mem_GetPatchAssignNum(CElement** elements, bool output, unsigned long port);

// True when the channel of an on element (kInputOn, kMixOn, kMatrixOn,
// kStereoOn) is switched on and heard under the mute groups, solo and cue.
bool mem_GetActiveOn(CElement** elements, unsigned long onElement, unsigned long channel);

// The text of a result code ("" for codes without one). The longest text
// with its zero takes kMemErrorStringSize bytes.
inline constexpr std::size_t kMemErrorStringSize = 22;
const char* mem_ErrorText(int code);
// Copies the text with its terminating zero into a buffer of at least
// kMemErrorStringSize bytes and returns the buffer.
signed char* mem_GetErrorString(short code, signed char* buffer);
// The same into a buffer of the given size (the text is cut to fit); 0 when
// it fitted, -16 when it was cut.
std::int32_t mem_GetErrorString(short code, char* buffer, std::size_t size);

std::int32_t mem_GetSendDestNumber(unsigned long a, unsigned long b);
std::int32_t mem_IsSendOnParam(unsigned long a, unsigned long b);

// Copies the scene's selective-recall settings into the recall-safe setup
// while the recall-safe mode is 0; 1 when it copied.
std::int32_t mem_CopySelectiveToSafe(CElement** elements, std::uint32_t elementCount);
