#pragma once
// The editor linked to the test console for library operations of the
// console that cross a recall made in the editor: a console that can act
// right before or after it takes a message, the host's selective bulk
// reception played by a dialog that runs the memory API's recall of the
// entries handed over, and the comparison of the two memories address by
// address and block by block.

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/recallfixture.h"
#include "tests/mixcore/online/memorydifferences.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "platform/host/editorplugin.h"
#include "testconsole/testconsole.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CrossingTests {

using TestWait::waitUntil;
using TestConsoleSpeed = TestConsole::LinkSpeed;

constexpr std::uint32_t kAll = 0x1FFF;
// The current data of a library, as the memory API and the console address
// it (a library with one current data block).
constexpr int kCurrentData = 512;
// The current title of every library and the library status, one channel
// per library kind; every effect unit's name (kTitle1 to kTitle4 of
// kEffect) and last entry (kBackupEffectLibrary).
constexpr short kBackupLibraryTitle = 291;
constexpr short kBackupLibrary = 302;
constexpr short kEffect = 118;
constexpr short kBackupEffectLibrary = 303;
constexpr short kLibNow = 0;
constexpr short kLibLast = 1;

inline std::string speedName(TestConsoleSpeed speed)
{
    return speed == TestConsoleSpeed::Midi ? "MidiSpeed" : "FullSpeed";
}

// A library function worked on the console.
struct ConsoleOp {
    const char* name;
    std::vector<std::uint16_t> pairs;
    QByteArray text;
};

// The test console, which can act right before or right after it takes a
// message, and can take no notice of the next read-only maximum request, as
// if it had been lost on the way.
class Console : public TestConsole {
public:
    using Hook = std::function<void(const QByteArray&)>;
    std::atomic<bool> loseReadOnlyMaxRequest {false};

    void setBeforeTaking(Hook hook)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_beforeTaking = std::move(hook);
    }
    void setAfterTaking(Hook hook)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_afterTaking = std::move(hook);
    }

protected:
    void handleMessage(const QByteArray& message) override
    {
        if (message.contains("LibRdMax") && loseReadOnlyMaxRequest.exchange(false))
            return;
        if (m_beforeTaking)
            m_beforeTaking(message);
        TestConsole::handleMessage(message);
        if (m_afterTaking)
            m_afterTaking(message);
    }

private:
    Hook m_beforeTaking;
    Hook m_afterTaking;
};

// The host's selective bulk reception dialog as the memory API hands the
// entries over: it runs the memory API's recall of just those entries.
class ReceptionDialog : public QWidget, public IEditorExtensions {
public:
    using Run = std::function<void(const CorvoIMemAPI::TSelection&, bool upload)>;
    explicit ReceptionDialog(Run run) : m_run(std::move(run)) {}
    HResult ppd_save(QVariant*) override { return kOk; }
    HResult ppd_load(const QVariant*) override { return kOk; }
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override
    {
        const auto* set = reinterpret_cast<const CorvoIMemAPI::TSelection*>(
            property(CorvoIMemAPI::kRecallSelectiveProperty).value<quintptr>());
        if (!set)
            return kFailure;
        m_run(*set, property(CorvoIMemAPI::kRecallUploadProperty).toInt() == 1);
        return kOk;
    }
    HResult EX_module(IGenericEditorPluginInterface** out) override
    {
        *out = nullptr;
        return kFailure;
    }

private:
    Run m_run;
};

class ReceptionServices : public RecallServices {
public:
    ReceptionDialog::Run run;
    HResult CS_startWidget(const QUuid*, int, QWidget** window, int, int) override
    {
        *window = new ReceptionDialog(run);
        return kOk;
    }
};

// The memory's shape, to read the editor's parameter changes.
class Counts : public NS_SyncUtil::IElementCounts {
public:
    explicit Counts(const CorvoIMemAPI& api) : m_api(api) {}
    int numElements() const override { return m_api.MAPI_getNumElements(nullptr); }
    int numParams(int e) const override { return m_api.MAPI_getNumParams(short(e), nullptr); }
    int numChannels(int e) const override { return m_api.MAPI_getNumChannels(short(e), nullptr); }

private:
    const CorvoIMemAPI& m_api;
};

