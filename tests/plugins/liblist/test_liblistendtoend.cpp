// The whole road: the host program runs with the test console ("--console
// test"), and a harness list is filled from its memory API with the input
// EQ library. Storing an entry through its row reaches the console; a
// read-only preset answers a refusal and sends nothing; a title changed on
// the console shows at the next repaint. The list is kept as a picture
// beside the test build (at the device-pixel ratio the test runs at).

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/windowpicture.h"
#include "tests/plugins/liblist/filerows.h"
#include "tests/plugins/liblist/liblistharness.h"
#include "tests/plugins/liblist/testlibfile.h"
#include "tests/common/questionanswer.h"

#include "host/mainwindow.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/messageview.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/list/ccorvostyle.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/popup/cpopup.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using LibListHarness::HarnessRow;

namespace {

// Drives the library list end to end: the fixture starts the host with its test console, builds a
// window holding one harness list and fills it from the host's memory API for library number
// kInputEQ, which must yield 199 rows. Each test then works on rows of that list (or of a scene,
// event or gate list swapped in) and checks the result on the console through its received
// messages, its stored-change count or its library contents. Console-side helpers decode what
// arrived and read back titles, data flags and MIDI words. TearDown destroys the window, and with
// it every list parented to it, before the host stops.
constexpr int kInputEQ = 5;

class LibListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        list = LibListHarness::makeList(window.get(), kInputEQ);
        layout->addWidget(list);
        // The fill must report 199 rows; every test below looks up rows by entry number in this
        // list.
        ASSERT_EQ(LibListHarness::fill(*list, host.api, kInputEQ), 199);
        window->resize(320, 260);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window goes first so no list outlives the host whose memory API it reads.
        window.reset();
        host.stop();
    }

    // The entry numbers of the store functions the console received.
    QList<int> storesOnTheConsole() const
    {
        QList<int> numbers;
        // Messages that do not parse or do not decode as an editor function are skipped rather
        // than failing the test, so other traffic is ignored.
        for (const QByteArray& m : host.console->received()) {
            NS_SyncUtil::TMessageView view;
            NS_SyncUtil::TFunctionMsg f;
            if (NS_SyncUtil::parseMessage(m, NS_SyncUtil::kAnyDevice, view) != 0
                || NS_SyncUtil::decodeFunction(view, NS_SyncUtil::TSender::Editor, f) != 0)
                continue;
            // Only store functions of the input EQ kind count, and their first pair carries the
            // entry number; a store without pairs is ignored.
            if (f.name == "LibStr__" && f.kind == "INEQ____" && !f.pairs.empty())
                numbers << f.pairs[0];
        }
        return numbers;
    }
    QByteArray consoleTitle(int number) const
    {
        // Sixteen title characters plus a zeroed terminator; the result always holds exactly 16
        // bytes, padding and any zeros included.
        char title[17] = {};
        host.console->consoleLibrary(kInputEQ, [&](CLibraryBase& l) { return l.GetTitle(std::uint16_t(number), title); });
        return QByteArray(title, 16);
    }
    std::int32_t consoleHasData(int number) const
    {
        // The data flag is read through the console's own library copy, not through the editor's
        // memory.
        return host.console->consoleLibrary(kInputEQ, [number](CLibraryBase& l) {
            return std::int32_t(l.HasValidData(std::uint16_t(number), false));
        });
    }

    // The window shows a scene list instead of the input EQ list; not filled.
    CListWidge* showSceneList()
    {
        CListWidge* scenes = LibListHarness::makeList(window.get(), 0);
        // replaceWidget hands back the layout item that held the old list; deleting that item and
        // then the list itself leaves the layout holding only the scene list, which stays parented
        // to the window.
        delete window->layout()->replaceWidget(list, scenes);
        delete list;
        // Cleared so no later use touches the deleted input EQ list.
        list = nullptr;
        return scenes;
    }
    // One entry of a scene's MIDI event in the console's scene library.
    int consoleMidi(int scene, int index) const
    {
        return host.console->consoleLibrary(0, [&](CLibraryBase& l) {
            std::uint16_t words[20] = {};
            bool transmit = false;
            // Scenes take up to 20 words of MIDI message; unused words stay zero.
            l.GetMIDIMessage(std::uint16_t(scene), words, &transmit);
            return std::int32_t(words[index]);
        });
    }

    TestConsoleHost host;
    std::unique_ptr<QWidget> window;
    CListWidge* list = nullptr;
};

} // namespace

