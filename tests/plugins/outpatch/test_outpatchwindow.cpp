// The output patch window in the running host with the test console: opened
// through the host's plug-in loader and client services, bound to the real
// memory API, with the patch preferences in the host's own preference
// store. What a click writes, what the masks and the disabled cells do, when
// the window asks first, the row header following the cursor, the keyboard
// cursor kept in view, the grid taking the focus under the mouse, and a
// second memory API taking the place of the first.

#include "tests/plugins/outpatch/outpatchtestsupport.h"

#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "parambind/csimplenotifier.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace OutPatchTest;

class OutPatchWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HostTest::SetUp());
        plugins = host.session()->editorPlugins();
        ASSERT_NE(plugins, nullptr);
        ASSERT_TRUE(plugins->hasEditor(kOutputPatchEditor)) << plugins->messages().join('\n').toStdString();
        QWidget* opened = nullptr;
        ASSERT_EQ(plugins->openEditor(kOutputPatchEditor, 1, &opened), kOk);
        window = opened;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The workspace opens the window at its starting size.
        EXPECT_EQ(window->size(), QSize(685, 521));
        grid = window->findChild<CGrid*>();
        ASSERT_NE(grid, nullptr);
        prefs = host.api->MAPI_prefs();
        ASSERT_NE(prefs, nullptr);
        setPreferences(false, false);
    }

    void setPreferences(bool always, bool takeover)
    {
        ASSERT_EQ(prefs->PQ_setValue(Pref::ConfirmPatchChange, always), kOk);
        ASSERT_EQ(prefs->PQ_setValue(Pref::ConfirmPatchTakeover, takeover), kOk);
    }
    // The colour at a cell's centre as the grid paints it now, or in a
    // picture of it taken before.
    QColor painted(int column, int row, const QImage& picture) const
    {
        return picture.pixelColor(cellCentre(*grid, column, row) * picture.devicePixelRatio());
    }
    QColor painted(int column, int row) const { return painted(column, row, grid->grab().toImage()); }
    QList<QWidget*> rowCells() const { return window->findChildren<QWidget*>(QStringLiteral("baseFrameOut")); }
    QColor labelText(int row) const
    {
        return rowCells().at(row)->findChild<CLabelDisplay*>()->palette().color(QPalette::WindowText);
    }
    QColor labelBackground(int row) const
    {
        return rowCells().at(row)->findChild<CLabelDisplay*>()->palette().color(QPalette::Window);
    }

    EditorPluginHost* plugins = nullptr;
    IPrefsQuery* prefs = nullptr;
    QPointer<QWidget> window;
    CGrid* grid = nullptr;
};

TEST_F(OutPatchWindowTest, AClickMakesTheRowTheColumnsSourceAndASecondClearsIt)
{
    const struct {
        const char* what;
        int row;
        int column;
        int written;
    } cases[] = {
        {"MIX1 to OMNI 1", 0, 0, 1},
        {"MIX6 to slot 3 output 6", 5, 24 + 2 * 16 + 5, 6},
        {"MTRX 8 to 2TR output 6", 31, 109, 32},
        {"ST BR to slot 1 output 1", 35, 24, 36},
        {"MIX24 to effect 8 input 2", 23, 103, 24},
        {"MONITOR L to OMNI 2", 36, 1, 188},
        {"MONITOR C to slot 4 output 16", 38, 87, 190},
        {"TALKBACK to OMNI 1", 39, 0, 192},
        {"OSC to OMNI 1", 40, 0, 191},
        {"CUE L to OMNI 3, masked but clickable", 41, 2, 193},
        {"CUE R to 2TR output 1", 42, 104, 194},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hold(c.column, 0);
        clickCell(*grid, c.column, c.row);
        EXPECT_EQ(held(c.column), c.written);
        EXPECT_EQ(grid->valueAt(c.row, c.column), 1);
        clickCell(*grid, c.column, c.row);
        EXPECT_EQ(held(c.column), 0);
        EXPECT_EQ(grid->valueAt(c.row, c.column), 0);
    }
}

