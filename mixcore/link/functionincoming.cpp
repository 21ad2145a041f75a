// The console's function messages to the editor: each is offered to the
// registered reply handler and then looked up in the function-name table and
// applied to the editor's libraries with the flags 0x1FDF, so that what the
// console changed shows in the editor without being sent back. Every message
// is read through its layout: one that is cut short, or that does not end
// where its layout says, changes nothing.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/library/libstatus.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlibrary.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/functiontables.h"
#include "mixcore/link/paramrules.h"
#include "parambind/memapitask.h"
#include "parambind/tresponsehandler.h"

#include <QRecursiveMutex>

#include <array>

using namespace NS_SyncUtil;
using namespace ConsoleFunctions;

namespace {

constexpr HResult kAborted = static_cast<HResult>(0x80000007u);

// Function-handler codes.
enum : int {
    kLibStr = 1,
    kLibRcl = 2,
    kLibUnStr = 3,
    kLibUnRcl = 4,
    kLibStrUd = 5,
    kLibRclUd = 6,
    kLibCpy = 7,
    kLibPst = 8,
    kLibClr = 9,
    kLibCut = 10,
    kLibIns = 11,
    kLibMov = 12,
    kLibEdtUd = 13,
    kLibTitl = 14,
    kLibPrtc = 15,
    kLibLink = 16,
    kWindCtrl = 17,
    kLibCmnt = 18,
    kLibMidi = 19,
    kLibTime = 20,
    kLibGpi = 21,
    kLibTrns = 22,
    kLibSlct = 23,
    kColUnStr = 24,
    kLibDelay = 25,
    kLibRdMax = 26,
};

// Functions that set one of an entry's attributes: its title, protection,
// links, comment, MIDI message, time stamp and settings.
bool setsEntryAttribute(int code)
{
    switch (code) {
    case kLibTitl: case kLibPrtc: case kLibLink: case kLibCmnt: case kLibMidi: case kLibTime: case kLibGpi:
    case kLibTrns: case kLibSlct: case kLibDelay:
        return true;
    default:
        return false;
    }
}

// The libraries a scene recall (and its undo) recalls with the scene when the
// scene links them: the input and output patches and the head amps.
constexpr std::array<int, 3> kSceneLinked {1, 2, 11};
using LinkedCurrent = std::array<QByteArray, kSceneLinked.size()>;

// The current data of the libraries a scene links, as the editor holds it,
// while a console operation may cross a recall of the editor (else none).
LinkedCurrent linkedCurrentData(CorvoIMemAPI& api, int kind)
{
    LinkedCurrent data;
    TFunctionLink* link = api.functionLink();
    if (kind == kSceneKind && link && link->recallCrossing().crossing()) {
        for (std::size_t i = 0; i < kSceneLinked.size(); ++i)
            data[i] = api.copyLibData(true, kSceneLinked[i], currentDataIndex(kSceneLinked[i], 0));
    }
    return data;
}

} // namespace

// ---------------------------------------------------------------------------
// The reply-handler slot

void CorvoIMemAPI::handleFunctionMessage(const TMessageView& view)
{
    Locker locker(*this);
    if (m_incomingHandler && view.msgClass == kClassSend && view.type == kTypeFunction) {
        // From the type byte to the closing F7, which parseMessage found
        // directly after the body.
        const unsigned char* from = view.body.data() - 1;
        m_incomingHandler->match(from, static_cast<int>(view.body.size()) + 2);
    }
    process_otherdata(this, view);
}

void CorvoIMemAPI::offerToResponseHandler(short element, short parameter, short channel)
{
    Locker locker(*this);
    if (m_incomingHandler)
        m_incomingHandler->match(element, parameter, channel);
}

