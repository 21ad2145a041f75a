#include "mixcore/link/functionsend.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/functionlibrary.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/functionreplies.h"

#include <cstring>

using namespace NS_SyncUtil;

namespace ConsoleFunctions {
namespace {

constexpr std::int32_t kRefused = kLinkRefused;

bool validNumber(int n)
{
    return n >= 0 && n <= kMaxPair;
}

bool kindNameOf(int kind, QByteArray& out)
{
    out = libKindNameBytes(kind);
    return !out.isEmpty();
}

// Encodes the message as the editor sends it; false (nothing to send) when
// the coder refuses it.
bool build(const CorvoIMemAPI* api, const char* name, const QByteArray& kindName, std::vector<std::uint16_t> pairs,
           std::vector<std::uint8_t> bytes, const QByteArray& text, TFunctionRequest& out)
{
    TFunctionMsg msg;
    msg.name = QByteArray(name);
    msg.kind = kindName;
    msg.pairs = std::move(pairs);
    msg.bytes = std::move(bytes);
    msg.text = text;
    out.kindName = kindName;
    return encodeFunction(out.bytes, api->deviceNumber(), TSender::Editor, msg) == kLinkOk;
}

std::int32_t dispatch(CorvoIMemAPI* api, TFunctionRequest request, TSendMode mode)
{
    if (mode == TSendMode::Post) {
        TFunctionLink* link = api->functionLink();
        return link ? link->post(std::move(request)) : kRefused;
    }
    return performFunctionRequest(api, request);
}

// The scene memory's read-only maximum request (class 3n, no payload).
bool buildReadOnlyMaxRequest(const CorvoIMemAPI* api, TFunctionRequest& out)
{
    QByteArray kindName;
    return kindNameOf(kSceneKind, kindName) && build(api, "LibRdMax", kindName, {}, {}, {}, out);
}

// The console's library operations that crossed the editor's recalls: the
// entries and current data they may have left otherwise on the console come
// from it by selective reception, as an entry the console reports out of
// step does.
void receiveCrossedLibraries(CorvoIMemAPI* api, const std::vector<TRecallCrossing::Block>& crossed)
{
    for (const TRecallCrossing::Block& block : crossed)
        api->pushSelectiveRecall(block.kind, block.index);
}

// The console's changes held back since a recall: its answer is in (or will
// not come), so they are asked for again. What the editor changed meanwhile
// goes first, so that the console answers with it; what it changes from now
// on overtakes the answers (TReadBackAnswers). Nothing once what the link
// awaited in the recall's generation has ended (another session, another
// console). Without the API lock.
void readBackHeldChanges(CorvoIMemAPI* api, unsigned generation)
{
    TFunctionLink* link = api->functionLink();
    if (!link)
        return;
    const TFunctionLink::Released released = link->closeRecall(generation);
    // Under the API lock, which a reset of the memory holds while it ends
    // the generation.
    api->MAPI_lock(true);
    if (link->generation() == generation)
        receiveCrossedLibraries(api, released.crossed);
    api->MAPI_lock(false);
    if (released.held.empty())
        return;
    api->sendPendingChanges();
    // Requests of the recall's generation: the port's gate lets none pass
    // once it has ended.
    TConsoleSendScope as(*api, TConsoleSend::of(TConsoleSend::Kind::Request, generation));
    for (const TRecallOrder::Address& a : released.held)
        api->postParamRequestMIDImsg(a.element, a.parameter, a.channel);
}

// A message without a reply, for a library kind of the kind table.
std::int32_t sendPlain(CorvoIMemAPI* api, const char* name, int kind, std::vector<std::uint16_t> pairs,
                       std::vector<std::uint8_t> bytes, const QByteArray& text, TSendMode mode)
{
    QByteArray kindName;
    if (!api || !kindNameOf(kind, kindName))
        return kRefused;
    TFunctionRequest request;
    if (!build(api, name, kindName, std::move(pairs), std::move(bytes), text, request))
        return kRefused;
    return dispatch(api, std::move(request), mode);
}

} // namespace

std::int32_t performFunctionRequest(CorvoIMemAPI* api, const TFunctionRequest& request, TFunctionLink* sender)
{
    if (!api || request.bytes.isEmpty())
        return kRefused;
    const void* bytes = request.bytes.constData();
    const int length = static_cast<int>(request.bytes.size());
    TFunctionLink* link = api->functionLink();
    const int limit = link ? link->replyLimitMs() : TFunctionLink::kReplyLimitMs;
    // On the ordered sender a message leaves only in the generation it was
    // handed over in: the port's gate sees to that, right before its bytes
    // are written.
    const auto exchange = [&](TResponseHandler& handler) -> std::int32_t {
        if (!sender)
            return static_cast<std::int32_t>(handler.wait(bytes, length, limit));
        return static_cast<std::int32_t>(handler.wait(bytes, length, limit, [sender] { sender->messageLeft(); }));
    };
    switch (request.reply) {
    case TFunctionRequest::Reply::None:
        return api->MAPI_writeMIDI(bytes, length);
    case TFunctionRequest::Reply::Store: {
        // The console stores what its current memory holds: the changes
        // made before the store reach it first. The ordered sender took
        // them ahead of the store when it was handed over.
        if (!sender)
            api->sendPendingChanges();
        TLibStoreRecallResponseHandler handler(*api, request.kindName, request.number);
        return exchange(handler);
    }
    case TFunctionRequest::Reply::Clear: {
        TLibEditResponseHandler handler(*api, request.kindName, request.number);
        return exchange(handler);
    }
    case TFunctionRequest::Reply::Protect: {
        TLibAttributeResponseHandler handler(*api, request.kindName, request.number);
        return exchange(handler);
    }
    case TFunctionRequest::Reply::ReadOnlyMax: {
        TLibReadOnlyMaxResponseHandler handler(*api, request.kindName);
        return exchange(handler);
    }
    case TFunctionRequest::Reply::RecallOrder: {
        // The console answers this request once it has sent what it did
        // before it took the recall; a new session lets that go until the
        // answer is in (TRecallOrder). A request that did not leave (the
        // port's gate or the port refused it), or whose answer did not come
        // in time, is not waited for there; one whose wait the end of its
        // generation cut short still has its answer on the way.
        const unsigned ticket = link ? link->recallOrder().requestLeaving() : 0;
        std::int32_t result = kCancelled;
        {
            TLibReadOnlyMaxResponseHandler handler(*api, request.kindName);
            result = exchange(handler);
        }
        if (link && result != 0 && result != kCancelled)
            link->recallOrder().requestDropped(ticket);
        readBackHeldChanges(api, request.generation);
        return result;
    }
    }
    return kRefused;
}

std::int32_t sendTitleCommand(CorvoIMemAPI* api, const TLibEntryRec& entry, TSendMode mode)
{
    QByteArray kindName;
    if (!api || !kindNameOf(entry.kind, kindName) || !validNumber(entry.number))
        return kRefused;
    char title[kTitleWidth + 1] = {};
    std::int32_t read = 0;
    {
        api->MAPI_lock(true);
        read = api->libraryOperation(entry.kind, [&](TFunctionLibrary& library) {
            return library.GetTitle(static_cast<std::uint16_t>(entry.number), title);
        });
        api->MAPI_lock(false);
    }
    if (read != 0)
        return read; // nothing to tell the console without the title
    title[kTitleWidth] = 0;
    return sendPlain(api, "LibTitl_", entry.kind, {static_cast<std::uint16_t>(entry.number)}, {},
                     QByteArray(title, static_cast<qsizetype>(std::strlen(title))), mode);
}

std::int32_t sendProtectCommand(CorvoIMemAPI* api, const TLibProtectRec& entry, TSendMode mode)
{
    QByteArray kindName;
    if (!api || !kindNameOf(entry.kind, kindName) || !validNumber(entry.number))
        return kRefused;
    TFunctionRequest request;
    if (!build(api, "LibPrtc_", kindName, {static_cast<std::uint16_t>(entry.number)},
               {static_cast<std::uint8_t>(entry.flag != 0 ? 1 : 0)}, {}, request))
        return kRefused;
    request.reply = TFunctionRequest::Reply::Protect;
    request.number = static_cast<std::uint16_t>(entry.number);
    request.protect = entry.flag != 0;
    return dispatch(api, std::move(request), mode);
}

std::int32_t sendLibEditCommand(CorvoIMemAPI* api, int operation, std::uint16_t first, std::uint16_t second,
                                std::uint16_t third, const QByteArray& kindName, TSendMode mode)
{
    const char* name = libEditName(operation);
    if (!api || !name || api->MAPI_isLoadLock() || !validNumber(first) || !validNumber(second)
        || !validNumber(third))
        return kRefused;
    TFunctionRequest request;
    if (!build(api, name, kindName, {first, second, third}, {}, {}, request))
        return kRefused;
    if (operation == eLibClear) {
        request.reply = TFunctionRequest::Reply::Clear;
        request.number = first;
    }
    return dispatch(api, std::move(request), mode);
}

std::int32_t sendLibLinkCommand(CorvoIMemAPI* api, int kind, int number, int linkedKind, int linkedNumber, bool flag,
                                TSendMode mode)
{
    QByteArray linkedName;
    if (!validNumber(number) || !validNumber(linkedNumber) || !kindNameOf(linkedKind, linkedName))
        return kRefused;
    return sendPlain(api, "LibLink_", kind,
                     {static_cast<std::uint16_t>(number), static_cast<std::uint16_t>(linkedNumber)},
                     {static_cast<std::uint8_t>(flag ? 1 : 0)}, linkedName, mode);
}

std::int32_t sendLibCommentCommand(CorvoIMemAPI* api, int kind, int number, const QByteArray& comment,
                                   TSendMode mode)
{
    if (!validNumber(number))
        return kRefused;
    return sendPlain(api, "LibCmnt_", kind, {static_cast<std::uint16_t>(number)}, {}, comment, mode);
}

std::int32_t sendLibMIDILinkCommand(CorvoIMemAPI* api, int kind, int number, const std::uint16_t* words, int count,
                                    bool flag, TSendMode mode)
{
    if (!validNumber(number) || count < 0 || count > kMaxMidiWords || (count > 0 && !words))
        return kRefused;
    std::vector<std::uint16_t> pairs {static_cast<std::uint16_t>(number)};
    for (int i = 0; i < count; ++i) {
        if (!validNumber(words[i]))
            return kRefused;
        pairs.push_back(words[i]);
    }
    return sendPlain(api, "LibMidi_", kind, std::move(pairs), {static_cast<std::uint8_t>(flag ? 1 : 0)}, {}, mode);
}

std::int32_t sendLibTimeStampCommand(CorvoIMemAPI* api, int kind, int number, int year, int month, int day, int hour,
                                     int minute, int second, TSendMode mode)
{
    if (!validNumber(number) || !validNumber(year))
        return kRefused;
    std::vector<std::uint8_t> bytes;
    for (int b : {month, day, hour, minute, second}) {
        if (b < 0 || b > 0x7F)
            return kRefused; // a byte of 80 or above would break the message
        bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return sendPlain(api, "LibTime_", kind, {static_cast<std::uint16_t>(number), static_cast<std::uint16_t>(year)},
                     std::move(bytes), {}, mode);
}

namespace {
std::int32_t sendTwoBytes(CorvoIMemAPI* api, const char* name, int kind, int number, int a, int b, TSendMode mode)
{
    if (!validNumber(number) || a < 0 || a > 0x7F || b < 0 || b > 0x7F)
        return kRefused;
    return sendPlain(api, name, kind, {static_cast<std::uint16_t>(number)},
                     {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}, {}, mode);
}
} // namespace

std::int32_t sendLibGPICommand(CorvoIMemAPI* api, int kind, int number, int a, int b, TSendMode mode)
{
    return sendTwoBytes(api, "LibGpi__", kind, number, a, b, mode);
}

std::int32_t sendLibRmtTransportCommand(CorvoIMemAPI* api, int kind, int number, int a, int b, TSendMode mode)
{
    return sendTwoBytes(api, "LibTrns_", kind, number, a, b, mode);
}

std::int32_t sendLibSelRecallCommand(CorvoIMemAPI* api, int kind, int number, bool flag, TSendMode mode)
{
    if (!validNumber(number))
        return kRefused;
    return sendPlain(api, "LibSlct_", kind, {static_cast<std::uint16_t>(number)},
                     {static_cast<std::uint8_t>(flag ? 1 : 0)}, {}, mode);
}

std::int32_t sendLibPGMDelayCommand(CorvoIMemAPI* api, int kind, int number, int delay, int flag, TSendMode mode)
{
    if (!validNumber(number) || delay < 0 || delay > 0x7F)
        return kRefused;
    return sendPlain(api, "LibDelay", kind, {static_cast<std::uint16_t>(number)},
                     {static_cast<std::uint8_t>(flag != 0 ? 1 : 0), static_cast<std::uint8_t>(delay)}, {}, mode);
}

std::int32_t sendPairCommand(CorvoIMemAPI* api, int first, int second, const QByteArray& pairMode, TSendMode mode)
{
    if (!api || !validNumber(first) || !validNumber(second))
        return kRefused;
    TFunctionRequest request;
    if (!build(api, "ChlPirCp", pairMode, {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)},
               {}, {}, request))
        return kRefused;
    return dispatch(api, std::move(request), mode);
}

std::int32_t sendLibStoreRecallCommand(CorvoIMemAPI* api, const TLibStoreRecallRec& entry, const QByteArray& name,
                                       TSendMode mode)
{
    QByteArray kindName;
    const bool store = name == "LibStr__";
    if (!api || (!store && name != "LibRcl__") || !kindNameOf(entry.kind, kindName) || !validNumber(entry.number)
        || !validNumber(entry.index) || entry.part < 0)
        return kRefused;
    const int channel = consoleNumber(entry.kind, entry.part, entry.index);
    if (!validNumber(channel))
        return kRefused;
    TFunctionRequest request;
    if (!build(api, store ? "LibStr__" : "LibRcl__", kindName,
               {static_cast<std::uint16_t>(entry.number), static_cast<std::uint16_t>(channel)}, {}, {}, request))
        return kRefused;
    if (store) {
        request.reply = TFunctionRequest::Reply::Store;
        request.number = static_cast<std::uint16_t>(entry.number);
    }
    return dispatch(api, std::move(request), mode);
}

std::int32_t sendLibUndoCommand(CorvoIMemAPI* api, int kind, int which, TSendMode mode)
{
    const char* name = which == 1 ? "LibStrUd" : which == 2 ? "LibRclUd" : nullptr;
    if (!name)
        return kRefused;
    return sendPlain(api, name, kind, {0, 0}, {}, {}, mode);
}

std::int32_t sendLibReadOnlyMaxRequest(CorvoIMemAPI* api, bool wait)
{
    TFunctionRequest request;
    if (!api || !buildReadOnlyMaxRequest(api, request))
        return kRefused;
    if (wait)
        request.reply = TFunctionRequest::Reply::ReadOnlyMax;
    return performFunctionRequest(api, request);
}

std::int32_t sendRecallOrderRequest(CorvoIMemAPI* api, std::vector<TRecallCrossing::Recalled> recalled)
{
    TFunctionLink* link = api ? api->functionLink() : nullptr;
    TFunctionRequest request;
    if (!link || !buildReadOnlyMaxRequest(api, request))
        return kRefused;
    request.reply = TFunctionRequest::Reply::RecallOrder;
    // Held from now on: a change that arrives before the request is even
    // sent is as likely to be older than the console's recall.
    request.generation = link->openRecall(std::move(recalled));
    const std::int32_t result = link->post(std::move(request));
    if (result != 0) {
        // The sender has stopped: nothing goes out any more, and nothing
        // awaited can come.
        link->endAwaited(false);
    }
    return result;
}

std::int32_t sendSoftwareVersionRequest(CorvoIMemAPI* api, int unit)
{
    QByteArray bytes;
    if (!api || encodeVersionRequest(bytes, api->deviceNumber(), unit) != kLinkOk)
        return kRefused;
    return api->MAPI_writeMIDI(bytes.constData(), static_cast<int>(bytes.size()));
}

std::int32_t sendSoftwareVersionRequest(CorvoIMemAPI* api)
{
    std::int32_t result = kRefused;
    for (int unit = 0; unit < kVersionUnits; ++unit) {
        result = sendSoftwareVersionRequest(api, unit);
        if (result != 0)
            break;
    }
    return result;
}

std::int32_t sendWarningMessageRequest(CorvoIMemAPI* api)
{
    QByteArray bytes;
    if (!api || encodeWarningRequest(bytes, api->deviceNumber()) != kLinkOk)
        return kRefused;
    return api->MAPI_writeMIDI(bytes.constData(), static_cast<int>(bytes.size()));
}

} // namespace ConsoleFunctions
