#pragma once
// The editor's function messages to the console: one builder per function.
// Each refuses (0x80000008, nothing sent) a null memory API, an unknown
// library kind, a number above 16383 and anything the message cannot carry;
// else it answers the result of the send or of the reply wait.
//
// Three functions wait for the console's reply ("LibStr__", "LibClr__",
// "LibPrtc_"; "LibRdMax" when asked to): the reply's result, 0 on success,
// 1460 when no reply came within the memory API's reply limit (5000 ms).
// A builder that waits must be called without the API lock held. A store
// makes the console take its current memory: the parameter changes marked
// for the console before it are sent first (posted, they are taken ahead of
// it when it is handed over: TFunctionLink).
//
// With TSendMode::Post the message is handed to the memory API's ordered
// function sender instead (the element-change callback does so, since it
// runs under the API lock): the answer is then 0 when the message was
// accepted for sending, and its reply is waited for on the sender's thread,
// which tells the memory API when the console did not do what was asked
// (CorvoIMemAPI::functionNotDone).

#include "mixcore/link/functiontables.h"
#include "mixcore/link/recallcrossing.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class CorvoIMemAPI;
class TFunctionLink;

namespace ConsoleFunctions {

enum class TSendMode { Now, Post };

// One outgoing function message and the reply it waits for.
struct TFunctionRequest {
    // RecallOrder: the read-only maximum request that follows a recall
    // (sendRecallOrderRequest).
    enum class Reply { None, Store, Clear, Protect, ReadOnlyMax, RecallOrder };
    QByteArray bytes;
    Reply reply = Reply::None;
    QByteArray kindName;
    std::uint16_t number = 0;
    // "LibPrtc_": whether it protects or unprotects.
    bool protect = false;
    // The generation of what the link awaited when it was handed over
    // (TFunctionLink::generation).
    unsigned generation = 0;
};

// Sends the request and, when it has a reply, waits for it (on the calling
// thread, which must not hold the API lock). On the ordered sender (sender),
// what waits behind a message whose reply is awaited is let go as soon as
// the message has left (TFunctionLink::messageLeft).
std::int32_t performFunctionRequest(CorvoIMemAPI* api, const TFunctionRequest& request,
                                    TFunctionLink* sender = nullptr);

// An entry of a library.
struct TLibEntryRec {
    std::int32_t kind = 0;
    std::int32_t number = 0;
};
struct TLibProtectRec {
    std::int32_t kind = 0;
    std::int32_t number = 0;
    std::int32_t flag = 0;
};
// A store or recall: the entry and the channel (part, index within the part).
struct TLibStoreRecallRec {
    std::int32_t kind = 0;
    std::int32_t number = 0;
    std::int32_t part = 0;
    std::int32_t index = 0;
};

// "LibTitl_": the entry's title as the library gives it (read under the API lock).
std::int32_t sendTitleCommand(CorvoIMemAPI* api, const TLibEntryRec& entry, TSendMode mode = TSendMode::Now);
// "LibPrtc_": waits for "RLibPrtc".
std::int32_t sendProtectCommand(CorvoIMemAPI* api, const TLibProtectRec& entry, TSendMode mode = TSendMode::Now);
// The edit named by the operation (EFx_LibEdit) with three numbers and the
// kind name as given; refused while loading is locked. "LibClr__" waits for
// "RLibClr_".
std::int32_t sendLibEditCommand(CorvoIMemAPI* api, int operation, std::uint16_t first, std::uint16_t second,
                                std::uint16_t third, const QByteArray& kindName, TSendMode mode = TSendMode::Now);
// "LibLink_": the entry, the linked library's kind name, the linked number, the flag.
std::int32_t sendLibLinkCommand(CorvoIMemAPI* api, int kind, int number, int linkedKind, int linkedNumber, bool flag,
                                TSendMode mode = TSendMode::Now);
// "LibCmnt_": the comment as a 32-byte field.
std::int32_t sendLibCommentCommand(CorvoIMemAPI* api, int kind, int number, const QByteArray& comment,
                                   TSendMode mode = TSendMode::Now);
// "LibMidi_": the flag and up to twenty MIDI-message words.
std::int32_t sendLibMIDILinkCommand(CorvoIMemAPI* api, int kind, int number, const std::uint16_t* words, int count,
                                    bool flag, TSendMode mode = TSendMode::Now);
// "LibTime_": the full year, then month and day (from 0), hour, minute, second.
std::int32_t sendLibTimeStampCommand(CorvoIMemAPI* api, int kind, int number, int year, int month, int day, int hour,
                                     int minute, int second, TSendMode mode = TSendMode::Now);
// "LibGpi__" and "LibTrns_": two bytes.
std::int32_t sendLibGPICommand(CorvoIMemAPI* api, int kind, int number, int a, int b,
                               TSendMode mode = TSendMode::Now);
std::int32_t sendLibRmtTransportCommand(CorvoIMemAPI* api, int kind, int number, int a, int b,
                                        TSendMode mode = TSendMode::Now);
// "LibSlct_": the recall-safe master flag.
std::int32_t sendLibSelRecallCommand(CorvoIMemAPI* api, int kind, int number, bool flag,
                                     TSendMode mode = TSendMode::Now);
// "LibDelay": the flag byte, then the delay byte.
std::int32_t sendLibPGMDelayCommand(CorvoIMemAPI* api, int kind, int number, int delay, int flag,
                                    TSendMode mode = TSendMode::Now);
// "ChlPirCp" with the pair mode ("PAIROFF_", "PAIRONRS", "PAIRONCP") in the
// kind field and the two console channels.
std::int32_t sendPairCommand(CorvoIMemAPI* api, int first, int second, const QByteArray& pairMode,
                             TSendMode mode = TSendMode::Now);
// "LibStr__" (waits for "RLibStr_") or "LibRcl__": the number and the
// console number of (kind, part, index).
std::int32_t sendLibStoreRecallCommand(CorvoIMemAPI* api, const TLibStoreRecallRec& entry, const QByteArray& name,
                                       TSendMode mode = TSendMode::Now);
// "LibStrUd" (which 1) or "LibRclUd" (which 2) with the numbers 0 and 0.
std::int32_t sendLibUndoCommand(CorvoIMemAPI* api, int kind, int which, TSendMode mode = TSendMode::Now);
// The scene memory's read-only maximum request (class 3n); with wait, waits
// for the console's "LibRdMax" (which is applied as an incoming message
// either way).
std::int32_t sendLibReadOnlyMaxRequest(CorvoIMemAPI* api, bool wait);
// Follows a recall made in the editor (its "LibRcl__" or "LibRclUd" handed
// to the ordered sender just before), which read and wrote what `recalled`
// names: the scene memory's read-only maximum request, posted behind it.
// Until the console's answer is in, or its wait ended, the console's
// parameter changes are held back and then read back from the console
// (TRecallOrder), and what its library operations may have left otherwise
// on the console is read from it (TRecallCrossing). 0 when posted.
std::int32_t sendRecallOrderRequest(CorvoIMemAPI* api, std::vector<TRecallCrossing::Recalled> recalled = {});
// The software-version request of one unit (0 to 11); without a unit, the
// requests of units 0 to 11 in order, stopping at the first failure.
std::int32_t sendSoftwareVersionRequest(CorvoIMemAPI* api, int unit);
std::int32_t sendSoftwareVersionRequest(CorvoIMemAPI* api);
// The warning request.
std::int32_t sendWarningMessageRequest(CorvoIMemAPI* api);

} // namespace ConsoleFunctions
