// toneshaper_plugin as the host sees it: the built module's eight editor
// descriptions and its associations with the memory API; the road through
// the host's plug-in loader to the test console (edits reach the console and
// undo, console changes show, looking writes nothing, the window closes when
// its unit leaves the effect), with pictures of the window kept beside the
// test build; and the running host offline, which lists the eight editors
// under Windows > All Editors and opens them from there.

#include "tests/plugins/toneshaper/toneshapertestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "host/memapihost.h"

#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTest>

namespace {

using namespace ToneshaperTest;

class ToneshaperPluginTest : public PluginTest::AddOnTest {
protected:
    ToneshaperPluginTest()
        : AddOnTest(QStringLiteral(RX8C_TONESHAPER_PLUGIN))
    {
    }
};

TEST_F(ToneshaperPluginTest, DescribesEightUnitEditorsAndAssociatesThemWithTheirUnits)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 8);
    EXPECT_EQ(error, kOk);
    for (int editor = 1; editor <= 8; ++editor) {
        TGP_Information* info = addOn->GP_inforamtion(editor, &error);
        PluginTest::expectDescription(addOn, info,
                                      {kEditorGuid, QStringLiteral("TONESHAPER7"), std::nullopt, 2900, 2900, 0x8000, {}});
    }
    for (int editor : {0, 9, -1}) {
        error = kOk;
        EXPECT_EQ(addOn->GP_inforamtion(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
        error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kFailure);
    EXPECT_EQ(addOn->GP_queryInterface(kEditorGuid), nullptr);
    error = kOk;
    EXPECT_EQ(addOn->GP_extension(nullptr, &error), nullptr);
    EXPECT_EQ(error, HResult(0x8000FFFFu));

    // Without a memory API nothing is associated, and that is no failure.
    EXPECT_EQ(addOn->GP_initialize(nullptr, nullptr), kOk);
    ASSERT_EQ(addOn->GP_initialize(&api(), nullptr), kOk);
    for (short unit = 0; unit < 8; ++unit) {
        QUuid editor;
        int subId = -1;
        ASSERT_EQ(api().MAPI_getAssociatedEditor(kEffect, kEffectType, unit, kTypeNumber, editor, subId), kOk);
        EXPECT_EQ(editor, kEditorGuid) << unit;
        EXPECT_EQ(subId, unit + 1) << unit;
    }
}

TEST(ToneshaperEndToEnd, OpenedThroughTheHostTheWindowEditsItsUnitAndClosesWhenTheUnitLeavesTheEffect)
{
    ASSERT_NE(session().api(), nullptr);
    runToneshaperOn({});
    TestConsole& console = session().console();
    // The console puts TONESHAPER7 on unit 2, enabled and working.
    ASSERT_TRUE(console.changeOnConsole(kEffectAddOnEnable, 0, kOwnRow, 1));
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectUtility, 2, 1));
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 2, kOwnRow));
    ASSERT_TRUE(TestWait::waitUntil([] { return value(kEffect, kEffectType, 2) == kOwnRow; }));
    // A lived-in curve for the pictures: the defaults, some bands lifted or
    // cut, shelves at both ends.
    for (int n = 1; n <= 27; ++n)
        write(kEffect, param(n), 2, api().MAPI_getIndParamDefault(kEffect, param(n), 2, false, nullptr));
    const struct {
        int n;
        int v;
    } lived[] = {{1, 3}, {3, 230}, {7, 140}, {8, 1}, {11, 220}, {12, 1}, {19, 120}, {20, 1}, {21, 2}, {23, 210}};
    for (const auto& l : lived)
        write(kEffect, param(l.n), 2, l.v);
    api().MAPI_flushUndoBuffers();

    PluginTest::PluginHost host;
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_TONESHAPER_PLUGIN))) << host.logged.join('\n').toStdString();
    host.main.resize(800, 600);
    host.main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.main));

    QWidget* opened = nullptr;
    ASSERT_TRUE(PluginTest::consoleSettled());
    const int stored = console.storedChanges();
    ASSERT_EQ(host.services.CS_startWidget(&kEditorGuid, 3, &opened, 0, 1), kOk);
    QPointer<QWidget> window = opened;
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Toneshaper7 [Unit 3] [Locked]"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(host.logged.isEmpty()) << host.logged.join('\n').toStdString();
    // Looking writes nothing.
    QTest::qWait(200);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(console.storedChanges(), stored);

    // Turning F1 writes kEffectParam2 of unit 2, which reaches the console;
    // undo takes it back there too.
    auto* f1 = window->findChild<CDial*>(QStringLiteral("volumeDialF1"));
    auto* f1Text = window->findChild<CLabelDisplay*>(QStringLiteral("F1_Label"));
    ASSERT_TRUE(f1 && f1Text);
    const int before = value(kEffect, param(2), 2);
    QTest::keyClick(f1, Qt::Key_Up);
    PluginTest::letStepUndoSettle();
    const int turned = value(kEffect, param(2), 2);
    EXPECT_EQ(turned, before + 1);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(2), 2, turned));
    EXPECT_EQ(value(kEffect, param(2), 3), api().MAPI_getIndParamDefault(kEffect, param(2), 3, false, nullptr));
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(kEffect, param(2), 2), before);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(2), 2, before));

    // A change on the console shows in the dial and its text.
    const QString textBefore = f1Text->text();
    ASSERT_TRUE(console.changeOnConsole(kEffect, param(2), 2, 100));
    ASSERT_TRUE(TestWait::waitUntil([&] { return f1->value() == 100; }));
    EXPECT_NE(f1Text->text(), textBefore);

    // Pictures, open and folded, at 100 % and 200 %.
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    auto* bar = window->findChild<CHotspotLabel*>(QStringLiteral("closeBarLabel"));
    ASSERT_NE(bar, nullptr);
    for (const char* state : {"open", "folded"}) {
        if (QLatin1String(state) == QLatin1String("folded"))
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(264, 10));
        QCoreApplication::processEvents();
        for (int scale : {1, 2}) {
            QPixmap picture(window->size() * scale);
            picture.setDevicePixelRatio(scale);
            window->render(&picture);
            EXPECT_TRUE(picture.save(folder + QStringLiteral("/toneshaper_%1@%2.png").arg(QLatin1String(state)).arg(scale)));
        }
    }

    // The console gives unit 2 another effect: the window goes, and with it
    // its frame in the workspace.
    QPointer<QWidget> frame = window->parentWidget();
    ASSERT_FALSE(frame.isNull());
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 2, kOtherRow));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return frame.isNull() || !frame->isVisible(); }));
    host.plugins.shutdown();
}

