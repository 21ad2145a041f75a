// How the output-port window binds: every value once, however often it is
// bound; one console change reaches each control and handler once; and the
// selections the window sets itself after a console change send nothing
// back to the console.

#include "tests/plugins/portatt/portatttestsupport.h"

#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/coding/nssyncutil.h"
#include "plugins/portatt/patchconfirm.h"

#include <QMap>
#include <QPair>
#include <QSignalSpy>

namespace {

using namespace PortAttTest;

// The window counting the source changes its notifiers report.
class CountingWindow : public OutputPortAttIEditorExtensions {
public:
    CountingWindow()
        : OutputPortAttIEditorExtensions(nullptr)
    {
    }
    void patchOutD2trSrcChanged(int element, int channel, int value) override
    {
        ++reported[{element, channel}];
        OutputPortAttIEditorExtensions::patchOutD2trSrcChanged(element, channel, value);
    }
    void patchOutOMNIOutSrcChanged(int element, int channel, int value) override
    {
        ++reported[{element, channel}];
        OutputPortAttIEditorExtensions::patchOutOMNIOutSrcChanged(element, channel, value);
    }
    using OutputPortAttIEditorExtensions::patchOutD2trSrcChanged;
    using OutputPortAttIEditorExtensions::patchOutOMNIOutSrcChanged;

