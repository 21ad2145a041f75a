// The total recall against the real memory API and the test console, both
// with their own libraries filled with valid entries: every entry and the
// current data land in both directions, with and without Fast Sync, byte for
// byte; the console's refusals; cancellation, a failing library,
// destruction and a new session during a recall; a selective recall; the
// progress total; the library undo a full receive leaves behind; console
// changes while the recall reads what it sends; the caller's cancel word.

#include "tests/mixcore/online/recallfixture.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/link/recalllists.h"
#include "mixcore/link/onlinestate.h"
#include "mixcore/link/totalrecalltask.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/tresponsehandler.h"
#include "testconsole/libraryfill.h"
#include "testconsole/testconsole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QPushButton>
#include <QRecursiveMutex>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kPluginKind = LibKindTable::kPluginKindNumber;
constexpr long kCancelledCode = kCancelled;
constexpr short kInputFader = 39;
using NS_SyncUtil::TParamChange;
using NS_SyncUtil::kBulkBlockData;

// The memory API's own library access, telling a test of every store the
// recall makes (a test acts on the console at a chosen point of the recall).
class WatchedLibraryAccess : public TMemAPIRecallLibraryAccess {
public:
    explicit WatchedLibraryAccess(CorvoIMemAPI& api) : TMemAPIRecallLibraryAccess(api) {}
    long store(int kind, int index, const QByteArray& data) override
    {
        const long refused = refusal ? refusal(kind, index) : 0;
        const long result = refused != 0 ? refused : TMemAPIRecallLibraryAccess::store(kind, index, data);
        if (onStore)
            onStore(kind, index);
        return result;
    }
    std::function<void(int kind, int index)> onStore;
    // A store this answers non-zero for is refused with that code.
    std::function<long(int kind, int index)> refusal;
};

using LibraryFill::Filled;

