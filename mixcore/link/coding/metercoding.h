#pragma once
// Meter requests (class 3n, type 21) and meter data (class 1n, type 21).
//
// Request: F0 7D 3n 2A 0B 21, five selector bytes, F7.
// Data: F0 7D 1n 2A 0B 21, then either 7E 00 00 and 3292 bytes of level data
// (every meter), or group, parameter and channel bytes and the level data of
// one meter group; F7. Level values take two 7-bit bytes.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <span>

namespace NS_SyncUtil {

// The fifteen meter groups (group = element - 378).
struct TMeterGroup {
    int channels;         // meters per parameter
    int parameters;       // meter points
    int base;             // first index in the meter table
    int valuesPerRequest; // values of one request and of one single-group message
};
inline constexpr int kMeterElementBase = 378;
inline constexpr int kMeterGroupCount = 15;
inline constexpr int kClipGroup = 14; // bit-coded clip lamps, four bytes per parameter
std::span<const TMeterGroup> meterGroups();

inline constexpr std::uint8_t kMeterSelectAll = 0x7E;
inline constexpr std::uint8_t kMeterSelectStop = 0x7F;
inline constexpr std::uint8_t kMeterAllParameters = 0x7F;
inline constexpr int kMeterAllLevelBytes = 3292;

using TMeterSelector = std::array<std::uint8_t, 5>;
TMeterSelector meterSelectorAll();
TMeterSelector meterSelectorStop();
// The selector of one meter group's request key k:
// k >> 24, (k >> 16) & FF, (k >> 8) & FF, 00, k & FF.
TMeterSelector meterSelectorForKey(std::uint32_t key);
// The request key of a meter: group << 24 | parameter << 16 | first channel
// << 8 | values per request; the first channel is the channel rounded down
// to 24 for group 0, else 0. 0 for a group above 14.
std::uint32_t meterGroupKey(int group, int parameter, int channel);

// Level data bytes that a single-group message of these selector bytes must
// carry; -1 for a group above 14. Group 0 carries at most 24 values from a
// first channel that is a multiple of 24 (none otherwise), ending at channel
// 56 for parameters 7 to 15 and at 64 for the others; group 14 four bytes per
// selected parameter; every other group its values per request.
int meterLevelBytes(int group, int parameter, int channel);

struct TMeterData {
    bool all = false;            // every meter (7E 00 00)
    std::uint8_t group = 0;      // 0 to 14, or 7E when all
    std::uint8_t parameter = 0;
    std::uint8_t channel = 0;
    QByteArray levels;           // the level data
    bool operator==(const TMeterData&) const = default;
};

// Refuses a selector byte above 7F or a device above 7.
std::int32_t encodeMeterRequest(QByteArray& out, int device, const TMeterSelector& selector);
// Refuses a body other than five selector bytes (kLinkBadLength), and a
// selector that is neither all, stop (each followed by four zeros) nor a
// group 0 to 14 with a zero fourth byte (kLinkBadField).
std::int32_t decodeMeterRequest(const TMessageView& view, TMeterSelector& out);

// Refuses level data of the wrong length or with bytes above 7F.
std::int32_t encodeMeterData(QByteArray& out, int device, const TMeterData& data);
// Refuses a group above 14 other than 7E, an all-meters message whose
// parameter and channel bytes are not 0 (kLinkBadField), and level data
// whose length differs from the selector's (kLinkBadLength).
std::int32_t decodeMeterData(const TMessageView& view, TMeterData& out);

} // namespace NS_SyncUtil