TEST_F(LibListEndToEnd, StoresReachTheConsoleAndRefusalsSendNothing)
{
    // Entry 1 is a read-only preset and entry 41 a user entry in this library.
    HarnessRow* preset = LibListHarness::rowOf(*list, 1);
    HarnessRow* user = LibListHarness::rowOf(*list, 41);
    ASSERT_NE(preset, nullptr);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(preset->getMyLibName(), QStringLiteral("Input EQ Library"));
    host.console->clearReceived();

    // The read-only preset first: if it sent anything, it would come before
    // the user entry's store.
    EXPECT_TRUE(preset->isReadOnly());
    // A refusal comes back as a message text; an empty result means the store went ahead.
    EXPECT_EQ(preset->Store(), QStringLiteral("Read only."));
    EXPECT_TRUE(user->Store().isEmpty());
    // Wait for the first store to arrive, then require that it is the only one and that it names
    // entry 41.
    EXPECT_TRUE(TestWait::waitUntil([&] { return !storesOnTheConsole().isEmpty(); }));
    EXPECT_EQ(storesOnTheConsole(), QList<int> {41});
    // The console's data flag turns on only once the store has been applied there.
    EXPECT_TRUE(TestWait::waitUntil([&] { return consoleHasData(41) == 1; }));
    EXPECT_TRUE(user->isValid());
}

TEST_F(LibListEndToEnd, ATitleChangedOnTheConsoleShowsAtTheNextRepaint)
{
    HarnessRow* user = LibListHarness::rowOf(*list, 42);
    ASSERT_NE(user, nullptr);
    // Entry 42 is stored first so the console holds an entry whose title can change.
    ASSERT_TRUE(user->Store().isEmpty());
    ASSERT_TRUE(TestWait::waitUntil([&] { return consoleHasData(42) == 1; }));
    // Scrolled into view so the title cell below has a visible area to grab.
    list->scrollToItem(user);

    NS_SyncUtil::TFunctionMsg title;
    title.name = "LibTitl_";
    title.kind = "INEQ____";
    title.pairs = {42};
    title.text = "From The Console";
    // The change is made on the console side; the editor must pick it up through its own
    // notifications.
    ASSERT_EQ(host.console->libraryChangeOnConsole(title), 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return user->getText(1, 0) == QStringLiteral("From The Console"); }));

    // The cell paints the new title.
    const QRect cell = list->visualItemRect(user).intersected(
        QRect(list->columnViewportPosition(1), 0, list->columnWidth(1), list->viewport()->height()));
    ASSERT_FALSE(cell.isEmpty());
    const QImage before = list->viewport()->grab(cell).toImage();
    // Trailing blanks like the console's padding, which is why the check below uses startsWith.
    title.text = "Another Title   ";
    ASSERT_EQ(host.console->libraryChangeOnConsole(title), 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return user->getText(1, 0).startsWith(QStringLiteral("Another Title")); }));
    // Forcing the repaint means the second grab shows what the cell paints now; differing pixels
    // prove the new title reached the screen.
    list->viewport()->repaint();
    EXPECT_NE(list->viewport()->grab(cell).toImage(), before);
}

TEST_F(LibListEndToEnd, ATitleEditedInTheListReachesTheConsoleAndUndoes)
{
    HarnessRow* user = LibListHarness::rowOf(*list, 45);
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->Store().isEmpty());
    // Setting the title property on the entry's library object is enough to send it to the
    // console, as the wait below checks.
    user->getLibInfo()->setProperty("lib_title", QStringLiteral("Before"));
    ASSERT_TRUE(TestWait::waitUntil([&] { return consoleTitle(45).startsWith("Before"); }));
    list->scrollToItem(user);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // A double click on the title cell opens the editor over it.
    const QRect cell = list->visualItemRect(user);
    // Twenty pixels into column 1 lands inside the title cell on the row's middle line.
    const QPoint title(list->columnViewportPosition(1) + 20, cell.center().y());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, title);
    CNameEditor* editor = list->nameEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // Titles are kept blank-padded to their 16 characters.
    EXPECT_EQ(editor->text(), QStringLiteral("Before").leftJustified(16));
    EXPECT_EQ(editor->maxLength(), 16);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Edited"));
    QTest::keyClick(editor, Qt::Key_Return);
    // After Return the row holds the edited title padded back to 16 characters.
    EXPECT_EQ(user->getText(1, 0), QStringLiteral("Edited").leftJustified(16));
    EXPECT_TRUE(TestWait::waitUntil([&] { return consoleTitle(45).startsWith("Edited "); }));

    // The entry's undo takes the title back, on the console too.
    ASSERT_TRUE(user->hasUndo());
    // Undo restores the previous title locally and sends it to the console as well.
    user->Undo();
    EXPECT_EQ(user->getText(1, 0), QStringLiteral("Before").leftJustified(16));
    EXPECT_TRUE(TestWait::waitUntil([&] { return consoleTitle(45).startsWith("Before "); }));
}

