// Selective recall: requests from the console and from library files are
// collected per direction and handed to the host's selective bulk reception
// dialog 1500 ms after the last one, downloads first.
#include "tests/mixcore/consoleservices/servicesfixture.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/recallentrynames.h"
#include "mixcore/memory/callbackparams.h"
#include "platform/host/editorplugin.h"

#include <QDialog>
#include <QEvent>

namespace {

// The host's dialog as the hand-over sees it: it reads the properties while
// it runs.
class DialogProbe : public QWidget, public IEditorExtensions {
public:
    std::function<void(DialogProbe&)> onExecute;
    HResult ppd_save(QVariant*) override { return kOk; }
    HResult ppd_load(const QVariant*) override { return kOk; }
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override
    {
        if (onExecute)
            onExecute(*this);
        return kOk;
    }
    HResult EX_module(IGenericEditorPluginInterface** out) override
    {
        if (out)
            *out = nullptr;
        return kFailure;
    }
};

struct HandOver {
    bool upload = false;
    QMap<int, QList<int>> entries; // kind to the set bits
    QVariant names;                // what the dialog is to show of them
    bool byTheWait = false;        // made as the wait ran out
    int nextWaitMs = -1; // what is left of the next hand-over's wait, -1 without one
};

// Tells whether a timer is firing: its event is handled inside the filter.
class FiringFilter : public QObject {
public:
    bool firing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        firing = true;
        watched->event(event);
        firing = false;
        return true;
    }
};

// "LibUnStr" for a library kind and entry: the console asks the editor to
// fetch the entry.
QByteArray unstore(const char* kind, int entry)
{
    QByteArray m = QByteArray::fromHex("F07D102A0B00") + "LibUnStr" + kind;
    m.append(char((entry >> 7) & 0x7F)).append(char(entry & 0x7F));
    m.append(char(0)).append(char(0));
    return m + QByteArray::fromHex("F7");
}

class SelectiveRecallTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        timer().installEventFilter(&wait);
        services->setEditorOpener([this](const QUuid& editor, int subId, QWidget** made) {
            opened.append({editor, subId});
            auto* probe = new DialogProbe;
            probe->onExecute = [this](DialogProbe& dialog) {
                HandOver h;
                h.byTheWait = wait.firing;
                if (timer().isActive())
                    h.nextWaitMs = timer().remainingTime();
                h.upload = dialog.property(CorvoIMemAPI::kRecallUploadProperty).toInt() == 1;
                const QVariant address = dialog.property(CorvoIMemAPI::kRecallSelectiveProperty);
                EXPECT_EQ(address.metaType(), QMetaType::fromType<quintptr>());
                const auto* set = reinterpret_cast<const CorvoIMemAPI::TSelection*>(address.value<quintptr>());
                if (set) {
                    for (auto it = set->cbegin(); it != set->cend(); ++it)
                        for (qsizetype i = 0; i < it->size(); ++i)
                            if (it->testBit(i))
                                h.entries[it.key()].append(int(i));
                }
                h.names = dialog.property(CorvoIMemAPI::kRecallEntriesProperty);
                handOvers.append(h);
            };
            *made = probe;
            return kOk;
        });
    }
    QTimer& timer() { return api->selectiveRecallTimer(); }
    // An entry written from a library file: it is to go to the console.
    void fromFile(int kind, int entry)
    {
        CallbackParams params {2, api->mixerMemory(), {std::uint32_t(kind), std::uint32_t(entry), 0, 0, 0}, 0x2000 | 0x1FDF, 0};
        api->elementChanged(params);
        deliverPosted();
    }

    FiringFilter wait;
    QList<HandOver> handOvers;
};

TEST_F(SelectiveRecallTest, ARequestBeyondTheBitsGrowsTheArrayBy256)
{
    read(unstore("GATE____", 44));
    CorvoIMemAPI::TSelection* set = api->selectiveBulkRequests(false, false);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->value(7).size(), 300);
    read(unstore("GATE____", 600));
    EXPECT_EQ(set->value(7).size(), 856);
    EXPECT_TRUE(set->value(7).testBit(44));
    EXPECT_TRUE(set->value(7).testBit(600));
    EXPECT_EQ(api->selectiveBulkRequests(false, true), nullptr);
}

// Every request starts the 1500 ms wait again, and one hand-over follows the
// last request, as the wait runs out. The test does not race the clock:
// between requests it lets no timer run (posted calls alone are delivered),
// and it stretches the running wait to a minute before each further request,
// so that only a restart can bring it back within 1500 ms.
TEST_F(SelectiveRecallTest, EveryRequestRestartsTheWaitAndOneHandOverFollowsTheLast)
{
    goOnline();
    for (int entry : {3, 4, 5}) {
        SCOPED_TRACE(entry);
        if (entry != 3) {
            ASSERT_TRUE(timer().isActive());
            timer().start(60000); // the wait still has a long way to go
        }
        read(unstore("INEQ____", entry));
        deliverPosted(); // the restart, posted to the GUI thread
        ASSERT_TRUE(timer().isActive());
        EXPECT_TRUE(timer().isSingleShot());
        EXPECT_EQ(timer().interval(), 1500);
        EXPECT_LE(timer().remainingTime(), 1500);
        EXPECT_TRUE(handOvers.isEmpty());
    }
    ASSERT_TRUE(waitUntil([&] { return !handOvers.isEmpty(); }));
    ASSERT_EQ(handOvers.size(), 1);
    EXPECT_TRUE(handOvers[0].byTheWait);
    EXPECT_FALSE(handOvers[0].upload);
    EXPECT_EQ(handOvers[0].entries, (QMap<int, QList<int>> {{5, {3, 4, 5}}}));
    EXPECT_EQ(opened, (QList<Opened> {{CorvoIMemAPI::kDialogEditor, 5}}));
    // The set went with the hand-over; nothing more follows.
    EXPECT_EQ(api->selectiveBulkRequests(false, false), nullptr);
    EXPECT_FALSE(timer().isActive());
}