    QMap<QPair<int, int>, int> reported;
};

// The window's notifiers by address, and how many share each address.
QMap<QString, int> notifierAddresses(const QWidget& window)
{
    QMap<QString, int> addresses;
    for (const CSimpleNotifier* n : window.findChildren<CSimpleNotifier*>()) {
        const IMemAPI::TSingleAddress& a = n->ownAddress();
        ++addresses[QStringLiteral("%1/%2/%3").arg(a.element).arg(a.parameter).arg(a.channel)];
    }
    return addresses;
}

// The changes of patch parameters the console has received from the editor
// (the patch elements travel in the message types 06 and 07).
int patchChangesReceived(TestConsole& console)
{
    int count = 0;
    for (const QByteArray& m : console.received()) {
        NS_SyncUtil::TMessageView view;
        if (NS_SyncUtil::parseMessage(m, NS_SyncUtil::kAnyDevice, view) == 0
            && view.msgClass == NS_SyncUtil::kClassSend && (view.type == 0x06 || view.type == 0x07))
            ++count;
    }
    return count;
}

class PortAttBinding : public ::testing::Test {
protected:
    void SetUp() override { clearPortMemory(); }
};

TEST_F(PortAttBinding, EveryValueIsBoundOnceAndOneConsoleChangeIsReportedOnce)
{
    CountingWindow window;
    ASSERT_EQ(window.EX_postInitialize(&api()), kOk);
    window.show();
    QCoreApplication::processEvents();

    // One notifier per source parameter: 2 for each 2TR and OMNI output, and
    // per slot page 2 for each port and 1 for the card.
    const QMap<QString, int> addresses = notifierAddresses(window);
    EXPECT_EQ(addresses.size(), 12 + 48 + 4 * 33);
    for (auto it = addresses.cbegin(); it != addresses.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // Every value with an address is bound (the display-mode buttons have
    // none; the pop-ups are driven by the window).
    int bound = 0;
    for (QObject* object : window.findChildren<QObject*>()) {
        const auto* value = dynamic_cast<const TMemProxy*>(object);
        if (!value || value->namedAddress().isEmpty())
            continue;
        EXPECT_TRUE(value->memAPIReady()) << object->objectName().toStdString();
        ++bound;
    }
    // 47 + 64 phases and levels each, the notifiers, 12 name observers of
    // the matrix and stereo outputs.
    EXPECT_EQ(bound, 2 * (47 + 64) + 12 + 48 + 4 * 33 + 12);

    // Binding again with the same memory API changes nothing.
    window.reported.clear();
    ASSERT_EQ(window.EX_postInitialize(&api()), kOk);
    EXPECT_EQ(notifierAddresses(window), addresses);
    EXPECT_TRUE(window.reported.isEmpty());

    // One change of one side: one report, for that side only.
    ASSERT_TRUE(changeOnConsole(kPatchInD2trSrc, 0, 2, 40));
    ASSERT_TRUE(changeOnConsole(kPatchOutOMNIOutSrc, 0, 17, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.reported.value({kPatchInD2trSrc, 2}), 1);
    EXPECT_EQ(window.reported.value({kPatchOutOMNIOutSrc, 17}), 1);
    for (auto it = window.reported.cbegin(); it != window.reported.cend(); ++it) {
        const bool changed = it.key() == QPair<int, int>(kPatchInD2trSrc, 2)
            || it.key() == QPair<int, int>(kPatchOutOMNIOutSrc, 17);
        // The memory may clear the twin side too; nothing else is reported.
        const bool twin = it.key() == QPair<int, int>(kPatchOutD2trSrc, 2)
            || it.key() == QPair<int, int>(kPatchInOMNIOutSrc, 17);
        EXPECT_TRUE(changed || twin) << it.key().first << "/" << it.key().second;
        EXPECT_EQ(it.value(), 1) << it.key().first << "/" << it.key().second;
    }
    EXPECT_EQ(window.d2TrOutPatchPopup(2)->currentRawSelection(), 40);
    EXPECT_EQ(window.mixPatchPopup(17)->currentRawSelection(), 5);
}

TEST_F(PortAttBinding, SettingUpAgainLeavesOneOfEverything)
{
    ASSERT_EQ(write(kPatchOutOMNIOutSrc, 0, 0, 5), kOk);
    auto window = openWindow();
    const QMap<QString, int> addresses = notifierAddresses(*window);
    window->postInitialize();
    QCoreApplication::processEvents();
    EXPECT_EQ(notifierAddresses(*window), addresses);
    for (QWidget* host : {window->slotAttPlaceholder1, window->slotAttPlaceholder2, window->slotAttPlaceholder3,
                          window->slotAttPlaceholder4})
        EXPECT_EQ(host->findChildren<SlotAtt*>().size(), 1);
    EXPECT_EQ(window->findChildren<OutputPortAttHelpers::PatchConfirm*>().size(), 30 + 64);
    // The lists are the table's again, not cut twice.
    EXPECT_EQ(window->mixPatchPopup(0)->labelList().size(), 137);
    EXPECT_EQ(window->d2TrOutPatchPopup(0)->labelList().size(), 193);
    EXPECT_EQ(window->mixPatchPopup(0)->currentRawSelection(), 5);
    for (int k = 0; k < OutputPortAtt::kMatrices; ++k)
        EXPECT_EQ(window->matrixChNameLabel(k)->findChildren<TNameObserver*>().size(), 1);
    EXPECT_EQ(window->mixChNameLabel(0)->findChildren<TNameObserver*>().size(), 1);
    // Still one report per change.
    QSignalSpy spy(window->mixPatchPopup(0), SIGNAL(rawSelectionChanged(int)));
    ASSERT_TRUE(changeOnConsole(kPatchOutOMNIOutSrc, 0, 0, 7));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(window->mixPatchPopup(0)->currentRawSelection(), 7);
}

TEST_F(PortAttBinding, TheMatrixAndStereoLabelsShowTheirOwnNames)
{
    ASSERT_EQ(write(kNameMatrixModule, 0, 7, nameWord("Fill")), kOk);
    ASSERT_EQ(write(kNameStereoOutModule, 0, 3, nameWord("SubR")), kOk);
    auto window = openWindow();
    EXPECT_TRUE(labelShows(window->matrixChNameLabel(7), QStringLiteral("Fill")));
    EXPECT_TRUE(labelShows(window->stereoOutChNameLabel(3), QStringLiteral("SubR")));
    ASSERT_TRUE(changeOnConsole(kNameMatrixModule, 0, 7, nameWord("Side")));
    EXPECT_TRUE(labelShows(window->matrixChNameLabel(7), QStringLiteral("Side")));
}

TEST_F(PortAttBinding, AConsolePatchChangeSendsNothingBack)
{
    auto window = openWindow();
    TestConsole& console = session().console();
    // The editor sends in order: once a write of its own has reached the
    // console, so has everything written before (the clearing of the memory).
    ASSERT_EQ(write(kSetupOutPortPhase, 0, 60, 1), kOk);
    ASSERT_TRUE(consoleHolds(kSetupOutPortPhase, 0, 60, 1));
    const int sent = patchChangesReceived(console);

    // Sources set on the console: each side, each kind of port.
    ASSERT_TRUE(changeOnConsole(kPatchInD2trSrc, 0, 1, 40));
    ASSERT_TRUE(changeOnConsole(kPatchOutOMNIOutSrc, 0, 3, 7));
    ASSERT_TRUE(changeOnConsole(kPatchInOMNIOutSrc, 0, 4, 100));
    ASSERT_TRUE(changeOnConsole(kPatchOutSlotOutSrc, 0, 0, 5));
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 3, 2, 148));
    ASSERT_TRUE(changeOnConsole(kPatchInD2trSrc, 0, 1, 0));
    ASSERT_TRUE(TestWait::waitUntil(
        [&] {
            return window->d2TrOutPatchPopup(1)->currentRawSelection() == 0
                && window->mixPatchPopup(3)->currentRawSelection() == 7
                && window->mixPatchPopup(4)->currentRawSelection() == 100
                && slotPage(*window, 0)->patchPopup(0)->currentRawSelection() == 5
                && slotPage(*window, 2)->patchPopup(3)->currentRawSelection() == 148;
        }));

    // Likewise, anything the window wrote back has reached the console once
    // a later write has. (The memory itself may tell the console that a
    // library's data was edited; that is no patch change.)
    ASSERT_EQ(write(kSetupOutPortPhase, 0, 60, 0), kOk);
    ASSERT_TRUE(consoleHolds(kSetupOutPortPhase, 0, 60, 0));
    EXPECT_EQ(patchChangesReceived(console), sent);
}

} // namespace