TEST(ToneshaperFromMenu, OfflineTheEightEditorsAreListedAndOpenOnTheirUnits)
{
    PluginTest::OfflineHost host;
    HostSession& hostSession = host.session();
    ASSERT_NE(hostSession.memApiHost(), nullptr);
    IMemAPI* offline = hostSession.memApiHost()->memApi();
    ASSERT_NE(offline, nullptr);

    QStringList titles;
    for (int n = 1; n <= 8; ++n)
        EXPECT_NE(PluginTest::allEditorsEntry(*hostSession.mainWindow(), QStringLiteral("TONESHAPER7 (%1)").arg(n),
                                              &titles),
                  nullptr)
            << n << ": " << titles.join(QLatin1String(", ")).toStdString();

    // Entry 6 makes the window, binds it and turns it to unit 5. A fresh
    // memory runs no add-on effect there, so the shown window closes itself.
    ASSERT_NE(offline->MAPI_getIndParam(kEffect, kEffectType, 5, false, nullptr), kOwnRow);
    QAction* entry = PluginTest::allEditorsEntry(*hostSession.mainWindow(), QStringLiteral("TONESHAPER7 (6)"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QPointer<QWidget> window = PluginTest::visibleWidget(QStringLiteral("TONESHAPER7"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Toneshaper7 [Unit 6] [Locked]"));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    hostSession.shutdown();
}

} // namespace
