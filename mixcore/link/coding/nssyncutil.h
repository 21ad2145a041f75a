#pragma once
// The console link's byte-level helpers: the message head, 7-bit pairs, the
// index coding of element, parameter and channel fields, the five-byte value
// coding, the checksum and the 8-to-7 packing of binary data.
//
// These work on buffers that the caller provides and checks: no allocation,
// no state, no size checks. Message builders and readers that check every
// length are in the other headers of this folder.

#include <cstdint>

namespace NS_SyncUtil {

// Framing bytes of every console message.
inline constexpr std::uint8_t kSysExStart = 0xF0;
inline constexpr std::uint8_t kSysExEnd = 0xF7;
inline constexpr std::uint8_t kMakerByte = 0x7D;
inline constexpr std::uint8_t kProductGroup = 0x2A;
inline constexpr std::uint8_t kModelByte = 0x0B;

// Status classes (high nibble of the status byte; the low nibble is the device).
inline constexpr std::uint8_t kClassBulkBlock = 0x0;
inline constexpr std::uint8_t kClassSend = 0x1;
inline constexpr std::uint8_t kClassBulkRequest = 0x2;
inline constexpr std::uint8_t kClassRequest = 0x3;

// Type bytes after the model byte (classes 1n and 3n).
inline constexpr std::uint8_t kTypeFunction = 0x00;
inline constexpr std::uint8_t kTypeMeter = 0x21;
inline constexpr std::uint8_t kTypeTimeCode = 0x2B;
inline constexpr std::uint8_t kTypeWarning = 0x30;
inline constexpr std::uint8_t kTypeSoftwareVersion = 0x31;
inline constexpr std::uint8_t kTypeSignOfLife = 0x7F;

// Largest number of a 7-bit pair and of an index-coded field.
inline constexpr int kMaxPair = 16383;
inline constexpr int kMaxIndex = 16510;

// Writes F0 7D status 2A; returns the position after them.
std::uint8_t* build_stdhdr(std::uint8_t* out, std::uint8_t status);

// 7-bit pair: high seven bits first. read16 advances p by 2.
std::uint16_t read16(const std::uint8_t*& p);
std::uint8_t* write16(std::uint16_t v, std::uint8_t* out);

// Index coding of one number: 1..127 one byte, above 127 the three bytes
// 00, ((v-127) >> 7) & 7F, (v-127) & 7F, 0 or below its low seven bits.
std::uint8_t* writeIndex(std::uint8_t* out, std::int16_t v);
// Reads one index-coded number; a first byte of 80 or above reads as a
// negative number (as a signed byte).
const std::uint8_t* readIndex(const std::uint8_t* p, std::int16_t& v);

// Three index-coded numbers (element, parameter, channel fields).
std::uint8_t* write(std::uint8_t* out, std::int16_t a, std::int16_t b, std::int16_t c);
// Reads three index-coded numbers; stops after the first when it reads as 0
// or below (b and c are then left as they were).
const std::uint8_t* read(const std::uint8_t* p, std::int16_t& a, std::int16_t& b, std::int16_t& c);

// Five-byte value: bits 28-31, 21-27, 14-20, 7-13, 0-6.
std::uint8_t* writeValue(std::uint8_t* out, std::int32_t v);
std::int32_t readValue(const std::uint8_t* p);

// (-(sum of the bytes)) & 7F; 0 for an empty range or a length below 1.
std::uint8_t calcChecksum(const std::uint8_t* start, int len);

// Packs len bytes into dst (groups of seven become eight bytes); returns the
// packed length, 0 for a null source or destination or a length below 1.
int convert8to7(const std::uint8_t* src, int len, std::uint8_t* dst);
// Unpacks len packed bytes into dst, or in place into src when dst is null;
// returns the unpacked length, 0 for a null source or a length below 1.
int convert7to8(std::uint8_t* src, int len, std::uint8_t* dst);

// Packed length of n data bytes, and the longest data of a packed length.
constexpr int packedLength(int n) { return n < 1 ? 0 : n / 7 * 8 + (n % 7 ? n % 7 + 1 : 0); }
constexpr int unpackedLength(int packed) { return packed < 1 ? 0 : packed / 8 * 7 + (packed % 8 ? packed % 8 - 1 : 0); }

} // namespace NS_SyncUtil