class TotalRecall : public RecallFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecallFixture::SetUp());
        setup.listMs = 3000;
        setup.usageMs = 3000;
        setup.bulk.ackMs = 3000;
        setup.bulk.entryMs = 3000;
        setup.bulk.drainMs = 60;
        api->setRecallSetup(setup);
    }

    QList<Filled> fill(const LibraryFill::Side& side, std::uint32_t seed, LibraryFill::Options options = {})
    {
        options.seed = seed;
        const LibraryFill::Result result = LibraryFill::fillLibraries(side, options);
        EXPECT_EQ(result.failure, 0) << seed;
        return result.written;
    }
    // The current data a full recall moves: every channel of the rows it
    // takes (slot-card data only when sending).
    static QList<Filled> fullRecallCurrentData(bool toConsole)
    {
        QList<Filled> out;
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            const bool plugin = row->kindNumber == kPluginKind;
            if ((row->transferMask & 0x06) == 0x06 && (!plugin || toConsole))
                for (int i = 0; i < row->currentDataCount; ++i)
                    out.append({row->kindNumber, int(plugin ? row->indexBase : 0) + row->currentDataIndex + i});
        }
        return out;
    }
    // The blocks that differ between the editor and the console, as
    // "kind:index" one after the other.
    std::string differing(const QList<Filled>& blocks) const
    {
        QStringList out;
        for (const Filled& f : blocks)
            if (editor.read(f.kind, f.index) != onConsole.read(f.kind, f.index))
                out << QStringLiteral("%1:%2").arg(f.kind).arg(f.index);
        return out.join(QLatin1Char(' ')).toStdString();
    }
    // Every parameter of every channel where the console's memory and the
    // editor's differ, or where the editor reads another value than the
    // console holds, as "element/parameter/channel editor:console" lines.
    // The effect element is read through its display positions (two memory
    // parameters may show as one value), so only its stored values count.
    std::string memoryDifferences(bool sent)
    {
        constexpr std::uint32_t kEffect = 118;
        constexpr std::uint32_t kLibraryExtra = 294;
        constexpr std::uint32_t kMatrixPairCopy = 300;
        constexpr std::uint32_t kLibraryStatus = 302;
        std::string out;
        api->MAPI_lock(true);
        const CMixerMemory* mixer = api->mixerMemory();
        for (std::uint32_t e = 1; e < mixer->GetElementCount(); ++e) {
            // What a store makes for an entry's header: the column stored
            // last (kBackupLibraryExtra) and the copies of the surround, pair
            // and mix-type settings at that store (295 to 300). Each side
            // writes them only when it stores an entry itself; no recall list
            // and no bulk block carries them.
            if (e >= kLibraryExtra && e <= kMatrixPairCopy)
                continue;
            const CElement* element = mixer->GetElement(e);
            for (std::uint32_t p = 0; p < element->GetNumParams(); ++p)
                for (std::uint32_t c = 0; c < element->GetChannels(); ++c) {
                    const std::int32_t theirs = console.consoleValue(int(e), int(p), int(c));
                    const std::int32_t ours = element->GetIndParamCore(c, p, kPreviewStateCurrent);
                    const std::int32_t shown =
                        e == kEffect ? ours : api->MAPI_getIndParam(short(e), short(p), short(c), false, nullptr);
                    if (ours == theirs && shown == theirs)
                        continue;
                    // The undo numbers of a library without that undo
                    // (kBackupLibrary 5, 6, 9 and 12 on its channel) range
                    // over one number, the library's lowest entry. The
                    // console keeps its power-on 0 there, below the range of
                    // the libraries that begin at 1, and the editor's write
                    // clamps the 0 it receives into the range.
                    const std::int32_t lowest = element->GetIndParamMin(p, c);
                    if (!sent && e == kLibraryStatus && lowest == element->GetIndParamMax(p, c) && theirs < lowest
                        && ours == lowest && shown == lowest)
                        continue;
                    out += std::to_string(e) + "/" + std::to_string(p) + "/" + std::to_string(c) + " "
                           + std::to_string(ours) + (shown != ours ? " (read " + std::to_string(shown) + ")" : "")
                           + ":" + std::to_string(theirs) + "\n";
                }
        }
        api->MAPI_lock(false);
        return out;
    }
    bool holds(const LibraryFill::Side& side, int kind, int index) const { return !side.read(kind, index).isEmpty(); }
    IMemAPI::TLibData limits(int kind, int recordKind = -1) const
    {
        if (recordKind < 0)
            recordKind = findLibInfo(static_cast<unsigned short>(kind))->recordKind;
        IMemAPI::TLibData info;
        EXPECT_EQ(api->MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(recordKind)), kOk);
        return info;
    }
    int firstEntry(int kind) const { return LibraryFill::firstFilledEntry(kind, limits(kind)); }
    // A bulk request for a library letter and entry, as the editor sends it.
    static QByteArray bulkRequest(char letter, int index)
    {
        return QByteArray::fromHex("F07D202A0B") + letter + char((index >> 7) & 0x7F) + char(index & 0x7F);
    }
    int receivedMatching(const QByteArray& start, const QByteArray& containing = {}) const
    {
        int n = 0;
        for (const QByteArray& m : console.received())
            n += m.startsWith(start) && m.contains(containing) ? 1 : 0;
        return n;
    }
    int receivedMatchingHex(const QByteArray& hexStart, const QByteArray& containing = {}) const
    {
        return receivedMatching(QByteArray::fromHex(hexStart), containing);
    }

    TTotalRecallSetup setup;
    const LibraryFill::Side editor = LibraryFill::editorSide(*api);
    const LibraryFill::Side onConsole = LibraryFill::consoleSide(console);
};

// The request for kKA316Host (the prologue's first address).
const QByteArray kPrologueStart = "F07D302A0B08010101F7";

TEST_F(TotalRecall, AWholeReceiveLandsEveryEntryAndTheCurrentDataWithAndWithoutFastSync)
{
    std::uint32_t seed = 1;
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "Fast Sync" : "plain");
        setFastSync(fast);
        // The editor holds other entries, one more in each library, which
        // the console does not hold.
        LibraryFill::Options more;
        more.entriesPerLibrary = 4;
        const QList<Filled> own = fill(editor, seed++, more);
        const QList<Filled> entries = fill(onConsole, seed++);
        ASSERT_FALSE(differing(entries).empty());
        progress.texts.clear();

        EXPECT_EQ(recall(false), 0);
        EXPECT_EQ(differing(entries), "");
        EXPECT_EQ(differing(fullRecallCurrentData(false)), "");
        EXPECT_EQ(differing(own), "") << "the entries the console does not hold are cleared";
        EXPECT_EQ(progress.texts.filter(" via Fast Sync").isEmpty(), !fast);
        EXPECT_EQ(progress.texts.filter("%").join('\n').toStdString(), "") << "no progress text shows a placeholder";
        EXPECT_EQ(console.consoleValue(398, 1, 0), 0) << "the codec is off after the recall";
        EXPECT_EQ(console.consoleValue(366, 0, 1), 0) << "the console knows the synchronisation has ended";
    }
    EXPECT_EQ(progress.offGuiThread, 0) << "progress is reported on the GUI thread";
    EXPECT_TRUE(progress.errors.isEmpty());
}