TEST_F(OutPatchWindowTest, TalkbackAndOscillatorReadBackExchanged)
{
    hold(0, 192);
    EXPECT_EQ(grid->valueAt(39, 0), 1) << "TALKBACK's cell lights for 192";
    EXPECT_EQ(grid->valueAt(40, 0), 0);
    hold(0, 191);
    EXPECT_EQ(grid->valueAt(40, 0), 1) << "OSC's cell lights for 191";
    EXPECT_EQ(grid->valueAt(39, 0), 0);
    // The lit cell of the oscillator clears the destination.
    clickCell(*grid, 0, 40);
    EXPECT_EQ(held(0), 0);
}

TEST_F(OutPatchWindowTest, EffectInputsTakeOnlyTheMixes)
{
    for (int row : {24, 31, 36, 39, 42}) {
        for (int column : {88, 95, 103}) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(row).arg(column).toStdString());
            hold(column, 0);
            clickCell(*grid, column, row);
            EXPECT_EQ(held(column), 0);
            EXPECT_EQ(painted(column, row), QColor(200, 200, 200));
        }
    }
}

TEST_F(OutPatchWindowTest, TheEffectRackMasksTheInputsOfUnitsItDoesNotOffer)
{
    const QColor masked(200, 200, 200);
    const QColor open(Qt::white);
    const struct {
        int units;
        int firstMaskedColumn; // in the mix rows; 104: none
    } cases[] = {{5, 98}, {8, 104}, {0, 88}, {3, 94}};
    // The effect-input columns of the mix rows that show other than the
    // count asks.
    const auto unexpected = [&](int firstMaskedColumn) {
        const QImage picture = grid->grab().toImage();
        QStringList wrong;
        for (int column = 88; column < 104; ++column)
            for (int row : {0, 23})
                if (painted(column, row, picture) != (column >= firstMaskedColumn ? masked : open))
                    wrong << QStringLiteral("%1,%2").arg(column).arg(row);
        return wrong;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        write(kNumActiveFx, 0, 0, c.units);
        TestWait::waitUntil([&] { return unexpected(c.firstMaskedColumn).isEmpty(); });
        EXPECT_EQ(unexpected(c.firstMaskedColumn), QStringList());
        // CUE L and CUE R stay masked outside the effect inputs, and only
        // they (the columns chosen hold no patch).
        const QImage picture = grid->grab().toImage();
        for (int column : {30, 50, 87, 107, 109}) {
            EXPECT_EQ(painted(column, 41, picture), masked) << column;
            EXPECT_EQ(painted(column, 42, picture), masked) << column;
            EXPECT_EQ(painted(column, 39, picture), open) << column;
        }
    }
    // A count the rack cannot have changes nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "slotUpdateEffectNums", Q_ARG(int, 9)));
    EXPECT_EQ(unexpected(94), QStringList());
    // Masked effect inputs can still be patched.
    hold(100, 0);
    clickCell(*grid, 100, 3);
    EXPECT_EQ(held(100), 4);
    EXPECT_NE(painted(100, 3), masked) << "the patch shows over the mask";
}