TEST_F(LibListEndToEnd, LookingAtTheListWritesNothing)
{
    HarnessRow* user = LibListHarness::rowOf(*list, 46);
    ASSERT_TRUE(user->Store().isEmpty());
    ASSERT_TRUE(TestWait::waitUntil([&] { return consoleHasData(46) == 1; }));
    // The store's own traffic (the library status follows it as parameter
    // changes) has settled: nothing arrives for a while.
    int changes = -1;
    // Each pass samples the stored-change count, waits 300 ms and for delivery, and counts as
    // quiet only if nothing new was stored; changes keeps the count from the quiet pass.
    ASSERT_TRUE(TestWait::waitUntil([&] {
        const int before = host.console->storedChanges();
        QTest::qWait(300);
        const bool quiet = host.console->waitUntilDelivered(TestWait::kDeadlineMs)
            && host.console->storedChanges() == before;
        changes = before;
        return quiet;
    }));
    // Cleared so only traffic caused by scrolling and painting is examined.
    host.console->clearReceived();
    // The tops span the list from the first entry to the last, so every part gets painted at least
    // once.
    for (int top : {1, 40, 120, 199}) {
        list->scrollToItem(LibListHarness::rowOf(*list, top), QAbstractItemView::PositionAtTop);
        list->viewport()->repaint();
        list->grab();
    }
    QTest::qWait(200);
    // No new stored change and no message mentioning a library means viewing wrote nothing.
    EXPECT_EQ(host.console->storedChanges(), changes);
    for (const QByteArray& m : host.console->received())
        EXPECT_FALSE(m.contains("Lib")) << m.toHex().toStdString();
    // The undo from the store survives scrolling and painting.
    EXPECT_TRUE(user->hasUndo());
}

TEST_F(LibListEndToEnd, APictureOfTheHarnessList)
{
    // Entries with data, a protected one and the read-only presets' end.
    for (int n : {41, 43, 44}) {
        HarnessRow* r = LibListHarness::rowOf(*list, n);
        ASSERT_NE(r, nullptr);
        // Each entry is stored before its title is set, so the title goes to an entry with data.
        ASSERT_TRUE(r->Store().isEmpty()) << n;
        r->getLibInfo()->setProperty("lib_title", QStringLiteral("User EQ %1").arg(n));
    }
    HarnessRow* protectedRow = LibListHarness::rowOf(*list, 43);
    protectedRow->Protect();
    ASSERT_TRUE(protectedRow->isProtect());
    // Entry 36 at the top shows the end of the presets and the stored entries 41 to 44 in one
    // view.
    list->scrollToItem(LibListHarness::rowOf(*list, 36), QAbstractItemView::PositionAtTop);
    list->setRowSelected(protectedRow, true);
    QCoreApplication::processEvents();
    // RX8C_ARTEFACT_DIR is joined to the subfolder by literal concatenation, so the picture lands
    // beside the test build.
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                  QStringLiteral("liblist_harness"));
    protectedRow->Protect();
}