void CorvoIMemAPI::abortResponseHandler() const
{
    Locker locker(*this);
    if (TResponseHandler* handler = m_incomingHandler) {
        handler->msgReceived(kAborted);
        MAPI_setIncomingMidiMsgParamChangeHandle(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Libraries

std::int32_t CorvoIMemAPI::libraryOperation(int kind, const std::function<std::int32_t(TFunctionLibrary&)>& operation)
{
    constexpr std::int32_t kNotAvailable = -3;
    if (kind < 0 || kind >= kLibraryKinds || !operation)
        return kNotAvailable;
    Locker locker(*this);
    if (TFunctionLink* link = functionLink()) {
        if (TFunctionLibrary* provided = link->providedLibrary(kind))
            return operation(*provided);
    }
    CLibraryBase** libraries = library();
    if (!libraries || !m_memory || static_cast<std::uint32_t>(kind) >= m_memory->GetLibraryCount())
        return kNotAvailable;
    TLibraryBaseFunctions functions(libraries[kind]);
    return functions.valid() ? operation(functions) : kNotAvailable;
}

HResult CorvoIMemAPI::setLibUserReadOnlyMax(int kind, int maximum, bool quiet)
{
    HResult result = kOk;
    if (kind >= 0 && kind < kLibraryKinds) {
        Locker locker(*this);
        result = libraryOperation(kind, [&](TFunctionLibrary& library) {
            return library.SetUserReadOnlyMax(static_cast<std::uint16_t>(maximum), 0, false);
        });
    }
    if (!quiet)
        libraryAttributeChanged(kind, 0, 0);
    return result;
}

bool CorvoIMemAPI::ignoreLibUserReadOnlyMaxMsg() const
{
    return m_ignoreReadOnlyMaxMessage != 0;
}

// ---------------------------------------------------------------------------
// Incoming functions

HResult CorvoIMemAPI::process_otherdata(CorvoIMemAPI* api, const TMessageView& view)
{
    constexpr HResult kAlways = kFailure;
    TFunctionHead head;
    if (!api || decodeFunctionHead(view, head) != kLinkOk)
        return kAlways;
    const int code = functionHandlerCode(head.name);
    if (code == 0)
        return kAlways;
    // The fields are read through the function's layout: a message cut
    // short, or one that does not end where its layout says, is not applied.
    TFunctionMsg message;
    if (decodeFunction(view, TSender::Console, message) == kLinkOk)
        fn_lib(message, api, code);
    return kAlways;
}

void CorvoIMemAPI::fn_lib(const TFunctionMsg& message, CorvoIMemAPI* api, int code)
{
    if (!api)
        return;
    Locker locker(*api);

    if (code == kWindCtrl) {
        // The window control decides about modal dialogs on the GUI thread.
        if (api->windowControlFromConsole() && !message.pairs.empty()) {
            api->windowCtrlMsg(message.kind, message.pairs[0]);
            if (TFunctionLink* link = api->functionLink()) {
                if (const auto control = link->neighbours().windowControl)
                    control(message.kind, message.pairs[0]);
            }
        }
        return;
    }

    int kind = 0;
    if (!libKindOfName(message.kind, kind))
        return;

    if (code == kLibRdMax) {
        if (!api->ignoreLibUserReadOnlyMaxMsg() && !message.pairs.empty())
            api->setLibUserReadOnlyMax(kind, message.pairs[0], false);
        // The answer to a request behind a recall, or to another one before
        // which the console sent all it had to.
        if (TFunctionLink* link = api->functionLink(); link && kind == kSceneKind)
            link->recallOrder().answerArrived();
        return;
    }

    const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr) & ~api->MAPI_dkxFlags(nullptr);
    const auto& pairs = message.pairs;
    const auto& bytes = message.bytes;
    // Every layout that reaches here begins with the entry number, except
    // "LibMov__", which does nothing.
    const std::uint16_t n = pairs.empty() ? 0 : pairs[0];
    auto pair = [&](std::size_t i) -> std::uint16_t { return i < pairs.size() ? pairs[i] : 0; };
    auto byte = [&](std::size_t i) -> std::uint8_t { return i < bytes.size() ? bytes[i] : 0; };

    enum class Then { Nothing, Attribute, AttributeAndAlert, Alert };
    Then then = Then::Nothing;
    int attributeNumber = n;
    int attributeExtra = 0;
    const bool scene = kind == kSceneKind;
    auto apply = [&](const std::function<std::int32_t(TFunctionLibrary&)>& operation) {
        return api->libraryOperation(kind, operation);
    };
    // What an operation that crosses a recall of the editor may have left
    // otherwise on the console is read from it once the recall's answer is
    // in (TRecallCrossing); the operation is applied here all the same.
    TFunctionLink* link = api->functionLink();
    auto entriesChanged = [&](int first, int last, bool links = true) {
        if (link)
            link->recallCrossing().noteEntriesChanged(kind, first, last, links);
    };
    // The current data of a library as the console holds it, when the
    // editor cannot follow what the console did to it: received once the
    // answers to the editor's recalls are in, or at once when none awaits.
    auto receiveCurrent = [&](int library) {
        const int index = currentDataIndex(library, 0);
        if (!link || !link->recallCrossing().noteCurrentWritten(library, index))
            api->pushSelectiveRecall(library, index);
    };
    // A recall, or its undo: the current data it wrote, and that of every
    // library the scene recalled with it whose current data it changed.
    auto recalled = [&](int consoleNumber, const LinkedCurrent& linkedBefore) {
        const int current = currentDataIndex(kind, consoleNumber);
        if (!link || !link->recallCrossing().noteCurrentWritten(kind, current))
            return;
        const auto linkedAfter = linkedCurrentData(*api, kind);
        for (std::size_t i = 0; i < kSceneLinked.size(); ++i) {
            if (linkedAfter[i] != linkedBefore[i])
                link->recallCrossing().noteCurrentWritten(kSceneLinked[i],
                                                           currentDataIndex(kSceneLinked[i], 0));
        }
    };

    // Codes that only queue entries for selective reception.
    switch (code) {
    case kLibStr:
        if (kind != kPluginKind)
            break;
        [[fallthrough]];
    case kLibUnStr:
        api->pushSelectiveRecall(kind, n);
        return;
    case kLibUnRcl:
        api->pushSelectiveRecall(kind, currentDataIndex(kind, pair(1)));
        return;
    case kColUnStr:
        api->pushSelectiveRecall(kind, receptionIndex(n));
        return;
    default:
        break;
    }
    // The others act on a library: data blocks that are no library (setup,
    // event list, plug-in data ...) have none.
    if (kind < 0 || kind >= kLibraryKinds)
        return;

    switch (code) {
    case kLibStr:
    case kLibRcl: {
        const std::uint16_t m = pair(1);
        int part = 0;
        int index = 0;
        partAndIndex(kind, m, part, index);
        const LinkedCurrent linkedBefore = code == kLibRcl ? linkedCurrentData(*api, kind) : LinkedCurrent {};
        apply([&](TFunctionLibrary& l) {
            return code == kLibStr ? l.Store(std::uint16_t(part), std::uint16_t(index), n, flags, false, false)
                                   : l.Recall(std::uint16_t(part), std::uint16_t(index), n, flags, false, false);
        });
        if (code == kLibStr) {
            if (link)
                link->recallCrossing().noteStored(kind, n);
        } else {
            recalled(m, linkedBefore);
        }
        attributeExtra = m;
        then = Then::AttributeAndAlert;
        break;
    }
    case kLibStrUd:
        if (!scene)
            return;
        attributeExtra = pair(1);
        {
            // The entry the undo gives its stored data back.
            const int undone = api->MAPI_getIndParam(paramrules::kBackupLibrary, LibStatus::kLibStoreUndoNum,
                                                     short(kind), false, nullptr);
            if (apply([&](TFunctionLibrary& l) { return l.StoreUndo(flags); }) == 0)
                entriesChanged(undone, undone);
            else if (!link || !link->recallCrossing().noteStored(kind, undone))
                api->pushSelectiveRecall(kind, undone); // not followed: as the console holds it
        }
        then = Then::Attribute;
        break;
    case kLibRclUd: {
        if (!scene)
            return;
        then = Then::Alert;
        // The editor undoes the recall itself while its recall undo is the
        // console's (TRecallCrossing).
        const LinkedCurrent linkedBefore = linkedCurrentData(*api, kind);
        if ((!link || link->recallCrossing().followsRecallUndo(kind))
            && apply([&](TFunctionLibrary& l) { return l.RecallUndo(flags, false); }) == 0) {
            recalled(0, linkedBefore);
            break;
        }
        // Not followed: what the undo wrote comes from the console, the
        // current data of the scene and of every library a scene recall
        // undoes with it.
        receiveCurrent(kind);
        for (const int linked : kSceneLinked)
            receiveCurrent(linked);
        break;
    }
    case kLibCpy:
        if (!scene)
            return;
        apply([&](TFunctionLibrary& l) { return l.EditCopy(n, flags); });
        then = Then::Attribute;
        break;
    case kLibPst:
    case kLibIns: {
        if (!scene)
            return;
        const std::uint16_t target = pair(2);
        apply([&](TFunctionLibrary& l) {
            return code == kLibPst ? l.EditPaste(target, flags) : l.EditInsert(target, flags);
        });
        // An insert moves every entry from its place on.
        entriesChanged(target, code == kLibPst ? target : TRecallCrossing::kLastEntry);
        attributeNumber = target;
        then = Then::Attribute;
        break;
    }
    case kLibClr:
        apply([&](TFunctionLibrary& l) { return scene ? l.EditClear(n, true, flags) : l.Clear(n, flags); });
        entriesChanged(n, n);
        then = Then::Attribute;
        break;
    case kLibCut:
        if (!scene)
            return;
        apply([&](TFunctionLibrary& l) { return l.EditCut(n, false, flags); });
        // The entries after it move up.
        entriesChanged(n, TRecallCrossing::kLastEntry);
        then = Then::Attribute;
        break;
    case kLibMov:
        return;
    case kLibEdtUd:
        if (!scene)
            return;
        apply([&](TFunctionLibrary& l) { return l.EditUndo(flags); });
        // Undoing a cut or an insert moves entries back.
        entriesChanged(0, TRecallCrossing::kLastEntry);
        then = Then::Attribute;
        break;
    case kLibTitl: {
        std::array<char, kTitleWidth> title {};
        std::copy_n(message.text.constData(), std::min<qsizetype>(message.text.size(), kTitleWidth), title.begin());
        apply([&](TFunctionLibrary& l) { return l.SetTitle(n, title.data(), flags); });
        then = Then::AttributeAndAlert;
        break;
    }
    case kLibPrtc:
        apply([&](TFunctionLibrary& l) { return l.SetProtect(n, byte(0) != 0, flags); });
        then = Then::AttributeAndAlert;
        break;
    case kLibLink: {
        const std::uint16_t linked = pair(1);
        const bool on = byte(0) != 0;
        const QByteArray& linkedKind = message.text;
        if (linkedKind == "INPATCH_")
            apply([&](TFunctionLibrary& l) { return l.SetInPatch(n, linked, on, flags); });
        else if (linkedKind == "OUTPATCH")
            apply([&](TFunctionLibrary& l) { return l.SetOutPatch(n, linked, on, flags); });
        else if (linkedKind == "HA______")
            apply([&](TFunctionLibrary& l) { return l.SetHALink(n, linked, on, flags); });
        then = Then::AttributeAndAlert;
        break;
    }
    case kLibCmnt: {
        std::array<char, kCommentWidth> comment {};
        std::copy_n(message.text.constData(), std::min<qsizetype>(message.text.size(), kCommentWidth),
                    comment.begin());
        apply([&](TFunctionLibrary& l) { return l.SetComment(n, comment.data(), kCommentWidth, flags); });
        then = Then::AttributeAndAlert;
        break;
    }
    case kLibMidi: {
        std::array<std::uint16_t, kMaxMidiWords> words {};
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = pair(i + 1);
        apply([&](TFunctionLibrary& l) { return l.SetMIDIMessage(n, words.data(), byte(0) != 0, flags); });
        then = Then::AttributeAndAlert;
        break;
    }
    case kLibTime: {
        const std::array<std::uint8_t, 6> record {static_cast<std::uint8_t>((pair(1) - 2000) & 0xFF), byte(0),
                                                 byte(1), byte(2), byte(3), byte(4)};
        apply([&](TFunctionLibrary& l) { return l.SetDateTime(n, record.data(), flags); });
        then = Then::AttributeAndAlert;
        break;
    }
    case kLibGpi:
        apply([&](TFunctionLibrary& l) { return l.SetGPIOutControl(n, byte(0), byte(1), flags); });
        then = Then::AttributeAndAlert;
        break;
    case kLibTrns:
        apply([&](TFunctionLibrary& l) { return l.SetRemoteTransport(n, byte(0), byte(1), flags); });
        then = Then::AttributeAndAlert;
        break;
    case kLibSlct:
        apply([&](TFunctionLibrary& l) { return l.SetRecallSafeMaster(n, byte(0) != 0, flags); });
        then = Then::AttributeAndAlert;
        break;
    case kLibDelay:
        // The flag byte comes first, then the delay.
        apply([&](TFunctionLibrary& l) { return l.SetPGMDelay(n, byte(1), byte(0) != 0, flags); });
        then = Then::AttributeAndAlert;
        break;
    default:
        return;
    }
    // Of the attributes only a link changes what a scene recalls with it.
    if (setsEntryAttribute(code))
        entriesChanged(n, n, code == kLibLink);

    if (then == Then::Attribute || then == Then::AttributeAndAlert)
        api->libraryAttributeChanged(kind, attributeNumber, attributeExtra);
    if (then == Then::Alert || then == Then::AttributeAndAlert) {
        if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr))
            task->alert(true);
    }
}