TEST_F(TotalRecall, AWholeSendLandsEveryEntryAndTheCurrentDataWithAndWithoutFastSync)
{
    std::uint32_t seed = 11;
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "Fast Sync" : "plain");
        setFastSync(fast);
        LibraryFill::Options more;
        more.entriesPerLibrary = 4;
        const QList<Filled> theirs = fill(onConsole, seed++, more);
        const QList<Filled> entries = fill(editor, seed++);
        progress.texts.clear();

        const long result = recall(true);
        EXPECT_EQ(result, 0) << progress.texts.last().toStdString();
        EXPECT_EQ(differing(entries), "");
        QList<Filled> current = fullRecallCurrentData(true);
        // The console's slot-card data takes the block of the card's last scene.
        current.removeIf([](const Filled& f) { return f.kind == kPluginKind; });
        EXPECT_EQ(differing(current), "");
        EXPECT_EQ(differing(theirs), "") << "the entries the editor does not hold are cleared";
        EXPECT_EQ(progress.texts.filter(" via Fast Sync").isEmpty(), !fast);
        EXPECT_EQ(progress.texts.filter("%").join('\n').toStdString(), "") << "no progress text shows a placeholder";
    }
    EXPECT_TRUE(progress.errors.isEmpty());
}

// After a clean recall each way the two memories are equal, parameter by
// parameter on every channel, and the editor reads every value as the console
// holds it; the exceptions are what no recall carries and what the editor's
// own rules make of a value it receives, each named where it is allowed.
TEST_F(TotalRecall, AfterACleanRecallEachWayBothMemoriesHoldTheSameValues)
{
    std::uint32_t seed = 41;
    for (bool toConsole : {true, false}) {
        SCOPED_TRACE(toConsole ? "sent" : "received");
        fill(editor, seed++);
        fill(onConsole, seed++);
        ASSERT_NE(memoryDifferences(toConsole), "");
        EXPECT_EQ(recall(toConsole), 0) << progress.lastText().toStdString();
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        EXPECT_EQ(memoryDifferences(toConsole), "");
    }
}

TEST_F(TotalRecall, TheProgressTotalIsTheSumOfEveryPhaseAndAnUnusedEntryIsClearedWithoutARequest)
{
    LibraryFill::Options more;
    more.entriesPerLibrary = 4;
    fill(editor, 3, more);
    const QList<Filled> entries = fill(onConsole, 4);
    // The editor's fourth scene is unused on the console.
    const int unused = firstEntry(0) + 3;
    ASSERT_TRUE(holds(editor, 0, unused));
    ASSERT_FALSE(holds(onConsole, 0, unused));
    ASSERT_EQ(recall(false), 0);
    EXPECT_FALSE(holds(editor, 0, unused));
    EXPECT_EQ(differing(entries), "");
    EXPECT_EQ(receivedMatching(bulkRequest('M', unused)), 0) << "no bulk request for it";
    EXPECT_EQ(receivedMatching(bulkRequest('M', unused - 1)), 1);

    int libraryJobs = 0;
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
        const bool plugin = row->kindNumber == kPluginKind;
        if ((row->transferMask & 0x06) == 0x06 && !plugin)
            libraryJobs += row->currentDataCount;
        if (row->kindNumber >= 0 && (row->transferMask & 0x02)) {
            // Every entry above the presets, up to the highest.
            const IMemAPI::TLibData info = limits(row->kindNumber, row->recordKind);
            libraryJobs += info.highest - (info.lowest + info.readOnlyMax + (info.lowest == 0 && !plugin ? 1 : 0)) + 1;
        }
    }
    const int expected = 1 + 2 * RecallLists::countJobs(*api, RecallLists::consoleInformation(), false)
        + RecallLists::countJobs(*api, OnlineState::initialSyncList(), false)
        + RecallLists::countJobs(*api, RecallLists::prologue(), false)
        + RecallLists::countJobs(*api, RecallLists::epilogue(), false) + libraryJobs + 4;
    EXPECT_EQ(progress.lastTotal, expected);
    EXPECT_EQ(progress.lastDone, expected);
    EXPECT_TRUE(progress.texts.last().startsWith("Operation succeeded [")) << progress.texts.last().toStdString();
}