TEST_F(LibListEndToEnd, APictureOfTheSceneHarnessList)
{
    // Every picture of the scene list's cells, in both looks.
    CListWidge* scenes = showSceneList();
    // The scene library fills 501 rows.
    ASSERT_EQ(LibListHarness::fill(*scenes, host.api, 0), 501);
    const struct {
        int scene;
        std::vector<std::pair<const char*, QVariant>> properties;
    } cases[] = {
        {1, {{"lib_recallsafeonoff", true}, {"lib_in_patch_on", true}, {"lib_gpi_0", 1}, {"lib_gpi_1", 2}}},
        {2, {{"lib_out_patch_on", true}, {"lib_ha_patch_on", true}, {"lib_tx_on", true}, {"lib_gpi_2", 3},
             {"lib_gpi_3", 4}, {"lib_midi_delay_enable", true}}},
        {3, {{"lib_protect", true}, {"lib_in_patch_on", true}, {"lib_gpi_11", 4}, {"lib_recallsafeonoff", true}}},
        {4, {{"lib_tx_on", true}, {"lib_gpi_5", 1}, {"lib_midi_delay_enable", true}, {"lib_midi_delay", 25},
             {"lib_midi_msg", QByteArray::fromHex("00B00007007F0103")}, {"lib_remote", 1}, {"lib_transport", 3}}},
    };
    for (const auto& c : cases) {
        HarnessRow* r = LibListHarness::rowOf(*scenes, c.scene);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->Store().isEmpty()) << c.scene;
        r->getLibInfo()->setProperty("lib_title", QStringLiteral("Scene %1").arg(c.scene));
        // Properties are set after the store, one at a time, on the entry's library object.
        for (const auto& [name, value] : c.properties)
            r->getLibInfo()->setProperty(name, value);
    }
    // The patch links of scene 1 point at stored library entries.
    HarnessRow* linked = LibListHarness::rowOf(*scenes, 1);
    linked->getLibInfo()->setProperty("lib_in_patch_num", 0);
    linked->getLibInfo()->setProperty("lib_comment", QStringLiteral("Opening"));
    HarnessRow* protectedScene = LibListHarness::rowOf(*scenes, 3);
    // Scene 3 is protected through its lib_protect property set above.
    ASSERT_TRUE(protectedScene->isProtect());
    // The input link column shown expanded, with the linked title.
    scenes->setExpanded(4, 0, true);
    scenes->scrollToItem(LibListHarness::rowOf(*scenes, 0), QAbstractItemView::PositionAtTop);
    scenes->setRowSelected(protectedScene, true);
    // The wide window fits every scene column into the picture.
    window->resize(2300, 200);
    QCoreApplication::processEvents();
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                  QStringLiteral("liblist_scene_harness"));
    protectedScene->Protect();
}

TEST_F(LibListEndToEnd, APictureOfTheSceneHeaderWithWholeTitles)
{
    // Every title line of the scene list's header is drawn whole in its
    // room (the 55-pixel protect column's "PROTECT" too), at the pixel
    // ratio the test runs at.
    CListWidge* scenes = showSceneList();
    window->resize(440, 60); // the picture: the first columns
    QCoreApplication::processEvents();
    const CCorvoStyle* style = scenes->corvoStyle();
    ASSERT_NE(style, nullptr);
    QStringList texts;
    for (int c = 0; c < scenes->header()->count(); ++c)
        for (const CCorvoStyle::LabelLine& line : style->labelLines(scenes->header(), c)) {
            texts << line.text;
            // Each line's width at its own font must not exceed its rectangle, which is what drawn
            // whole means here.
            EXPECT_LE(QFontMetrics(line.font).horizontalAdvance(line.text), line.rect.width())
                << line.text.toStdString() << " in column " << c;
            if (line.text == QStringLiteral("PROTECT")) {
                // The protect column's label room is its 55 pixels less the label indent on both
                // sides.
                EXPECT_EQ(line.rect.width(), 55 - 2 * CCorvoStyle::kLabelIndent);
            }
        }
    EXPECT_TRUE(texts.contains(QStringLiteral("PROTECT")));
    EXPECT_TRUE(texts.contains(QStringLiteral("RECALL")));
    PluginTest::saveWindowPicture(*scenes->header(), QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                  QStringLiteral("liblist_scene_header"));
}