// The receptions handed over, one a line.
inline std::string receptions(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// The editor linked to the test console, whose link runs at the test's speed
// once the test has prepared both memories.
class CrossingTest : public ::testing::Test {
protected:
    virtual TestConsoleSpeed speed() const = 0;

    void SetUp() override
    {
        services.run = [this](const CorvoIMemAPI::TSelection& set, bool upload) {
            QStringList entries;
            for (auto it = set.cbegin(); it != set.cend(); ++it)
                for (qsizetype i = 0; i < it->size(); ++i)
                    if (it->testBit(i))
                        entries << QStringLiteral("%1/%2").arg(it.key()).arg(i);
            received << (upload ? QStringLiteral("send ") : QString()) + entries.join(QLatin1Char(' '));
            CorvoIMemAPI::TSelection copy = set;
            EXPECT_EQ(api->MAPI_totalRecallEx(&copy, upload, 0, &progress, nullptr, nullptr), kOk);
        };
        ASSERT_TRUE(linkToTestConsole(api, console, prefs, services));
        QObject::connect(api->companion(), &CorvoIMemAPIQObject::recallFinished, api->companion(),
                         [this](long result) { finished << result; });
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    std::int32_t editorLibrary(const std::function<std::int32_t(CLibraryBase&)>& operation, int kind)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kind]);
        api->MAPI_lock(false);
        return result;
    }
    // The value the editor's memory holds.
    std::int32_t editorValue(int element, int parameter, int channel)
    {
        api->MAPI_lock(true);
        const std::int32_t v = api->mixerMemory()->GetElement(std::uint32_t(element))->GetIndParamCore(
            std::uint32_t(channel), std::uint32_t(parameter), kPreviewStateCurrent);
        api->MAPI_lock(false);
        return v;
    }
    // The sixteen characters of parameters 0 to 3 of a channel in the
    // editor's memory: a current title, an effect unit's name.
    std::string editorText(int element, int channel)
    {
        char text[17] = {};
        api->MAPI_lock(true);
        api->mixerMemory()->GetElement(std::uint32_t(element))->GetString(std::uint32_t(channel), 0, 3, text,
                                                                          sizeof text);
        api->MAPI_lock(false);
        return text;
    }
    // What a library's status names in the editor (selected and last entry)
    // and its current title.
    std::string libraryState(int kind)
    {
        return std::to_string(editorValue(kBackupLibrary, kLibNow, kind)) + " "
               + std::to_string(editorValue(kBackupLibrary, kLibLast, kind)) + " '"
               + editorText(kBackupLibraryTitle, kind) + "'";
    }
    static std::string state(int entry, const char* title)
    {
        return std::to_string(entry) + " " + std::to_string(entry) + " '" + title + "'";
    }

    // Nothing is on its way in either direction, the editor has nothing left
    // to send, and what it handed over for reception has come in.
    bool quiet()
    {
        MemAPITask* task = api->existingWorker();
        const auto linkQuiet = [&] {
            return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)
                   && waitUntil([&] {
                          return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest());
                      })
                   && console.waitUntilDelivered(TestWait::kDeadlineMs)
                   && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
        };
        if (!linkQuiet())
            return false;
        if (!api->selectiveBulkRequests(false, false))
            return true;
        return waitUntil([&] {
                   return !api->selectiveBulkRequests(false, false) && finished.size() == received.size();
               })
               && linkQuiet();
    }
    // A fresh record of what the editor receives and sends.
    void startRecording()
    {
        received.clear();
        finished.clear();
        console.clearReceived();
    }
    // A library operation worked on the console: applied there at once and
    // sent to the editor.
    void onConsole(const ConsoleOp& op, const QByteArray& kind = QByteArrayLiteral("SCENE___"))
    {
        NS_SyncUtil::TFunctionMsg m;
        m.name = op.name;
        m.kind = kind;
        m.pairs = op.pairs;
        m.text = op.text;
        EXPECT_EQ(console.libraryChangeOnConsole(m), 0) << op.name;
    }
    // Every address of the scene's area (elements 0 to 124) and of the input
    // patch, of every library's current title and status, of every effect
    // unit's name, data and last entry, and of `elements`, whose value
    // differs between the two memories, and every block of `blocks` whose
    // bytes differ, one a line.
    std::string differences(const std::vector<std::pair<int, int>>& blocks,
                            const std::vector<short>& elements = {})
    {
        constexpr std::uint32_t kSceneElements = 125;
        constexpr short kPatchInInput = 125;
        std::string out;
        api->MAPI_lock(true);
        const CMixerMemory* editor = api->mixerMemory();
        auto compare = [&](std::uint32_t e) {
            appendElementDifferences(out, editor, console, e);
        };
        for (std::uint32_t e = 0; e < kSceneElements; ++e)
            compare(e);
        std::vector<short> more {kPatchInInput, kBackupLibraryTitle, kBackupLibrary, kBackupEffectLibrary};
        more.insert(more.end(), elements.cbegin(), elements.cend());
        for (const short e : more)
            compare(std::uint32_t(e));
        api->MAPI_lock(false);
        for (const auto& [kind, index] : blocks) {
            const QByteArray ours = editorLibData(api, kind, index);
            const QByteArray theirs = console.consoleLibraryData(kind, index);
            if (ours != theirs) {
                int apart = 0;
                for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i)
                    apart += i >= ours.size() || i >= theirs.size() || ours[i] != theirs[i];
                out += "block " + std::to_string(kind) + "/" + std::to_string(index) + ": " + std::to_string(apart)
                       + " bytes apart\n";
            }
        }
        return out;
    }
    // What the editor sent that moves library data or status: its library
    // functions (by name), its bulk requests (letter and index), the blocks
    // it sent, its changes of the scene's memory area and of the libraries'
    // status and titles (by count).
    std::string dataSent()
    {
        constexpr int kSceneElements = 125;
        std::string functions;
        std::string requests;
        int blocks = 0;
        int sceneChanges = 0;
        int statusChanges = 0;
        const Counts counts(*api);
        for (const QByteArray& m : console.received()) {
            NS_SyncUtil::TMessageView view;
            if (NS_SyncUtil::parseMessage(m, 0, view) != 0)
                continue;
            NS_SyncUtil::TFunctionHead head;
            NS_SyncUtil::TBulkRequest request;
            NS_SyncUtil::TParamChange change;
            if (view.msgClass == 1 && view.type == 0 && NS_SyncUtil::decodeFunctionHead(view, head) == 0) {
                functions += head.name.toStdString() + " ";
            } else if (view.msgClass == 2 && NS_SyncUtil::decodeBulkRequest(view, request) == 0) {
                requests += std::string(1, char(request.letter)) + std::to_string(request.index) + " ";
            } else if (view.msgClass == 0) {
                ++blocks;
            } else if (view.msgClass == 1
                       && NS_SyncUtil::decodeParamChange(view, counts, NS_SyncUtil::TSender::Editor, change) == 0) {
                if (change.element < kSceneElements)
                    ++sceneChanges;
                if (change.element == kBackupLibrary || change.element == kBackupLibraryTitle
                    || change.element == kBackupEffectLibrary)
                    ++statusChanges;
            }
        }
        return "functions: " + functions + "| requests: " + requests + "| blocks: " + std::to_string(blocks)
               + " | scene changes: " + std::to_string(sceneChanges)
               + " | status changes: " + std::to_string(statusChanges);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    Console console;
    MapPrefs prefs;
    ReceptionServices services;
    RecordingProgress progress;
    QStringList received;
    QList<long> finished;
};

} // namespace CrossingTests