TEST_F(TotalRecall, TheConsolesStateRefusesTheRecallBeforeAnyPrologue)
{
    struct Case {
        const char* what;
        bool toConsole;
        int element, parameter, channel;
        long expected;
    };
    const Case cases[] = {
        {"start-up synchronisation", false, 399, 2, 0, -666},
        {"loading", false, 399, 3, 0, -665},
        {"load lock when sending", true, 328, 16, 0, -664},
    };
    for (const Case& c : cases) {
        console.setConsoleValue(c.element, c.parameter, c.channel, 1);
        api->MAPI_setIndParam(short(c.element), short(c.parameter), short(c.channel), 1, 0, IMemAPI::ePostNone);
        console.clearReceived();
        progress.errors.clear();
        EXPECT_EQ(recall(c.toConsole), c.expected) << c.what;
        EXPECT_EQ(receivedMatchingHex(kPrologueStart), 0) << c.what;
        EXPECT_EQ(receivedMatchingHex("F07D002A"), 0) << c.what << ": no bulk block";
        EXPECT_EQ(progress.errors, QList<long>({c.expected})) << c.what;
        EXPECT_TRUE(progress.texts.last().startsWith("Failure [")) << c.what;
        EXPECT_EQ(console.consoleValue(366, 0, 1), 0) << c.what;
        console.setConsoleValue(c.element, c.parameter, c.channel, 0);
        api->MAPI_setIndParam(short(c.element), short(c.parameter), short(c.channel), 0, 0, IMemAPI::ePostNone);
    }
}

TEST_F(TotalRecall, ACancelDuringAWaitEndsTheRecallAtOnceAndWritesNoEntry)
{
    // A wait far longer than the tests' deadline: only its end by the cancel
    // lets the recall finish within it.
    setup.bulk.entryMs = 4 * TestWait::kDeadlineMs;
    api->setRecallSetup(setup);
    LibraryFill::Options scenes;
    scenes.kinds = [](int kind) { return kind == 0; };
    scenes.currentData = false;
    scenes.slotCards = false;
    fill(editor, 5, scenes);
    fill(onConsole, 6, scenes);
    // A scene of several blocks whose first block gets lost: the reception
    // waits with blocks it cannot use.
    const int number = firstEntry(0);
    const QByteArray before = editor.read(0, number);
    ASSERT_GT(onConsole.read(0, number).size(), kBulkBlockData);
    ASSERT_NE(onConsole.read(0, number), before);
    console.dropNextBulkBlocks(1);
    CorvoIMemAPI::TSelection selection;
    selection[0] = QBitArray(number + 1);
    selection[0].setBit(number);
    finished.reset();
    ASSERT_EQ(api->MAPI_totalRecallEx(&selection, false, 0, &progress, nullptr, nullptr), kOk);
    ASSERT_TRUE(waitUntil([&] { return receivedMatching(bulkRequest('M', number)) == 1; }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));

    api->MAPI_cancelRecall();
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); })) << "the wait was not ended";
    EXPECT_EQ(*finished, kCancelledCode);
    EXPECT_EQ(editor.read(0, number), before) << "no half-written entry";
    EXPECT_TRUE(progress.errors.isEmpty()) << "a cancel is not reported as a failure";
    EXPECT_FALSE(api->totalRecallInProgress());
}

TEST_F(TotalRecall, AFailingLibraryStopsTheRecallAndIsNamed)
{
    WatchedLibraryAccess access(*api);
    setup.access = &access;
    setup.bulk.entryMs = 300;
    api->setRecallSetup(setup);
    const QList<Filled> own = fill(editor, 7);
    fill(onConsole, 8);
    // Once the EQ library is in, the console loses every block.
    const int lastEq = limits(5).highest;
    access.onStore = [&](int kind, int index) {
        if (kind == 5 && index == lastEq)
            console.dropNextBulkBlocks(1000000);
    };
    EXPECT_EQ(recall(false), TBulkTransfer::kNoReply);
    EXPECT_EQ(progress.errors, QList<long>({TBulkTransfer::kNoReply}));
    EXPECT_TRUE(progress.texts.last().contains("Gate Library")) << progress.texts.last().toStdString();
    QList<Filled> untouched = own;
    untouched.removeIf([&](const Filled& f) { return f.kind != 7 && f.kind != 8; });
    ASSERT_FALSE(untouched.isEmpty());
    for (const Filled& f : untouched)
        EXPECT_NE(editor.read(f.kind, f.index), onConsole.read(f.kind, f.index))
            << f.kind << ":" << f.index << ": the failing library and those after it keep the editor's entries";
    EXPECT_EQ(console.consoleValue(366, 0, 1), 0);
    api->setRecallSetup({});
}

