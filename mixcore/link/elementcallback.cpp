#include "mixcore/link/elementcallback.h"

#include "mixcore/link/coding/elementgroups.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlibrary.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/library/plugin.h"
#include "mixcore/memory/element.h"
#include "parambind/memapitask.h"

#include <QRecursiveMutex>

#include <algorithm>
#include <array>
#include <vector>

using namespace ConsoleFunctions;

namespace {

// Library events of the change callback.
enum : std::uint32_t {
    kEntryStored = 0,
    kEntryRecalled = 1,
    kEntryDataSet = 2,
    kEntryCleared = 3,
    kEntryUndo = 4,
    kTitleSet = 5,
    kProtectSet = 7,
    kEntryCut = 8,
    kEntryCopied = 9,
    kEntryPasted = 10,
    kEditCleared = 11,
    kEntryInserted = 12,
    kEditUndone = 13,
    kInPatchLinkSet = 15,
    kOutPatchLinkSet = 16,
    kHALinkSet = 17,
    kCommentSet = 18,
    kMidiMessageSet = 19,
    kDateTimeSet = 20,
    kGPIOutSet = 21,
    kRemoteTransportSet = 22,
    kRecallSafeMasterSet = 23,
    kPairMade = 26,
    kPairBroken = 36,
    kCurrentDataSet = 38,
    kPGMDelaySet = 57,
};

// The undo event's kind of undo (w5): a recall undone.
constexpr std::uint32_t kRecallUndone = 2;

// Data written from the file side: the entry goes to the console by
// selective reception.
constexpr std::uint32_t kFromFileFlag = 0x2000;

// The plug-in card data of a scene in the four slots.
constexpr std::array<int, 4> kPluginSlotOffsets {0, 512, 1024, 1536};

// The scene-store indicator: kBackupLibrary / kLibLast of channel 0.
constexpr short kBackupLibrary = 302;
constexpr short kLibLast = 1;

// Pair elements and the console's channel base of their channels.
constexpr int kInputPair = 30;
constexpr int kMixPair = 28;
constexpr int kMatrixPair = 76;

// The library kinds a scene links to.
constexpr int kLinkInPatch = 1;
constexpr int kLinkOutPatch = 2;
constexpr int kLinkHA = 11;

// A scene's links in the current data: the element of each linked library,
// with its switch and the linked entry's number plus one.
struct SceneLink {
    short element;
    int kind;
};
constexpr SceneLink kSceneLinks[] = {{15, kLinkInPatch}, {16, kLinkOutPatch}, {17, kLinkHA}};
constexpr short kLinkOn = 0;
constexpr short kLinkNo = 1;

bool pairBase(std::uint32_t element, int& base)
{
    switch (element) {
    case kInputPair: base = 0; return true;
    case kMixPair: base = 256; return true;
    case kMatrixPair: base = 512; return true;
    default: return false;
    }
}

bool handledKind(std::uint32_t kind)
{
    switch (kind) {
    case kEntryStored: case kEntryRecalled: case kEntryDataSet: case kEntryCleared: case kEntryUndo:
    case kTitleSet: case kProtectSet: case kEntryCopied: case kEditCleared: case kInPatchLinkSet:
    case kOutPatchLinkSet: case kHALinkSet: case kCommentSet: case kMidiMessageSet: case kDateTimeSet:
    case kGPIOutSet: case kRemoteTransportSet: case kRecallSafeMasterSet: case kPairMade: case kPairBroken:
    case kCurrentDataSet: case kPGMDelaySet:
    case kEntryCut: case kEntryPasted: case kEntryInserted: case kEditUndone:
        return true;
    default:
        return false;
    }
}

// Events that change library entries (their data, title, comment,
// protection or one of their links and settings; a copy only fills the
// clipboard) without any further bookkeeping of their own: the session
// holds the libraries, so each leaves it modified, whether the editor made
// the change or the console did.
bool changesEntry(std::uint32_t kind)
{
    switch (kind) {
    case kEntryCleared: case kTitleSet: case kProtectSet: case kEntryCut: case kEntryPasted: case kEditCleared:
    case kEntryInserted: case kEditUndone: case kInPatchLinkSet: case kOutPatchLinkSet: case kHALinkSet:
    case kCommentSet: case kMidiMessageSet: case kDateTimeSet: case kGPIOutSet: case kRemoteTransportSet:
    case kRecallSafeMasterSet: case kPGMDelaySet:
        return true;
    default:
        return false;
    }
}

// What a recall of the editor read and wrote: the entry and the current
// data it went into; for a scene also the current data of every library a
// scene links (a changed scene may link others), and the entries of those
// its recall recalled with it (the links it left in the current data).
std::vector<TRecallCrossing::Recalled> recalledBy(const CorvoIMemAPI& api, const TLibStoreRecallRec& recall)
{
    const auto current = [](int kind, int consoleNumber) {
        return TRecallCrossing::Block {kind, currentDataIndex(kind, consoleNumber)};
    };
    TRecallCrossing::Recalled entry {
        recall.kind, recall.number, current(recall.kind, consoleNumber(recall.kind, recall.part, recall.index)), {}};
    if (recall.kind != kSceneKind)
        return {entry};
    std::vector<TRecallCrossing::Recalled> linked;
    for (const SceneLink& link : kSceneLinks) {
        entry.linkable.push_back(current(link.kind, 0));
        const int number = api.MAPI_getIndParam(link.element, kLinkNo, 0, false, nullptr);
        if (api.MAPI_getIndParam(link.element, kLinkOn, 0, false, nullptr) != 0 && number > 0)
            linked.push_back({link.kind, number - 1, current(link.kind, 0), {}});
    }
    linked.push_back(std::move(entry));
    return linked;
}

} // namespace

