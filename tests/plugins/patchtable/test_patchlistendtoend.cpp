// The whole road: the host runs with the test console ("--console test"),
// lists the patch list under Windows > All Editors and opens it from there
// through its client services; choices in its pop-ups reach the console, an
// export and an import bring the names back. The window is kept as a
// picture beside the test build (at the device-pixel ratio the test runs
// at). Offline, the window edits the editor's own copy of the memory.

#include "tests/plugins/common/windowpicture.h"
#include "tests/plugins/patchtable/patchlisttestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PatchListTest;

class PatchListEndToEnd : public PatchListHostTest {};

TEST_F(PatchListEndToEnd, ChoicesInThePopupsReachTheConsole)
{
    // Channel 1 from source 1: kPatchInInput/kPatchIn channel 0 = 1.
    ASSERT_TRUE(changeOnConsole(kPatchInInput, 0, 0, 5));
    CPopup* input = inputPopup(0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return input->currentSelection() == 5; }));
    choose(input, 1);
    EXPECT_EQ(host.memory(kPatchInInput, 0, 0), 1);
    EXPECT_TRUE(consoleHolds(kPatchInInput, 0, 0, 1));

    // MIX 1 to OMNI output 1: kPatchOutOMNIOutSrc/kPatchOut channel 0 = 1.
    for (short c = 0; c < 24; ++c)
        write(kPatchOutOMNIOutSrc, 0, c, 0);
    ASSERT_TRUE(consoleHolds(kPatchOutOMNIOutSrc, 0, 0, 0));
    CPopup* output = outputPopup(64);
    ASSERT_TRUE(TestWait::waitUntil([&] { return output->currentSelection() == 0; }));
    choose(output, 1);
    EXPECT_EQ(host.memory(kPatchOutOMNIOutSrc, 0, 0), 1);
    EXPECT_TRUE(consoleHolds(kPatchOutOMNIOutSrc, 0, 0, 1));
}

TEST_F(PatchListEndToEnd, AnExportAndAnImportBringTheNamesBack)
{
    write(kNameInputChannel, 0, 0, packed("Kick"));
    write(kNameMixModule, 0, 3, packed("Mon4"));
    QTemporaryDir dir;
    DialogScript script;
    script.chooseFolder(dir.path());
    QTest::mouseClick(window->findChild<COnOffButton*>(QStringLiteral("exportButton")), Qt::LeftButton, {},
                      QPoint(10, 7));
    ASSERT_TRUE(script.steps.empty());

    ASSERT_TRUE(changeOnConsole(kNameInputChannel, 0, 0, packed("Xxxx")));
    ASSERT_TRUE(changeOnConsole(kNameMixModule, 0, 3, packed("Yyyy")));
    script.chooseFolder(dir.path());
    // Elsewhere on the strip than the first click, which would make a
    // double click of this one.
    QTest::mouseClick(window->findChild<COnOffButton*>(QStringLiteral("importButton")), Qt::LeftButton, {},
                      QPoint(30, 9));
    ASSERT_TRUE(script.steps.empty());
    EXPECT_EQ(script.shown.size(), 2) << "no message";
    EXPECT_EQ(host.memory(kNameInputChannel, 0, 0), packed("Kick"));
    EXPECT_EQ(host.memory(kNameMixModule, 0, 3), packed("Mon4"));
    EXPECT_TRUE(consoleHolds(kNameInputChannel, 0, 0, packed("Kick")));
    EXPECT_TRUE(consoleHolds(kNameMixModule, 0, 3, packed("Mon4")));
}

TEST_F(PatchListEndToEnd, APictureOfTheWindowInUse)
{
    write(kSetupPairMode, 0, 0, 0);
    const char* const inputs[] = {"Kick", "Snr ", "HHat", "Tom1", "Tom2", "OH L", "OH R", "Bass", "Gtr ", "Keys"};
    for (short c = 0; c < short(std::size(inputs)); ++c)
        write(kNameInputChannel, 0, c, packed(inputs[c]));
    write(kNameMixModule, 0, 0, packed("Mon1"));
    write(kNameMixModule, 0, 1, packed("Mon2"));
    write(kNameMatrixModule, 0, 0, packed("Fill"));
    for (short c = 0; c < 24; ++c)
        write(kPatchOutOMNIOutSrc, 0, c, c < 12 ? c + 1 : 0);
    write(kPatchOutD2trSrc, 0, 0, 33);
    write(kPatchOutOMNIOutSrc, 0, 12, 192);
    auto* label = inputCell(*window, 1)->findChild<CLabelDisplay*>();
    ASSERT_TRUE(TestWait::waitUntil([&] { return label->text() == QStringLiteral("CH 2"); }));
    ASSERT_TRUE(TestWait::waitUntil([&] { return outputPopup(103)->currentSelection() == 13; }));

    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    const int ratio = qRound(window->devicePixelRatioF());
    ASSERT_NO_FATAL_FAILURE(PluginTest::keepWindowPicture(*window, QSize(732, 508), folder,
                                                          QStringLiteral("patchlist@%1x.png").arg(ratio)));
}

TEST(PatchListOffline, FromAllEditorsTheWindowEditsTheEditorsMemory)
{
    TestConsoleHost offline;
    ASSERT_NO_FATAL_FAILURE(offline.startOffline());
    QAction* entry =
        PluginTest::allEditorsEntry(*offline.session()->mainWindow(), QStringLiteral("PatchList Editor"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = PluginTest::visibleWidget(QStringLiteral("PatchList"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // A second choice raises the same window.
    entry->trigger();
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        count += w->objectName() == QLatin1String("PatchList");
    EXPECT_EQ(count, 1);

    // MATRIX 1 (row 88, value 25) to OMNI output 2.
    auto* popup = outputCell(*window, 88)->findChild<CPopup*>();
    ASSERT_NE(popup, nullptr);
    choose(popup, 2);
    EXPECT_EQ(offline.memory(kPatchOutOMNIOutSrc, 0, 1), 25);
    offline.stop();
}

} // namespace