TEST_F(TotalRecall, ASelectiveRecallMovesOnlyTheChosenEntries)
{
    LibraryFill::Options three;
    fill(editor, 9, three);
    fill(onConsole, 10, three);
    const int gate = firstEntry(7) + 1;
    const int otherGate = gate + 1;
    constexpr int kCurrentScene = 512;
    CorvoIMemAPI::TSelection selection;
    selection[7] = QBitArray(gate + 1);
    selection[7].setBit(gate);
    selection[0] = QBitArray(kCurrentScene + 1);
    selection[0].setBit(kCurrentScene);
    const QByteArray otherBefore = editor.read(7, otherGate);
    ASSERT_FALSE(differing({{7, gate}}).empty());
    console.clearReceived();
    EXPECT_EQ(recall(false, &selection), 0);
    EXPECT_EQ(receivedMatchingHex("F07D202A"), 2) << "two bulk requests";
    EXPECT_EQ(differing({{7, gate}, {0, kCurrentScene}}), "");
    EXPECT_EQ(editor.read(7, otherGate), otherBefore);
    EXPECT_EQ(receivedMatchingHex("F07D302A0B00", "LibExist"), 0) << "no usage query when receiving";
    EXPECT_EQ(receivedMatchingHex(kPrologueStart), 0) << "no prologue";

    // Sending the same selection sends only those entries; a chosen entry
    // the editor does not hold is cleared on the console.
    LibraryFill::Options gates;
    gates.kinds = [](int kind) { return kind == 7; };
    gates.currentData = false;
    fill(editor, 12, gates);
    gates.entriesPerLibrary = 4;
    fill(onConsole, 13, gates);
    const int emptyGate = firstEntry(7) + 3;
    ASSERT_FALSE(holds(editor, 7, emptyGate));
    ASSERT_TRUE(holds(onConsole, 7, emptyGate));
    selection[7] = QBitArray(emptyGate + 1);
    selection[7].setBit(gate);
    selection[7].setBit(emptyGate);
    ASSERT_FALSE(differing({{7, gate}}).empty());
    const QByteArray consoleOther = onConsole.read(7, otherGate);
    console.clearReceived();
    EXPECT_EQ(recall(true, &selection), 0);
    const int sceneBlocks = int((editor.read(0, kCurrentScene).size() + kBulkBlockData - 1) / kBulkBlockData);
    EXPECT_EQ(receivedMatchingHex("F07D002A"), 1 + sceneBlocks) << "the gate entry's block and the scene's";
    EXPECT_EQ(differing({{7, gate}, {0, kCurrentScene}}), "");
    EXPECT_FALSE(holds(onConsole, 7, emptyGate));
    EXPECT_EQ(onConsole.read(7, otherGate), consoleOther);
}

// The status of a library whose entry a selective recall moves (the
// selected and last entry, the edit marks of its current data and title)
// and its current title: a receive reads them from the console afterwards,
// each of them; a send asks for none and leaves the editor's as they were.
TEST_F(TotalRecall, ASelectiveReceiveReadsTheStatusAndTitleOfItsLibraryAndASendDoesNot)
{
    constexpr int kGate = 7;
    constexpr short kLibraryStatus = 302;
    constexpr short kLibraryTitle = 291;
    LibraryFill::Options gates;
    gates.kinds = [](int kind) { return kind == kGate; };
    gates.currentData = false;
    fill(editor, 21, gates);
    fill(onConsole, 22, gates);
    const int gate = firstEntry(kGate);
    CorvoIMemAPI::TSelection selection;
    selection[kGate] = QBitArray(gate + 1);
    selection[kGate].setBit(gate);
    const int titleWords = api->MAPI_getNumParams(kLibraryTitle, nullptr);
    ASSERT_GT(titleWords, 0);
    // Every word of the title and the status parameters, on the library's
    // channel (in this order: a title written in the editor marks it
    // edited).
    std::vector<std::pair<short, short>> addresses;
    for (short p = 0; p < titleWords; ++p)
        addresses.push_back({kLibraryTitle, p});
    for (short p : {short(LibStatus::kLibNow), short(LibStatus::kLibLast), short(LibStatus::kLibEditFlag),
                    short(LibStatus::kLibEditTitleFlag)})
        addresses.push_back({kLibraryStatus, p});
    // Values of one side, another for each address and side.
    const auto valueOf = [&](std::size_t i, int side) -> std::int32_t {
        if (addresses[i].first == kLibraryTitle)
            return 0x41424320 + side * 0x10000 + std::int32_t(i); // "ABC " and on
        return addresses[i].second < short(LibStatus::kLibEditFlag) ? gate + side : side;
    };
    const auto editorValues = [&] {
        std::vector<std::int32_t> out;
        for (const auto& [e, p] : addresses)
            out.push_back(api->MAPI_getIndParam(e, p, kGate, false, nullptr));
        return out;
    };
    const auto place = [&](int editorSide, int consoleSide) {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const auto [e, p] = addresses[i];
            ASSERT_EQ(api->MAPI_setIndParam(e, p, kGate, valueOf(i, editorSide), 0x1FFF & ~0x20u, IMemAPI::ePostNone),
                      kOk);
            ASSERT_TRUE(console.setConsoleValue(e, p, kGate, valueOf(i, consoleSide)));
        }
    };
    const auto sideValues = [&](int side) {
        std::vector<std::int32_t> out;
        for (std::size_t i = 0; i < addresses.size(); ++i)
            out.push_back(valueOf(i, side));
        return out;
    };

    {
        SCOPED_TRACE("receive");
        // The editor's marks set, the console's clear.
        ASSERT_NO_FATAL_FAILURE(place(1, 0));
        ASSERT_EQ(editorValues(), sideValues(1));
        EXPECT_EQ(recall(false, &selection), 0);
        EXPECT_EQ(editorValues(), sideValues(0));
    }
    {
        SCOPED_TRACE("send");
        ASSERT_NO_FATAL_FAILURE(place(1, 0));
        ASSERT_EQ(editorValues(), sideValues(1));
        console.clearReceived();
        EXPECT_EQ(recall(true, &selection), 0);
        QStringList asked;
        for (const auto& [e, p] : addresses) {
            QByteArray request;
            ASSERT_EQ(NS_SyncUtil::encodeParamRequest(request, 0, e, p, kGate), NS_SyncUtil::kLinkOk);
            if (console.received().contains(request))
                asked << QStringLiteral("%1/%2/%3").arg(e).arg(p).arg(kGate);
        }
        EXPECT_EQ(asked.join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(editorValues(), sideValues(1));
    }
}