void rx8c_callback(CallbackParams params)
{
    // Value and dirty announcements come with every write: they are of no
    // interest here and cost nothing.
    if (!handledKind(params.kind))
        return;
    auto* memory = dynamic_cast<CorvoCMixerMemory*>(params.memory);
    if (CorvoIMemAPI* api = memory ? memory->owner() : nullptr)
        api->elementChanged(params);
}

bool getLibBaseInfo(int element, int parameter, NS_LookupUtility::element_s& out)
{
    const auto groups = NS_SyncUtil::elementGroups();
    for (std::size_t i = groups.size(); i-- > 0;) {
        if (groups[i].first <= element) {
            if (element > groups[i].last)
                return false; // past the last group
            out.element = static_cast<std::uint16_t>(element - groups[i].first);
            out.parameter = static_cast<std::uint8_t>(parameter & 0xFF);
            out.group = static_cast<std::uint8_t>(i + 1);
            return true;
        }
    }
    return false;
}

void CorvoIMemAPI::elementChanged(const CallbackParams& params)
{
    Locker locker(*this);
    const bool forConsole = (params.mask & MAPI_dkxFlags(nullptr)) != 0;
    if (forConsole)
        changeForConsole();
    const auto kind = static_cast<int>(params.data[0]);
    const std::uint32_t number = params.data[1];
    const std::uint32_t w4 = params.data[2];
    const std::uint32_t w5 = params.data[3];
    const auto entry = static_cast<int>(number);
    // Messages that wait for the console's reply, and the ones behind them,
    // leave through the ordered sender: this runs under the API lock, which
    // must not be held while a reply is awaited.
    constexpr TSendMode post = TSendMode::Post;

    switch (params.kind) {
    case kEntryStored: {
        if (forConsole)
            sendLibStoreRecallCommand(this, {kind, entry, static_cast<std::int32_t>(w4), static_cast<std::int32_t>(w5)},
                                      QByteArrayLiteral("LibStr__"), post);
        if (CElement* indicator = paramElement(kBackupLibrary))
            indicator->SetIndParamDirty(0, kLibLast, MAPI_dirtyAllFlags(nullptr) & ~MAPI_dkxFlags(nullptr));
        if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
            task->alertProxy(kBackupLibrary, kLibLast, 0);
        markSessionModified();
        MAPI_flushUndoBuffers();
        break;
    }
    case kEntryRecalled: {
        // The console takes the recall when its message arrives; the request
        // behind it tells which of the console's changes came before.
        const TLibStoreRecallRec recalled {kind, entry, static_cast<std::int32_t>(w4), static_cast<std::int32_t>(w5)};
        if (forConsole && sendLibStoreRecallCommand(this, recalled, QByteArrayLiteral("LibRcl__"), post) == 0)
            sendRecallOrderRequest(this, recalledBy(*this, recalled));
        if (kind == kEffectKind)
            activateEffectUnitEditor(static_cast<int>(w5));
        markSessionModified();
        MAPI_flushUndoBuffers();
        break;
    }
    case kEntryDataSet:
        if (params.mask & kFromFileFlag) {
            pushSelectiveRecall(kind, entry, true);
            if (kind == kSceneKind) {
                for (int offset : kPluginSlotOffsets)
                    pushSelectiveRecall(kPluginKind, entry + offset, true);
            }
            markSessionModified();
        }
        break;
    case kEditCleared:
        // A scene cleared in the list loses its slot-card data with it, whoever cleared it.
        if (kind == kSceneKind && mixerMemory() && mixerMemory()->pluginStore())
            mixerMemory()->pluginStore()->EditClear(static_cast<std::uint16_t>(number & 0x7FFF));
        [[fallthrough]];
    case kEntryCleared:
        if (forConsole)
            sendLibEditCommand(this, eLibClear, static_cast<std::uint16_t>(number), 0, 0, libKindNameBytes(kind), post);
        break;
    case kEntryUndo:
        // An undone recall is a recall for the console as well.
        if (forConsole && w4 != 0 && sendLibUndoCommand(this, kind, static_cast<int>(w5), post) == 0
            && w5 == kRecallUndone)
            sendRecallOrderRequest(this);
        markSessionModified();
        break;
    case kTitleSet:
        if (forConsole)
            sendTitleCommand(this, {kind, entry}, post);
        break;
    case kProtectSet:
        if (forConsole)
            sendProtectCommand(this, {kind, entry, static_cast<std::int32_t>(w4)}, post);
        libraryAttributeChanged(kind, entry, 0);
        break;
    case kEntryCopied:
        if (forConsole)
            sendLibEditCommand(this, eLibCopy, static_cast<std::uint16_t>(number), 0, 0, libKindNameBytes(kind), post);
        break;
    case kInPatchLinkSet:
    case kOutPatchLinkSet:
    case kHALinkSet: {
        const int linked = params.kind == kInPatchLinkSet ? kLinkInPatch
                           : params.kind == kOutPatchLinkSet ? kLinkOutPatch
                                                             : kLinkHA;
        if (forConsole)
            sendLibLinkCommand(this, kind, entry, linked, static_cast<int>(w5 & 0xFFFF), w4 != 0, post);
        break;
    }
    case kCommentSet:
        if (forConsole) {
            char comment[32] = {};
            if (libraryOperation(kind, [&](TFunctionLibrary& l) {
                    return l.GetComment(static_cast<std::uint16_t>(number), comment);
                }) == 0)
                sendLibCommentCommand(this, kind, entry, QByteArray(comment, sizeof comment), post);
        }
        break;
    case kMidiMessageSet:
        if (forConsole) {
            // A MIDI message has at most twenty words, whatever the event says.
            std::array<std::uint16_t, 20> words {};
            const int count = static_cast<int>(std::min<std::uint32_t>(w4 / 2, words.size()));
            bool enable = true;
            if (libraryOperation(kind, [&](TFunctionLibrary& l) {
                    return l.GetMIDIMessage(static_cast<std::uint16_t>(number), words.data(), &enable);
                }) == 0)
                sendLibMIDILinkCommand(this, kind, entry, words.data(), count, enable, post);
        }
        break;
    case kDateTimeSet:
        if (forConsole)
            sendLibTimeStampCommand(this, kind, entry, int((w4 >> 16) & 0xFF) + 2000, int((w4 >> 8) & 0xFF),
                                    int(w4 & 0xFF), int((w5 >> 16) & 0xFF), int((w5 >> 8) & 0xFF), int(w5 & 0xFF),
                                    post);
        break;
    case kGPIOutSet:
        if (forConsole)
            sendLibGPICommand(this, kind, entry, int(w4 & 0xFF), int(w5 & 0xFF), post);
        break;
    case kRemoteTransportSet:
        if (forConsole)
            sendLibRmtTransportCommand(this, kind, entry, int(w4 & 0xFF), int(w5 & 0xFF), post);
        break;
    case kRecallSafeMasterSet:
        if (forConsole)
            sendLibSelRecallCommand(this, kind, entry, w4 != 0, post);
        break;
    case kPairMade:
    case kPairBroken: {
        int base = 0;
        if (forConsole && pairBase(params.data[0], base)) {
            const QByteArray mode = params.kind == kPairBroken ? QByteArrayLiteral("PAIROFF_")
                                    : w5 != 0                 ? QByteArrayLiteral("PAIRONRS")
                                                              : QByteArrayLiteral("PAIRONCP");
            sendPairCommand(this, int((base + number) & 0xFFFF), int((base + w4) & 0xFFFF), mode, post);
        }
        break;
    }
    case kCurrentDataSet:
        if (kind == kEffectKind && static_cast<int>(w5) == MAPI_selectedEffectUnit(nullptr))
            activateEffectUnitEditor(static_cast<int>(w5));
        markSessionModified();
        break;
    case kPGMDelaySet:
        if (forConsole)
            sendLibPGMDelayCommand(this, kind, entry, int(w4 & 0xFF), int(w5 & 0xFF), post);
        break;
    default:
        break;
    }
    if (changesEntry(params.kind))
        markSessionModified();
    // What the operation marked for the console besides its function (the
    // current title a store with a title gives, say) goes now, while it is
    // true: left marked, it would go with whatever wakes the worker next,
    // over what the console has done since. The library status is not among
    // it: the console writes its own with the function.
    if (forConsole) {
        if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
            task->alert(true);
    }
}

void CorvoIMemAPI::libraryAttributeChanged(int kind, int entry, int attribute)
{
    // The companion emits on the GUI thread and posts from any other.
    if (CorvoIMemAPIQObject* qself = companion())
        qself->emit_libAttrChanged(kind, entry, attribute);
}

bool CorvoIMemAPI::windowControlFromConsole() const
{
    IPrefsQuery* prefs = MAPI_prefs();
    return prefs && prefs->PQ_value(Pref::ObeyWindowControl).toBool();
}