TEST_F(OutPatchWindowTest, ThePreferencesDecideWhenToAsk)
{
    // OMNI 1's input-side source: CH1's insert out (93), as the input patch
    // would set it.
    constexpr int kInsertCh1 = 93;
    const struct {
        const char* what;
        bool always;
        bool takeover;
        int heldOut;    // the output-side source before the click
        int heldIn;     // the input-side source before the click
        int row;
        const char* question; // null: none
        bool answer;
        int written;
    } cases[] = {
        {"both off: a new source", false, false, 0, 0, 0, nullptr, false, 1},
        {"both off: replacing", false, false, 5, 0, 0, nullptr, false, 1},
        {"5: a new source", true, false, 0, 0, 0, "[MIXOUT1] : NONE -> MIX1", true, 1},
        {"5: clearing", true, false, 1, 0, 0, "[MIXOUT1] : MIX1 -> NONE", true, 0},
        {"5: talkback", true, false, 0, 0, 39, "[MIXOUT1] : NONE -> TALKBACK", true, 192},
        {"5: No writes nothing", true, false, 5, 0, 0, "[MIXOUT1] : MIX5 -> MIX1", false, 5},
        {"13: replacing", false, true, 5, 0, 0, "[MIXOUT1] : MIX5 -> MIX1", true, 1},
        {"13: replacing, No", false, true, 5, 0, 0, "[MIXOUT1] : MIX5 -> MIX1", false, 5},
        {"13: a new source", false, true, 0, 0, 0, nullptr, false, 1},
        {"13: over the input patch", false, true, 0, kInsertCh1, 0, "[MIXOUT1] : INS CH1 -> MIX1", true, 1},
        {"13: clearing", false, true, 1, 0, 0, nullptr, false, 0},
        {"13: clearing the oscillator", false, true, 191, 0, 40, nullptr, false, 0},
        {"both: a new source", true, true, 0, 0, 0, "[MIXOUT1] : NONE -> MIX1", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hold(0, 0);
        write(kPatchInOMNIOutSrc, 0, 0, c.heldIn);
        if (c.heldOut != 0)
            hold(0, c.heldOut);
        ASSERT_EQ(host.memory(kPatchInOMNIOutSrc, 0, 0), c.heldIn);
        ASSERT_EQ(held(0), c.heldOut);
        setPreferences(c.always, c.takeover);
        ScriptedQuestions questions;
        questions.answers = {c.answer};
        clickCell(*grid, 0, c.row);
        if (c.question) {
            EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Change Patch?\n") +
                                                    QLatin1String(c.question)});
            EXPECT_EQ(questions.parents.value(0), window->parentWidget());
        } else {
            EXPECT_TRUE(questions.asked.isEmpty()) << questions.asked.join('|').toStdString();
        }
        EXPECT_EQ(held(0), c.written);
        write(kPatchInOMNIOutSrc, 0, 0, 0);
    }
}

TEST_F(OutPatchWindowTest, TheQuestionNamesTheDestinationsOfEveryBlock)
{
    setPreferences(true, false);
    const struct {
        int column;
        int row;
        const char* question;
    } cases[] = {
        {24 + 16 + 2, 1, "[S2-3] : NONE -> MIX2"},
        {89, 4, "[FX1R] : NONE -> MIX5"},
        {105, 33, "[2TD1R] : NONE -> ST AR"},
        {30, 26, "[S1-7] : NONE -> MATRIX3"},
    };
    for (const auto& c : cases) {
        hold(c.column, 0);
        ScriptedQuestions questions;
        questions.answers = {false};
        clickCell(*grid, c.column, c.row);
        EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Change Patch?\n") +
                                                QLatin1String(c.question)});
        EXPECT_EQ(held(c.column), 0);
    }
}

TEST_F(OutPatchWindowTest, AWindowClosedDuringTheQuestionLeavesTheGridAlone)
{
    setPreferences(true, false);
    hold(0, 5);
    QWidget* frame = window->parentWidget();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(PatchWindowTest::closedWhileAsking(frame, [&] { clickCell(*grid, 0, 0); }));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(held(0), 5);
}

TEST_F(OutPatchWindowTest, TheRowHeaderFollowsTheCursor)
{
    const QColor selectedText(51, 102, 214);
    const QColor selectedBackground(204, 204, 204);
    const QColor orange(255, 150, 0);
    const QColor white(255, 255, 255);
    const QColor background(31, 32, 42);
    ASSERT_EQ(rowCells().size(), 43);

    moveMouse(*grid, cellCentre(*grid, 3, 5));
    EXPECT_EQ(labelText(5), selectedText);
    EXPECT_EQ(labelBackground(5), selectedBackground);
    moveMouse(*grid, cellCentre(*grid, 3, 38));
    EXPECT_EQ(labelText(5), orange);
    EXPECT_EQ(labelBackground(5), background);
    EXPECT_EQ(labelText(38), selectedText);
    moveMouse(*grid, cellCentre(*grid, 9, 7));
    EXPECT_EQ(labelText(38), white);
    EXPECT_EQ(labelBackground(38), background);
    // Leaving the grid keeps the row selected.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid, &leave);
    EXPECT_EQ(labelText(7), selectedText);
    // The keys move the cursor and the selection with it.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(labelText(8), selectedText);
    EXPECT_EQ(labelText(7), orange);
}