TEST_F(TotalRecall, AFullReceiveAloneClearsTheLibraryUndo)
{
    fill(editor, 13);
    fill(onConsole, 14);
    struct Case {
        const char* what;
        bool toConsole;
        bool selective;
        unsigned int flags;
        bool cleared;
    };
    const Case cases[] = {
        {"selective receive", false, true, 0, false},
        {"send", true, false, 0, false},
        {"receive of the current data alone", false, false, TTotalRecallTask::kCurrentDataOnly, false},
        {"full receive", false, false, 0, true},
    };
    const int eq = firstEntry(5);
    const int scene = firstEntry(0);
    for (const Case& c : cases) {
        QObject* eqEntry = nullptr;
        QObject* sceneEntry = nullptr;
        ASSERT_EQ(api->MAPI_getLibInfo(5, short(eq), &eqEntry, nullptr, false, 0), kOk);
        ASSERT_EQ(api->MAPI_getLibInfo(0, short(scene), &sceneEntry, nullptr, false, 0), kOk);
        eqEntry->setProperty("lib_title", QStringLiteral("Undo EQ"));
        sceneEntry->setProperty("lib_title", QStringLiteral("Undo Scene"));
        ASSERT_TRUE(eqEntry->property("lib_undo").toBool()) << c.what;
        ASSERT_TRUE(sceneEntry->property("lib_undo").toBool()) << c.what;
        CorvoIMemAPI::TSelection selection;
        selection[5] = QBitArray(eq + 1);
        selection[5].setBit(eq);
        EXPECT_EQ(recall(c.toConsole, c.selective ? &selection : nullptr, c.flags), 0) << c.what;
        EXPECT_EQ(eqEntry->property("lib_undo").toBool(), !c.cleared) << c.what;
        EXPECT_EQ(sceneEntry->property("lib_undo").toBool(), !c.cleared) << c.what;
    }
}

TEST_F(TotalRecall, ResettingOrDestroyingTheMemoryApiDuringARecallCancelsItFirst)
{
    // A wait far longer than the tests' deadline, which only a cancel ends
    // within it.
    setup.listMs = 4 * TestWait::kDeadlineMs;
    api->setRecallSetup(setup);
    // A console change that asks for a selective reception, before the console falls silent.
    console.inject(consoleFunction("LibUnStr", "GATE____", {5, 0}));
    ASSERT_TRUE(waitUntil([&] { return api->selectiveBulkRequests(false, false) != nullptr; }));
    console.setSilent(true);

    for (bool destroy : {false, true}) {
        finished.reset();
        ASSERT_EQ(api->MAPI_totalRecallEx(nullptr, false, 0, &progress, nullptr, nullptr), kOk);
        ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));
        EXPECT_EQ(api->MAPI_totalRecallEx(nullptr, true, 0, &progress, nullptr, nullptr), kFailure)
            << "one recall at a time";
        QElapsedTimer clock;
        clock.start();
        if (!destroy) {
            // The selective hand-over waits for the recall.
            api->startSelectiveBulkReception();
            EXPECT_NE(api->selectiveBulkRequests(false, false), nullptr);
            api->reset2defaults(true);
            EXPECT_EQ(finished, std::optional<long>(kCancelledCode));
            EXPECT_FALSE(api->totalRecallInProgress());
        } else {
            console.setSink(nullptr);
            EXPECT_EQ(api->Release(), 0);
            api = nullptr;
        }
        EXPECT_LT(clock.elapsed(), TestWait::kDeadlineMs) << destroy << ": the wait was not ended";
        EXPECT_EQ(services.context.uses.load(), 1) << destroy << ": the context reference was given back";
    }
}

