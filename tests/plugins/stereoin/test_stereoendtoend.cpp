// The whole road: the host runs online with its test console and lists
// "ST IN" under Windows; the window edits the console and follows it, a
// double click on a strip's number opens the selected channel at the strip's
// left channel, the console's window key opens the window, the session keeps
// its collapsed layers, and the window is kept as pictures beside the test
// build (every section shown, and with the sends collapsed).

#include "tests/plugins/common/layerwindowendtoend.h"

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "platform/deskutil/layerbase.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "tests/plugins/common/windowpicture.h"

#include <QTest>

namespace {

const QUuid kStereoEditor(QStringLiteral("{957F37B6-DC40-499B-8D9F-069D930BF602}"));
const QUuid kSelectedChannel(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}"));

constexpr short kInputOn = 37;
constexpr short kInputFader = 39;
constexpr short kInputToMix = 54;
constexpr short kInputPan = 38;

class StereoEndToEnd : public PluginTest::LayerWindowEndToEnd {
protected:
    StereoEndToEnd() : LayerWindowEndToEnd(kStereoEditor, QStringLiteral("ST IN")) {}
};

TEST_F(StereoEndToEnd, OpenedFromTheWindowsMenuTheStripsEditAndFollowTheConsole)
{
    QAction* entry = windowsMenuEntry(QStringLiteral("ST IN"));
    ASSERT_NE(entry, nullptr) << "no ST IN under Windows";
    entry->trigger();
    QWidget* window = layerWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_NE(control<COnOffButton>(2, "onofIn"), nullptr);

    // Strip 2's channel on switch writes input channel 50 and reaches the
    // console.
    const int before = host.memory(kInputOn, 0, 50);
    const int received = host.console->receivedCount();
    QTest::mouseClick(control<COnOffButton>(2, "onofIn"), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(host.memory(kInputOn, 0, 50), before ? 0 : 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kInputOn, 0, 50) == (before ? 0 : 1); }));
    EXPECT_GT(host.console->receivedCount(), received);

    // A console change of channel 48's fader shows in strip 1.
    ASSERT_TRUE(host.console->changeOnConsole(kInputFader, 0, 48, 700));
    EXPECT_TRUE(TestWait::waitUntil([&] { return control<CFader>(1, "fadFader")->value() == 700; }))
        << control<CFader>(1, "fadFader")->value();

    // A plain double click on strip 1's number opens the selected channel's
    // main view (sub-identifier 1), with Control held its second view (2);
    // each is handed the fader's channel, 48, as "channel" (the opener reads
    // the fader's binding, which StereoWindowTest checks).
    CHotspotLabel* number = control<CHotspotLabel>(1, "hotChan");
    QTest::mouseDClick(number, Qt::LeftButton, Qt::NoModifier, number->rect().center());
    QList<QWidget*> opened = windows(QStringLiteral("Selected Channel"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->property(HostClientServices::kEditorProperty).value<QUuid>(), kSelectedChannel);
    EXPECT_EQ(opened.first()->property(HostClientServices::kSubIdProperty).toInt(), 1);
    QTest::mouseDClick(number, Qt::LeftButton, Qt::ControlModifier, number->rect().center());
    opened = windows(QStringLiteral("Selected Channel [Locked]"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->property(HostClientServices::kSubIdProperty).toInt(), 2);
}

TEST_F(StereoEndToEnd, TheWindowKeyOpensItAndTheSessionKeepsItsLayersAndPictures)
{
    ASSERT_TRUE(host.console->streams().sendWindowControl("STIN____", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() != nullptr; }));
    QWidget* window = layerWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A lived-in console for the pictures: levels, sends, pan, names.
    const int levels[4] = {823, 640, 760, 500};
    for (short s = 0; s < 4; ++s) {
        for (short side = 0; side < 2; ++side) {
            const short channel = short(48 + 2 * s + side);
            write(kInputFader, 0, channel, levels[s]);
            write(kInputOn, 0, channel, s == 3 ? 0 : 1);
            write(kInputPan, 1, channel, side ? 40 : -40);
        }
        for (short n = 1; n <= 24; ++n) {
            write(kInputToMix, short(3 * n + 2), short(48 + 2 * s), 200 + 37 * ((n + 5 * s) % 22));
            write(kInputToMix, short(3 * n), short(48 + 2 * s), n % 7 == 0 ? 0 : 1);
        }
    }
    ASSERT_TRUE(TestWait::waitUntil([&] { return control<CFader>(4, "fadFader")->value() == 500; }));
    ASSERT_TRUE(sendsSettled(4, {"CompositeAux"}));
    ASSERT_NO_FATAL_FAILURE(PluginTest::keepWindowPicture(*window, QSize(314, 817), QStringLiteral(RX8C_ARTEFACT_DIR),
                                                           QStringLiteral("stereoin.png")));

    // The six send layers collapsed: the window shrinks by the composite.
    auto* layers = dynamic_cast<layerBase*>(window);
    ASSERT_NE(layers, nullptr);
    for (int n = 11; n <= 16; ++n)
        layers->modifyLayer(n, true);
    EXPECT_EQ(control<CCompositeAux>(1, "CompositeAux")->height(), 0);
    ASSERT_TRUE(sendsSettled(4, {"CompositeAux"}));
    ASSERT_NO_FATAL_FAILURE(PluginTest::keepWindowPicture(*window, QSize(314, 817 - 214),
                                                           QStringLiteral(RX8C_ARTEFACT_DIR),
                                                           QStringLiteral("stereoin_sends_collapsed.png")));

    // The session keeps the mask: saved, the window closed, loaded again.
    const QByteArray sessionData = savedSession();
    window->parentWidget()->close();
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() == nullptr; }));
    loadSession(sessionData);
    ASSERT_NE(layerWindow(), nullptr);
    auto* restored = dynamic_cast<layerBase*>(layerWindow());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getVisibility(), 0xFFFFFFFFu & ~(0x3Fu << 11));
    EXPECT_TRUE(TestWait::waitUntil([&] { return control<CCompositeAux>(2, "CompositeAux") && control<CCompositeAux>(2, "CompositeAux")->height() == 0; }));
}

} // namespace
