#pragma once
// The online state of the console link. The online word (bit 0: the link is
// enabled; bit 1: the console answers; 3: fully online) is kept by the
// memory API; its operations (MAPI_setOnline, initialSync, the hard states
// and the confirmation) are members of CorvoIMemAPI, defined in
// onlinestate.cpp. This header has the lists they use.

#include <cstdint>

// One record of a parameter list: element, parameter, channel; 127 as
// parameter means every parameter of the element, 127 as channel every
// channel. A list ends with a record whose element has the top bit set.
struct TPrePostParams {
    std::int16_t element;
    std::int16_t parameter;
    std::int16_t channel;
};

namespace OnlineState {

inline constexpr unsigned int kLinkEnabled = 1u;
inline constexpr unsigned int kConsoleAnswers = 2u;
inline constexpr unsigned int kFullyOnline = kLinkEnabled | kConsoleAnswers;

// "Every parameter" / "every channel" in a list record.
inline constexpr std::int16_t kAll = 127;

// The status parameters asked for when the link becomes fully online.
const TPrePostParams* initialSyncList();

// The caption and text of the request to synchronise again.
inline constexpr const char* kConfirmCaption = "RX8CV2";
inline constexpr const char* kConfirmText =
    "In Console, Cascade Synchronized or File Accessed.\nPlease Re-Synchronize.";
// The same request when the editor's memory took changes for the console
// while the link was not fully online: they never reached it.
inline constexpr const char* kConfirmUnsentText =
    "In Editor, Changed while Console Offline or Not Responding.\nPlease Re-Synchronize.";

} // namespace OnlineState
