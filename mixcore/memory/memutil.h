#pragma once
// Free helpers of the mixer memory: fills, swaps, image checksums, the panel
// popup hook, channel numbering and names, and the texts of the result codes.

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