TEST_F(TotalRecall, TheProgressDialogShowsWhileTheRecallRunsAndItsCancelEndsIt)
{
    setup.listMs = 30000;
    api->setRecallSetup(setup);
    console.setSilent(true);
    QProgressDialog dialog;
    finished.reset();
    ASSERT_EQ(api->MAPI_totalRecallEx(nullptr, false, 0, &progress, nullptr, &dialog), kOk);
    ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    auto* cancel = dialog.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(*finished, long(kUserCancelled));
    EXPECT_EQ(progress.errors, QList<long>({long(kUserCancelled)}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TotalRecall, AnotherThreadWaitsForTheResultAndCanCancelThroughTheCancelWord)
{
    console.setSilent(true);
    setup.listMs = 30000;
    api->setRecallSetup(setup);
    long cancelWord = 0;
    std::atomic<long> result {1};
    std::thread caller([&] { result = api->MAPI_totalRecall(nullptr, false, 0, &progress, &cancelWord); });
    ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));
    cancelWord = 1223;
    ASSERT_TRUE(waitUntil([&] { return result.load() != 1; }));
    caller.join();
    EXPECT_EQ(result.load(), 1223);
    EXPECT_FALSE(api->totalRecallInProgress());
}

// The console's change of every input fader at once: one message with the
// channel field 127 and a value for each channel.
QByteArray allInputFaders(int channels, int value)
{
    TParamChange change;
    change.type = 0x01;
    change.element = kInputFader;
    change.channelField = 127;
    change.allChannels = true;
    change.values.assign(std::size_t(channels), value);
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamChange(m, 0, change), NS_SyncUtil::kLinkOk);
    return m;
}

TEST_F(TotalRecall, ConsoleChangesArrivingDuringASendNeverTearTheSentScene)
{
    constexpr int kCurrentScene = 512;
    TMemAPIRecallLibraryAccess access(*api);
    const int levels[] = {823, 423};
    const int channels = api->MAPI_getNumChannels(kInputFader, nullptr);
    const QByteArray faders[] = {allInputFaders(channels, levels[0]), allInputFaders(channels, levels[1])};
    QByteArray states[2];
    for (int i : {0, 1, 0}) {
        api->MAPI_readMIDI(faders[i].constData(), int(faders[i].size()), false, false);
        ASSERT_EQ(api->MAPI_getIndParam(kInputFader, 0, 5, false, nullptr), levels[i]);
        const QByteArray scene = access.read(0, kCurrentScene);
        ASSERT_FALSE(scene.isEmpty());
        if (!states[i].isEmpty())
            ASSERT_EQ(scene, states[i]) << "the same change gives the same scene";
        states[i] = scene;
    }
    ASSERT_NE(states[0], states[1]);

    // The host's MIDI thread delivers the two changes in turn while the
    // recall reads the scene it sends.
    std::atomic<bool> stop {false};
    std::thread midi([&] {
        for (int i = 0; !stop.load(); i ^= 1)
            api->MAPI_readMIDI(faders[i].constData(), int(faders[i].size()), false, false);
    });
    int torn = 0;
    for (int n = 0; n < 300; ++n) {
        const QByteArray scene = access.read(0, kCurrentScene);
        torn += scene != states[0] && scene != states[1] ? 1 : 0;
    }
    stop = true;
    midi.join();
    EXPECT_EQ(torn, 0) << "reads that hold part of one change and part of the other";
}