TEST_F(SelectiveRecallTest, DownloadsGoFirstAndUploadsFollowInAHandOverOfTheirOwn)
{
    goOnline();
    fromFile(7, 12);
    read(unstore("SCENE___", 9));
    deliverPosted();
    ASSERT_TRUE(waitUntil([&] { return handOvers.size() == 2; }));
    EXPECT_FALSE(handOvers[0].upload);
    EXPECT_EQ(handOvers[0].entries, (QMap<int, QList<int>> {{0, {9}}}));
    EXPECT_TRUE(handOvers[1].upload);
    EXPECT_EQ(handOvers[1].entries, (QMap<int, QList<int>> {{7, {12}}}));
    // Each set comes with the names of its entries.
    EXPECT_EQ(handOvers[0].names, QVariant(QStringList {"Scene 9"}));
    EXPECT_EQ(handOvers[1].names, QVariant(QStringList {"Gate Library 12"}));
    // The second wait started as the first hand-over began, before its dialog
    // ran, and the uploads came as that wait ran out.
    EXPECT_TRUE(handOvers[0].byTheWait);
    ASSERT_GE(handOvers[0].nextWaitMs, 0);
    EXPECT_LE(handOvers[0].nextWaitMs, 1500);
    EXPECT_EQ(timer().interval(), 1500);
    EXPECT_TRUE(handOvers[1].byTheWait);
    EXPECT_EQ(handOvers[1].nextWaitMs, -1);
}

TEST_F(SelectiveRecallTest, OfflineTheRequestsAreDropped)
{
    read(unstore("SCENE___", 9));
    fromFile(7, 12);
    // The console stops answering.
    api->StdIMemAPI::MAPI_setOnline(1);
    api->startSelectiveBulkReception();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(api->selectiveBulkRequests(false, false), nullptr);
    // The uploads are next.
    api->startSelectiveBulkReception();
    EXPECT_EQ(api->selectiveBulkRequests(false, true), nullptr);
    EXPECT_TRUE(handOvers.isEmpty());
}

TEST_F(SelectiveRecallTest, ADialogThatDoesNotOpenDropsTheRequests)
{
    goOnline();
    services->setEditorOpener([](const QUuid&, int, QWidget** made) {
        *made = nullptr;
        return kFailure;
    });
    read(unstore("SCENE___", 9));
    api->startSelectiveBulkReception();
    EXPECT_EQ(api->selectiveBulkRequests(false, false), nullptr);
}

TEST_F(SelectiveRecallTest, WhileAModalWindowIsOpenTheHandOverWaits)
{
    goOnline();
    read(unstore("SCENE___", 9));
    {
        QDialog modal(window.get());
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        api->startSelectiveBulkReception();
        EXPECT_TRUE(handOvers.isEmpty());
        EXPECT_NE(api->selectiveBulkRequests(false, false), nullptr);
        EXPECT_TRUE(timer().isActive());
    }
    api->startSelectiveBulkReception();
    EXPECT_EQ(handOvers.size(), 1);
}

// The names the hand-over gives the host's dialog: as the recall's progress
// names the entries, by the library-kind table.
TEST(RecallEntryNames, EveryEntryIsNamedByItsLibrary)
{
    struct Case {
        int kind;
        int index;
        const char* line;
    };
    const Case cases[] = {
        {0, 3, "Scene 3"},
        {0, 512, "Scene (current)"},
        {7, 12, "Gate Library 12"},
        {8, 514, "COMP Library (current 3)"},
        {8, 769, "COMP Library (current, part 2, 2)"},
        {-4, 515, "Fader Mode & Request (current 4)"},
        {1965, 17, "Plug-in SLOT #1 17"},
        {1965, 1024 + 501, "Plug-in SLOT #3 (current)"},
        {42, 3, "Kind 42 entry 3"},
    };
    for (const Case& c : cases) {
        QMap<int, QBitArray> set;
        set.insert(c.kind, QBitArray(c.index + 256));
        set[c.kind].setBit(c.index);
        EXPECT_EQ(RecallEntryNames::describe(set), QStringList {QString::fromUtf8(c.line)}) << c.kind << " " << c.index;
    }
    // Kinds in order, entries in order within a kind.
    QMap<int, QBitArray> two;
    two.insert(7, QBitArray(300));
    two[7].setBit(9);
    two[7].setBit(2);
    two.insert(0, QBitArray(300));
    two[0].setBit(1);
    EXPECT_EQ(RecallEntryNames::describe(two), (QStringList {"Scene 1", "Gate Library 2", "Gate Library 9"}));
}

} // namespace
