#pragma once
// Result codes of the console message coding.
//
// Encoders answer 0 or kLinkRefused (the builders' refusal code) and, for a
// parameter change of an element that has no message type, kLinkNothingToSend.
// Decoders answer 0 or one of the codes below and leave their output alone
// when they refuse. The two bulk-block codes are the ones the bulk receiver
// ends its wait with.

#include <cstdint>

namespace NS_SyncUtil {

inline constexpr std::int32_t kLinkOk = 0;
// Success, but there is nothing to send (element without a message type).
inline constexpr std::int32_t kLinkNothingToSend = 1;
// A bulk block whose byte count, model byte or block numbers do not fit.
inline constexpr std::int32_t kLinkMalformedBulk = 9;
// A bulk block whose checksum does not match.
inline constexpr std::int32_t kLinkBadChecksum = 23;
// An encoder refused an argument (number above 16383, byte above 7F,
// name not eight characters, too many values ...); nothing was built.
inline constexpr std::int32_t kLinkRefused = static_cast<std::int32_t>(0x80000008u);

// Decoder refusals.
inline constexpr std::int32_t kLinkNotSysEx = static_cast<std::int32_t>(0x80041001u);      // no F0 ... F7 frame, or too short for a header
inline constexpr std::int32_t kLinkBadDataByte = static_cast<std::int32_t>(0x80041002u);   // a byte of 80 or above inside the message
inline constexpr std::int32_t kLinkForeign = static_cast<std::int32_t>(0x80041003u);       // maker, product-group or model byte not ours
inline constexpr std::int32_t kLinkOtherDevice = static_cast<std::int32_t>(0x80041004u);   // another console's device number
inline constexpr std::int32_t kLinkWrongClass = static_cast<std::int32_t>(0x80041005u);    // status class not the one of this layout
inline constexpr std::int32_t kLinkWrongType = static_cast<std::int32_t>(0x80041006u);     // type byte not the one of this layout
inline constexpr std::int32_t kLinkBadLength = static_cast<std::int32_t>(0x80041007u);     // F7 not where the layout ends
inline constexpr std::int32_t kLinkBadField = static_cast<std::int32_t>(0x80041008u);      // element, parameter, channel, unit or selector out of range
inline constexpr std::int32_t kLinkUnknownFunction = static_cast<std::int32_t>(0x80041009u); // function name without a layout in this direction

// A short English text for a result code (for traces and test output).
const char* linkResultText(std::int32_t code);

} // namespace NS_SyncUtil