TEST_F(OutPatchWindowTest, TheKeyboardCursorStaysInView)
{
    QScrollArea* view = window->findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr);
    ASSERT_LT(view->viewport()->width(), grid->width());
    grid->setFocus();
    moveMouse(*grid, cellCentre(*grid, 0, 0));
    for (int k = 0; k < 100; ++k)
        QTest::keyClick(grid, Qt::Key_Right);
    for (int k = 0; k < 30; ++k)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->cursorCell(), QPoint(100, 30));
    QRect cell;
    grid->index2PixelRect(QPoint(100, 30), cell);
    const QRect shown(grid->mapTo(view->viewport(), cell.topLeft()), cell.size());
    EXPECT_TRUE(view->viewport()->rect().contains(shown)) << "cell at " << shown.x() << "," << shown.y();
    EXPECT_GT(view->horizontalScrollBar()->value(), 0);
    // Space patches the cursor's cell like a click.
    hold(100, 0);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(held(100), 0) << "row 30 is no mix: the effect input stays";
    QTest::keyClick(grid, Qt::Key_Up, Qt::NoModifier);
    for (int k = 0; k < 10; ++k)
        QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(held(100), 20);
}

TEST_F(OutPatchWindowTest, TheGridTakesTheFocusUnderTheMouseInTheActiveEditor)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.session()->mainWindow()));
    MainWindow* main = host.session()->mainWindow();
    const auto enterGrid = [&] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), grid->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(grid, &enter);
    };

    // The output patch is the active editor: the grid takes the focus.
    main->workspace()->setActiveSubWindow(frame);
    main->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_FALSE(grid->hasFocus());
    enterGrid();
    EXPECT_TRUE(grid->hasFocus());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid, &leave);
    EXPECT_TRUE(window->hasFocus()) << "the active window keeps the focus";

    // Another editor is active: the grid leaves the focus where it is.
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("otherEditor"));
    QMdiSubWindow* otherFrame = main->workspace()->addSubWindow(other);
    otherFrame->setAttribute(Qt::WA_DeleteOnClose);
    otherFrame->show();
    main->workspace()->setActiveSubWindow(otherFrame);
    main->setFocus();
    ASSERT_FALSE(grid->hasFocus());
    enterGrid();
    EXPECT_FALSE(grid->hasFocus());
    delete otherFrame;
}

TEST_F(OutPatchWindowTest, AnotherMemoryAPITakesThePlaceOfTheFirst)
{
    auto notifiers = [this] { return window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size(); };
    EXPECT_EQ(grid->appendedAddressCount(), 110);
    EXPECT_EQ(notifiers(), 1);
    IEditorExtensions* extensions = plugins->extensionsOf(window);
    ASSERT_NE(extensions, nullptr);
    // The same memory API again binds nothing.
    EXPECT_EQ(extensions->EX_postInitialize(host.api), kOk);
    EXPECT_EQ(grid->appendedAddressCount(), 110);
    EXPECT_EQ(notifiers(), 1);

    BindingMemAPI other;
    EXPECT_EQ(extensions->EX_postInitialize(&other), kOk);
    EXPECT_EQ(other.assignServerCalls, 1);
    EXPECT_EQ(grid->memAPI(), &other);
    EXPECT_EQ(grid->appendedAddressCount(), 110);
    EXPECT_EQ(notifiers(), 1);
    // The window goes before the memory API it is bound to.
    delete window->parentWidget();
}

} // namespace