TEST_F(LibListEndToEnd, AnEventRowFollowsTheConsole)
{
    constexpr int kSetupTCEvent = 245;
    constexpr int kTCEventTime = 0;
    auto events = std::make_unique<CListWidge>(nullptr, "cEventList");
    events->setColTitles(LibListHarness::EventRow::kTitles);
    events->setColSizes(LibListHarness::EventRow::kSizes);
    // The row is event 3, both by construction and by Init, so it answers only to changes on
    // channel 3.
    auto* event = new LibListHarness::EventRow(3, events.get(), host.api);
    event->Init(3);
    events->insertItem(event);
    // Without being in use the row shows no time.
    event->setEventInUse(true);
    events->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(events.get()));

    // The time cell's text starts with ten blanks before the time itself.
    const QString ten(10, QLatin1Char(' '));
    // Bytes 0x0A, 0x1B, 0x2C and 0x03 read as 10, 27, 44 and 3, giving 10:27:44.03.
    ASSERT_TRUE(host.console->changeOnConsole(kSetupTCEvent, kTCEventTime, 3, 0x0A1B2C03));
    // The cell follows within one refresh of the list.
    EXPECT_TRUE(TestWait::waitUntil([&] { return event->getText(1, 0) == ten + QStringLiteral("10:27:44.03"); }));
    // The unsigned constant is converted to int for the call; this value shows as [MANUAL].
    ASSERT_TRUE(host.console->changeOnConsole(kSetupTCEvent, kTCEventTime, 3, int(0xC0000000u)));
    EXPECT_TRUE(TestWait::waitUntil([&] { return event->getText(1, 0) == ten + QStringLiteral("[MANUAL]"); }));
    // Another event's change leaves the row alone.
    ASSERT_TRUE(host.console->changeOnConsole(kSetupTCEvent, kTCEventTime, 4, 0x01000000));
    // The pause gives a wrong update time to arrive before the check.
    QTest::qWait(200);
    EXPECT_EQ(event->getText(1, 0), ten + QStringLiteral("[MANUAL]"));
}