TEST_F(TotalRecall, AFailedReceptionOfCurrentDataIsTheResultAndNamesItsLibrary)
{
    WatchedLibraryAccess access(*api);
    setup.access = &access;
    api->setRecallSetup(setup);
    const QList<Filled> entries = fill(onConsole, 15);
    // The editor refuses the program change table the console sends.
    constexpr int kProgramChange = -5;
    constexpr long kRefused = -6;
    access.refusal = [](int kind, int) { return kind == kProgramChange ? kRefused : 0; };
    EXPECT_EQ(recall(false), kRefused);
    EXPECT_EQ(progress.errors, QList<long>({kRefused}));
    EXPECT_TRUE(progress.texts.last().startsWith("Failure [")) << progress.texts.last().toStdString();
    EXPECT_TRUE(progress.texts.last().contains(" in Program Change [")) << progress.texts.last().toStdString();
    EXPECT_EQ(differing(entries), "") << "the transfer went on after the refused current data";
    api->setRecallSetup({});
}

TEST_F(TotalRecall, OnTheGuiThreadTheCancelWordIsReadOnlyAtTheCall)
{
    constexpr long kByWord = 1223;
    LibraryFill::Options gates;
    gates.kinds = [](int kind) { return kind == 7; };
    gates.currentData = false;
    fill(onConsole, 16, gates);
    const int gate = firstEntry(7);
    CorvoIMemAPI::TSelection selection;
    selection[7] = QBitArray(gate + 1);
    selection[7].setBit(gate);
    struct Case {
        const char* what;
        long atTheCall;
        bool goesAway; // the word's frame ends when the call returns
        long afterwards;
        long expected;
    };
    const Case cases[] = {
        {"a word set after the call is not looked at", 0, false, kByWord, 0},
        {"a word that goes away after the call is not read", 0, true, 0, 0},
        {"a word set at the call cancels with its value", kByWord, false, kByWord, kByWord},
    };
    for (const Case& c : cases) {
        auto word = std::make_unique<long>(c.atTheCall);
        finished.reset();
        ASSERT_EQ(api->MAPI_totalRecallEx(&selection, false, 0, &progress, word.get(), nullptr), kOk) << c.what;
        if (c.goesAway)
            word.reset();
        else
            *word = c.afterwards;
        ASSERT_TRUE(waitUntil([&] { return finished.has_value(); })) << c.what;
        EXPECT_EQ(*finished, c.expected) << c.what;
    }
}

TEST_F(TotalRecall, ANewSessionDuringARecallEndsTheRecallBeforeTheMemoryIsReset)
{
    setup.listMs = 30000;
    api->setRecallSetup(setup);
    const int fresh = api->MAPI_getIndParamDefault(kInputFader, 0, 3, false, nullptr);
    ASSERT_NE(fresh, 423);
    // The Console menu's recalls run on a thread that waits for the end;
    // a recall may also be started on the GUI thread.
    for (bool onGui : {true, false}) {
        SCOPED_TRACE(onGui ? "started on the GUI thread" : "started by a thread that waits for it");
        ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == 3u; }));
        api->MAPI_setIndParam(kInputFader, 0, 3, 423, 0, IMemAPI::ePostNone);
        console.setSilent(true);
        finished.reset();
        std::atomic<long> answer {1};
        std::thread starter;
        if (onGui)
            ASSERT_EQ(api->MAPI_totalRecallEx(nullptr, false, 0, &progress, nullptr, nullptr), kOk);
        else
            starter = std::thread([&] { answer = api->MAPI_totalRecallEx(nullptr, false, 0, &progress, nullptr, nullptr); });
        ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));

        // File > New erases on the GUI thread. A watchdog ends the test
        // program when the erase never returns, rather than let it hang.
        std::atomic<bool> erased {false};
        std::thread watchdog([&] {
            if (!TestWait::waitWithoutEvents([&] { return erased.load(); })) {
                std::fprintf(stderr, "The erase during a recall did not return: the recall and the erase wait for "
                                     "each other.\n");
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
        {
            // The GUI thread goes back to its event loop (deleting what was
            // left for it) before the starter is scheduled again: the
            // starter, held at the recall-task lock meanwhile, still finds
            // the recall it waits for.
            QMutexLocker<QRecursiveMutex> holdStarter(api->recallTaskLock());
            api->companion()->DSL_eraseCurrentDocument(0);
            erased = true;
            watchdog.join();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (starter.joinable()) {
            starter.join();
            EXPECT_EQ(answer.load(), kCancelledCode);
        }
        ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
        EXPECT_EQ(*finished, kCancelledCode);
        EXPECT_FALSE(api->totalRecallInProgress());
        EXPECT_EQ(api->MAPI_getIndParam(kInputFader, 0, 3, false, nullptr), fresh) << "the memory was reset";
        EXPECT_EQ(services.context.uses.load(), 1) << "the context reference was given back";
        console.setSilent(false);
    }
}

} // namespace