TEST_F(LibListEndToEnd, SceneEditsReachTheConsoleAndUndo)
{
    CListWidge* scenes = showSceneList();
    ASSERT_EQ(LibListHarness::fill(*scenes, host.api, 0), 501);
    HarnessRow* scene = LibListHarness::rowOf(*scenes, 6);
    ASSERT_TRUE(scene->Store().isEmpty());
    QObject* entry = scene->getLibInfo();
    // As 16-bit words this is 0x00B0, 0x0007, 0x007F, 0x0103, so word 1 on the console is 0x07.
    entry->setProperty("lib_midi_msg", QByteArray::fromHex("00b00007007f0103"));
    ASSERT_TRUE(TestWait::waitUntil([&] { return consoleMidi(6, 1) == 0x07; }));
    // Clearing undo here makes the Undo below take back only the pop-up edit.
    scene->goClearUndo();
    window->resize(2300, 300);
    scenes->scrollToItem(scene, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    // Column 12 shows the message bytes as hex, each followed by a blank.
    EXPECT_EQ(scene->getText(12, 0), QStringLiteral("B0 07 7F "));

    // A byte chosen in the pop-up reaches the console; the entry's undo
    // takes it back there too.
    const QFontMetrics metrics(scenes->font());
    const QRect cell = scenes->cellRect(scene, 9, 0);
    // Past the text indent and the width of "B0 " plus two pixels puts the click on the second
    // byte.
    const int x = CListWidgeItem::kTextIndent + metrics.horizontalAdvance(QStringLiteral("B0 ")) + 2;
    ASSERT_TRUE(scene->doubleClicked(9, scenes->mapToGlobal(QPoint(cell.left() + x, cell.center().y()))));
    scenes->popup()->setRawSelection(0x40);
    // Accepting the pop-up writes 0x40 into the second byte, shown at once and sent to the
    // console.
    scenes->popupDoneUpd(true);
    EXPECT_EQ(scene->getText(12, 0), QStringLiteral("B0 40 7F "));
    EXPECT_TRUE(TestWait::waitUntil([&] { return consoleMidi(6, 1) == 0x40; }));
    ASSERT_TRUE(scene->hasUndo());
    scene->Undo();
    EXPECT_EQ(scene->getText(12, 0), QStringLiteral("B0 07 7F "));
    EXPECT_TRUE(TestWait::waitUntil([&] { return consoleMidi(6, 1) == 0x07; }));
}

TEST_F(LibListEndToEnd, AGateLibraryFileSavedErasedAndLoadedBack)
{
    constexpr int kGate = 7;
    // The gate library's page: the console list and the file list side by
    // side, the file's name below.
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    CListWidge* consoleList = LibListHarness::makeList(&page, kGate);
    CListWidge* fileList = LibListHarness::makeList(&page, kGate);
    auto* name = new QLabel(&page);
    layout->addWidget(consoleList);
    layout->addWidget(fileList);
    layout->addWidget(name);
    QStringList boxes;
    CListUserDialogs dialogs = fileList->userDialogs();
    // Critical boxes are collected as title/text instead of shown, so the checks below can print
    // them.
    dialogs.critical = [&boxes](QWidget*, const QString& title, const QString& text) { boxes << title + '/' + text; };
    fileList->setUserDialogs(dialogs);

    IMemAPI::TLibData limits;
    ASSERT_EQ(host.api->MAPI_getLibInfo(kGate, 1, nullptr, &limits, false, 0), kOk);
    // The console list holds every entry from lowest to highest.
    EXPECT_EQ(LibListHarness::fill(*consoleList, host.api, kGate), limits.highest - limits.lowest + 1);
    TestLibFile file;
    file.setMemApi(host.api);
    file.setListWidge(fileList);
    file.setFileNameDisp(name);
    file.getValues(kGate);
    // The file list starts after the read-only entries; for example lowest 1 and readOnlyMax 40
    // give first 41, and with no read-only entries it starts at lowest plus one.
    const int first = limits.readOnlyMax > 0 ? limits.lowest + limits.readOnlyMax : limits.lowest + 1;
    ASSERT_EQ(fileList->rows().size(), limits.highest - first + 1);
    EXPECT_EQ(fileList->rows().first()->getItemNo(), first);
    EXPECT_EQ(name->text(), QStringLiteral("NO FILE"));

    // File entries copied from the console's presets, one of them titled.
    for (int n : {first, first + 2}) {
        QByteArray data;
        // Console rows 1 and 3 are copied to file rows first and first + 2.
        ASSERT_TRUE(consoleList->rowOfNumber(1 + n - first)->getBuffer(data));
        fileList->rowOfNumber(n)->setBuffer(data);
    }
    fileList->rowOfNumber(first + 2)->setVal(1, QStringLiteral("Kick Gate"));
    const auto rowsNow = [&] { return LibListTest::fileRowContents(*fileList); };
    // The filled contents are kept to compare with what loading the file gives back.
    const QList<QByteArray> filled = rowsNow();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gates.RQ8"));
    // nextPath is set before doSaveAs and doLoad, which then write and read that path, as the file
    // checks show.
    file.nextPath = path;
    ASSERT_TRUE(file.doSaveAs()) << boxes.join('\n').toStdString();
    EXPECT_EQ(name->text(), QStringLiteral("gates.RQ8"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // A plain save rewrites the same path, and its bytes must match the first save.
    ASSERT_TRUE(file.doSave());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes) << "saving twice gives the same bytes";
    saved.close();

    page.resize(760, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    PluginTest::saveWindowPicture(page, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"), QStringLiteral("liblist_gate_files"));

    // A file-side edit: the session asks before it starts anew, once.
    QByteArray preset;
    ASSERT_TRUE(consoleList->rowOfNumber(1)->getBuffer(preset));
    // Changing a row after the save marks the file as modified.
    fileList->rowOfNumber(first + 1)->setBuffer(preset);
    QAction* newSession = host.session()->mainWindow()->findChild<QAction*>(QStringLiteral("newSessionAction"));
    ASSERT_NE(newSession, nullptr);
    TestDialogs::QuestionAnswer question;
    // Answering No keeps the session, so the file name still shows afterwards.
    question.answerNext(QMessageBox::No);
    newSession->trigger();
    EXPECT_TRUE(question.asked);
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("Library file has been modified."))) << question.text.toStdString();
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("(Gate)"))) << question.text.toStdString();
    EXPECT_EQ(name->text(), QStringLiteral("gates.RQ8"));

    // Closed and emptied, then loaded back: the same rows.
    ASSERT_TRUE(file.doClose(true));
    EXPECT_EQ(name->text(), QStringLiteral("NO FILE"));
    EXPECT_FALSE(file.AnyValid());
    file.nextPath = path;
    ASSERT_TRUE(file.doLoad()) << boxes.join('\n').toStdString();
    // Loading the saved file gives back exactly the rows that were filled.
    EXPECT_EQ(rowsNow(), filled);
    EXPECT_EQ(name->text(), QStringLiteral("gates.RQ8"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}
