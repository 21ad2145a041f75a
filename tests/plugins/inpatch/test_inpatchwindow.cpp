// The input insert patch window in the running host with the test console:
// opened through the host's plug-in loader and client services, bound to
// the real memory API, with the patch preferences in the host's own
// preference store. What a click in either grid writes, the masks of the
// effect rack, when the window asks first, the row header following the
// cursor and the pair mode, the ganged scrolling, the keyboard cursor kept
// in view, the lamp, and a second memory API taking the place of the first.

#include "tests/plugins/inpatch/inpatchtestsupport.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

using namespace InPatchTest;

// Element that the lamp test writes with 1 and then 0; the lamp named dispVsc must follow each
// value.
constexpr short kSetupVSCOn = 271;

// Fixture that opens the input insert editor as window 1 through the host's plug-in loader, finds
// its two grids and their scroll views, and starts every test with both patch confirmations off.
class InPatchWindowTest : public HostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HostTest::SetUp());
        plugins = host.session()->editorPlugins();
        ASSERT_NE(plugins, nullptr);
        // The loader's messages are printed when the editor is missing, to show what the loader
        // reported.
        ASSERT_TRUE(plugins->hasEditor(kInputInsertEditor)) << plugins->messages().join('\n').toStdString();
        QWidget* opened = nullptr;
        // openEditor hands the window back through the out pointer; it is kept in a QPointer so a
        // test can see it deleted, as the closing test does.
        ASSERT_EQ(plugins->openEditor(kInputInsertEditor, 1, &opened), kOk);
        window = opened;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->size(), QSize(685, 521));
        for (CGrid* grid : window->findChildren<CGrid*>())
            (grid->cols() == 130 ? out : in) = grid;
        ASSERT_NE(out, nullptr);
        ASSERT_NE(in, nullptr);
        // A scroll area keeps its widget inside its viewport, so the view is two parents up; the
        // asserts fail if the grid is wrapped any deeper.
        outView = qobject_cast<QScrollArea*>(out->parentWidget()->parentWidget());
        inView = qobject_cast<QScrollArea*>(in->parentWidget()->parentWidget());
        ASSERT_NE(outView, nullptr);
        ASSERT_NE(inView, nullptr);
        prefs = host.api->MAPI_prefs();
        ASSERT_NE(prefs, nullptr);
        // The preferences live in the host's own store, so they are reset here rather than taken
        // over from an earlier test.
        setPreferences(false, false);
    }

    // always goes to ConfirmPatchChange and takeover to ConfirmPatchTakeover; in the question
    // tests always asks even on a clear, while takeover asks only when a source is replaced or the
    // target is already patched elsewhere.
    void setPreferences(bool always, bool takeover)
    {
        ASSERT_EQ(prefs->PQ_setValue(Pref::ConfirmPatchChange, always), kOk);
        ASSERT_EQ(prefs->PQ_setValue(Pref::ConfirmPatchTakeover, takeover), kOk);
    }
    // The grab is in device pixels, so the cell's centre in widget coordinates is scaled by the
    // image's ratio before the pixel is read.
    static QColor painted(const CGrid& grid, int column, int row, const QImage& picture)
    {
        return picture.pixelColor(cellCentre(grid, column, row) * picture.devicePixelRatio());
    }
    // Row header cells, one per grid row, found by object name; this window has 56 of them.
    QList<QWidget*> rowCells() const { return window->findChildren<QWidget*>(QStringLiteral("baseFrameIn")); }
    // The label inside a row header cell; its text colour shows whether its row is under a cursor.
    CLabelDisplay* label(int row) const { return rowCells().at(row)->findChild<CLabelDisplay*>(); }
    QColor labelText(int row) const { return label(row)->palette().color(QPalette::WindowText); }

    EditorPluginHost* plugins = nullptr;
    IPrefsQuery* prefs = nullptr;
    // Guarded pointer that turns null when the window is deleted.
    QPointer<QWidget> window;
    CGrid* out = nullptr;
    CGrid* in = nullptr;
    QScrollArea* outView = nullptr;
    QScrollArea* inView = nullptr;
};

// For each destination column the destination is cleared first, a click stores the clicked row's
// channel as its source and marks the cell, and a second click clears both. Rows 0, 5 and 10 write
// 93, 98 and 103, one code per row.
TEST_F(InPatchWindowTest, AnInsertOutClickMakesTheChannelTheDestinationsSourceAndASecondClearsIt)
{
    const struct {
        const char* what;
        int row;
        int column;
        int written;
    } cases[] = {
        {"CH1 to OMNI 1", 0, 0, 93},
        {"CH6 to slot 1 output 7", 5, 30, 98},
        {"CH3 to effect 1 input 2", 2, 89, 27},
        {"ST IN 4R to GEQ 20", 55, 123, 56},
        {"CH11 to 2TR output 6", 10, 129, 103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With the destination empty, the first click patches rather than clears.
        hold(c.column, 0);
        clickCell(*out, c.column, c.row);
        EXPECT_EQ(held(c.column), c.written);
        EXPECT_EQ(out->valueAt(c.row, c.column), 1);
        clickCell(*out, c.column, c.row);
        EXPECT_EQ(held(c.column), 0);
        EXPECT_EQ(out->valueAt(c.row, c.column), 0);
    }
    // The slot output of the second case is kPatchInSlotOutSrc/kSlotOut1 + 6
    // of slot 1.
    EXPECT_EQ(destinationOf(30).element, kPatchInSlotOutSrc);
    EXPECT_EQ(destinationOf(30).parameter, 6);
    EXPECT_EQ(destinationOf(30).channel, 0);
}

// Up to GEQ 12 the in grid's columns write the code one above the column (147 writes 148). From
// GEQ 15 the code is eleven above (150 writes 161), while the 2TR columns from 156 write seven
// below theirs (156 writes 149), so the grid shows the 2TR sources after the GEQ ones.
TEST_F(InPatchWindowTest, AnInsertInClickSetsTheChannelsSourceInTheGridsColumnOrder)
{
    const struct {
        const char* what;
        int column;
        int written;
    } cases[] = {
        {"AD1", 0, 1},
        {"FX8R", 135, 136},
        {"GEQ 12", 147, 148},
        {"GEQ 15", 150, 161},
        {"GEQ 20", 155, 166},
        {"2TR D1L", 156, 149},
        {"2TR D3L", 160, 153},
        {"2TR A2R", 165, 158},
    };
    constexpr int kRow = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's source is cleared before each case so that the first click sets it rather than
        // clears it.
        write(kPatchInInsertInput, 0, kRow, 0);
        clickCell(*in, c.column, kRow);
        EXPECT_EQ(insertSource(kRow), c.written);
        EXPECT_EQ(in->valueAt(kRow, c.column), 1);
        clickCell(*in, c.column, kRow);
        EXPECT_EQ(insertSource(kRow), 0);
    }
}

// Each count of active effect units greys a set of columns in both grids, and the in grid's ranges
// lie 32 columns right of the out grid's. With 3 units the out grid masks 94 to 103 and 121 to
// 123; with 0 units it masks 88 to 103 only.
TEST_F(InPatchWindowTest, TheEffectRackMasksEffectAndGeqColumns)
{
    const QColor masked(200, 200, 200);
    const QColor open(Qt::white);
    // A row with no patch in either grid.
    constexpr int kRow = 40;
    // With no patch marks on the sampled row, each cell is either masked grey or open white.
    write(kPatchInInsertInput, 0, kRow, 0);
    const struct {
        int units;
        QList<int> outMasked; // the first and last masked column of each range
        QList<int> inMasked;
    } cases[] = {
        {3, {94, 103, 121, 123}, {126, 135, 153, 155}},
        {8, {116, 123}, {148, 155}},
        {0, {88, 103}, {120, 135}},
    };
    // Lists the columns from first to last whose centre pixel on kRow is not the expected colour.
    // ranges holds pairs of inclusive bounds, so with {94, 103, 121, 123} column 100 must be grey
    // and column 110 white.
    const auto unexpected = [&](CGrid& grid, const QList<int>& ranges, int first, int last) {
        const QImage picture = grid.grab().toImage();
        QStringList wrong;
        for (int column = first; column <= last; ++column) {
            bool inRange = false;
            for (int k = 0; k + 1 < ranges.size(); k += 2)
                inRange = inRange || (column >= ranges[k] && column <= ranges[k + 1]);
            if (painted(grid, column, kRow, picture) != (inRange ? masked : open))
                wrong << QString::number(column);
        }
        return wrong;
    };
    const auto wrongCells = [&](const QList<int>& outMasked, const QList<int>& inMasked) {
        // Only columns 80 to 129 of the out grid and 110 to 165 of the in grid are checked.
        return unexpected(*out, outMasked, 80, 129) + unexpected(*in, inMasked, 110, 165);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        write(kNumActiveFx, 0, 0, c.units);
        // The count reaches the window through the memory API, so the repaint is awaited first;
        // the exact comparison then prints any wrong columns.
        TestWait::waitUntil([&] { return wrongCells(c.outMasked, c.inMasked).isEmpty(); });
        EXPECT_EQ(wrongCells(c.outMasked, c.inMasked), QStringList());
    }
    // A count the rack cannot have changes nothing.
    for (int count : {9, -1}) {
        // Called straight on the window's slot rather than through memory; the masks must stay
        // those of the last case, 0 units.
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "slotUpdateEffectNums", Q_ARG(int, count)));
        EXPECT_EQ(wrongCells({88, 103}, {120, 135}), QStringList()) << count;
    }
}

// Each case writes the channel's and GEQ 1's sources, sets the case's preferences, clicks with one
// scripted answer, and checks the question text and what the click left.
TEST_F(InPatchWindowTest, TheInsertInQuestionFollowsThePreferences)
{
    constexpr int kRow = 3; // CH4
    const struct {
        const char* what;
        bool always;
        bool takeover;
        int source;    // the channel's insert source before the click
        int geqSource; // the source feeding GEQ 1 before the click
        int column;
        const char* question; // null: none
        bool answer;
        int written;
    } cases[] = {
        {"both off: replacing", false, false, 2, 0, 4, nullptr, false, 5},
        {"13: a new source", false, true, 0, 0, 4, nullptr, false, 5},
        {"13: a free GEQ", false, true, 0, 0, 136, nullptr, false, 137},
        {"13: a GEQ fed by CH5", false, true, 0, 5, 136,
         "[INS CH4] : NONE -> GEQOUT1\n\nGEQOUT1 Already Patched to INS CH5", true, 137},
        {"13: replacing", false, true, 2, 0, 4, "[INS CH4] : AD2 -> AD5", true, 5},
        {"13: replacing, No", false, true, 2, 0, 4, "[INS CH4] : AD2 -> AD5", false, 2},
        {"13: clearing", false, true, 5, 0, 4, nullptr, false, 0},
        {"5: clearing", true, false, 5, 0, 4, "[INS CH4] : AD5 -> NONE", true, 0},
        {"5: a new source, No", true, false, 0, 0, 150, "[INS CH4] : NONE -> GEQOUT15", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting state is written with both preferences off; the case's pair is set only
        // just before the click.
        setPreferences(false, false);
        write(kPatchInGEQSrc, 0, 0, c.geqSource);
        write(kPatchOutGEQSrc, 0, 0, 0);
        write(kPatchInInsertInput, 0, kRow, c.source);
        // These asserts confirm the writes have landed before the click, so any question is asked
        // about the state the case describes.
        ASSERT_EQ(insertSource(kRow), c.source);
        ASSERT_EQ(host.memory(kPatchInGEQSrc, 0, 0), c.geqSource);
        setPreferences(c.always, c.takeover);
        ScriptedQuestions questions;
        questions.answers = {c.answer};
        clickCell(*in, c.column, kRow);
        if (c.question) {
            // The title and text arrive joined by '|', and the text opens with the fixed Change
            // Patch? line.
            EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Change Patch?\n") +
                                                    QLatin1String(c.question)});
            // The question is parented to the window's frame, which is the window's parent.
            EXPECT_EQ(questions.parents.value(0), window->parentWidget());
        } else {
            EXPECT_TRUE(questions.asked.isEmpty()) << questions.asked.join('|').toStdString();
        }
        // Answering No keeps the old source: replacing AD2 keeps 2, and a new source keeps 0.
        EXPECT_EQ(insertSource(kRow), c.written);
    }
}

// Like the insert-in cases, but a destination can already be held on its input side (another
// channel's insert) or on its output side (the output patch), and a GEQ destination also looks at
// the clicked channel's own insert source.
TEST_F(InPatchWindowTest, TheInsertOutQuestionFollowsThePreferences)
{
    const struct {
        const char* what;
        bool always;
        bool takeover;
        int column;
        int row;
        int heldIn;      // the destination's input-side source before the click
        int heldOut;     // its output-side source
        int ownInsert;   // the clicked channel's insert source
        const char* question; // null: none
        bool answer;
        int written;
    } cases[] = {
        {"both off: replacing", false, false, 0, 0, 94, 0, 0, nullptr, false, 93},
        {"13: a free destination", false, true, 0, 0, 0, 0, 0, nullptr, false, 93},
        {"13: fed by CH2's insert", false, true, 0, 0, 94, 0, 0, "[MIXOUT1] : INS CH2 -> INS CH1", false, 94},
        {"13: fed by the output patch", false, true, 0, 0, 0, 3, 0, "[MIXOUT1] : MIX3 -> INS CH1", true, 93},
        {"13: clearing", false, true, 0, 0, 93, 0, 0, nullptr, false, 0},
        {"13: a GEQ for a channel with an insert source", false, true, 104, 3, 0, 0, 5,
         "[GEQIN1] : NONE -> INS CH4\n\nAD5 Already Patched to INS CH4", true, 4},
        {"13: the same, No", false, true, 104, 3, 0, 0, 5,
         "[GEQIN1] : NONE -> INS CH4\n\nAD5 Already Patched to INS CH4", false, 0},
        {"5: a free slot output", true, false, 30, 5, 0, 0, 0, "[S1-7] : NONE -> INS CH6", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setPreferences(false, false);
        const Destination d = destinationOf(c.column);
        // The output-side element is taken to lie at the same offset from the input-side one as
        // the OMNI out sources of the two patches, so one offset maps every destination.
        const short outElement = short(d.element + (kPatchOutOMNIOutSrc - kPatchInOMNIOutSrc));
        // The input side is cleared, then the output side is written, then the input side again
        // only when the case has a source for it.
        write(d.element, d.parameter, d.channel, 0);
        write(outElement, d.parameter, d.channel, c.heldOut);
        if (c.heldIn != 0)
            write(d.element, d.parameter, d.channel, c.heldIn);
        // The GEQ cases set this to 5 so that the question names AD5 as already patched.
        write(kPatchInInsertInput, 0, short(c.row), c.ownInsert);
        ASSERT_EQ(held(c.column), c.heldIn);
        ASSERT_EQ(insertSource(c.row), c.ownInsert);
        setPreferences(c.always, c.takeover);
        ScriptedQuestions questions;
        questions.answers = {c.answer};
        clickCell(*out, c.column, c.row);
        if (c.question) {
            EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Change Patch?\n") +
                                                    QLatin1String(c.question)});
        } else {
            EXPECT_TRUE(questions.asked.isEmpty()) << questions.asked.join('|').toStdString();
        }
        EXPECT_EQ(held(c.column), c.written);
        // Reset so the next case's row starts without an insert source.
        write(kPatchInInsertInput, 0, short(c.row), 0);
    }
}

// closedWhileAsking closes the frame while the question is open; afterwards the window must be
// gone and the click must have written nothing.
TEST_F(InPatchWindowTest, AWindowClosedDuringTheQuestionLeavesTheGridAlone)
{
    // Always-ask is on, so the click raises a question.
    setPreferences(true, false);
    write(kPatchInInsertInput, 0, 0, 0);
    QWidget* frame = window->parentWidget();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(PatchWindowTest::closedWhileAsking(frame, [&] { clickCell(*in, 7, 0); }));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(insertSource(0), 0);
}

TEST_F(InPatchWindowTest, TheRowHeaderFollowsEitherCursorAndLightsAgainAfterTheMouseLeft)
{
    const QColor selected(51, 102, 214);
    const QColor unselected(167, 207, 211);
    ASSERT_EQ(rowCells().size(), 56);

    // Hovering a cell in either grid lights that row's header label, and moving to the other grid
    // moves the light.
    moveMouse(*out, cellCentre(*out, 3, 5));
    EXPECT_EQ(labelText(5), selected);
    moveMouse(*in, cellCentre(*in, 3, 9));
    EXPECT_EQ(labelText(5), unselected);
    EXPECT_EQ(labelText(9), selected);
    // The mouse leaves the insert-in grid: the row goes dark, and lights
    // again when the mouse comes back to it.
    QEvent leave(QEvent::Leave);
    // The Leave event is sent straight to the in grid.
    QApplication::sendEvent(in, &leave);
    EXPECT_EQ(labelText(9), unselected);
    moveMouse(*in, cellCentre(*in, 4, 9));
    EXPECT_EQ(labelText(9), selected);
}

// Pair mode 1 puts CH25 on row 1 with CH 2 below it, and mode 0 gives CH 2 and CH 3; the modes go
// 1, 0, 1 so both changes are seen.
TEST_F(InPatchWindowTest, ThePairModeRelabelsTheRows)
{
    const struct {
        int mode;
        const char* second;
        const char* third;
    } cases[] = {{1, "CH25", "CH 2"}, {0, "CH 2", "CH 3"}, {1, "CH25", "CH 2"}};
    ASSERT_EQ(rowCells().size(), 56);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        write(kSetupPairMode, 0, 0, c.mode);
        // The mode arrives through memory, so row 1's label is awaited; row 2 is then read at
        // once.
        EXPECT_TRUE(TestWait::waitUntil([&] { return label(1)->text() == QLatin1String(c.second); }))
            << label(1)->text().toStdString();
        EXPECT_EQ(label(2)->text(), QLatin1String(c.third));
    }
}

TEST_F(InPatchWindowTest, TheGridsScrollTogetherVertically)
{
    QScrollBar* inBar = inView->verticalScrollBar();
    QScrollBar* outBar = outView->verticalScrollBar();
    // The maximum must exceed 100, or setValue(100) would be clamped.
    ASSERT_GT(inBar->maximum(), 100);
    QWidget* rowHeader = window->findChild<QWidget*>(QStringLiteral("rowHeaderFrame"));
    ASSERT_NE(rowHeader, nullptr);
    QWidget* rowHeaderGroup = rowCells().at(0)->parentWidget();
    ASSERT_NE(rowHeaderGroup, nullptr);

    QSignalSpy inMoves(inBar, &QScrollBar::valueChanged);
    QSignalSpy outMoves(outBar, &QScrollBar::valueChanged);
    // Moving one bar moves the other bar, the other grid and the row header group by the same
    // amount.
    inBar->setValue(100);
    EXPECT_EQ(outBar->value(), 100);
    EXPECT_EQ(out->mapTo(outView->viewport(), QPoint()).y(), -100);
    EXPECT_EQ(rowHeaderGroup->y(), -100) << "the row header follows";
    EXPECT_EQ(inMoves.count(), 1) << "no echo back";
    EXPECT_EQ(outMoves.count(), 1);

    // And the other way: the insert-out view scrolled by its wheel.
    outBar->setValue(40);
    EXPECT_EQ(inBar->value(), 40);
    EXPECT_EQ(in->mapTo(inView->viewport(), QPoint()).y(), -40);
    EXPECT_EQ(inMoves.count(), 2);
    EXPECT_EQ(outMoves.count(), 2);
}

// The grid must be wider than its view, so reaching column 150 has to scroll horizontally.
TEST_F(InPatchWindowTest, TheKeyboardCursorStaysInViewAndTheRowsFollow)
{
    ASSERT_LT(inView->viewport()->width(), in->width());
    in->setFocus();
    // The hover puts the cursor on cell 0,0 before the keys move it 150 right and 40 down.
    moveMouse(*in, cellCentre(*in, 0, 0));
    for (int k = 0; k < 150; ++k)
        QTest::keyClick(in, Qt::Key_Right);
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(in, Qt::Key_Down);
    EXPECT_EQ(in->cursorCell(), QPoint(150, 40));
    QRect cell;
    // The cell's rectangle in grid coordinates is mapped into the viewport, and all of it must lie
    // inside.
    in->index2PixelRect(QPoint(150, 40), cell);
    const QRect shown(in->mapTo(inView->viewport(), cell.topLeft()), cell.size());
    EXPECT_TRUE(inView->viewport()->rect().contains(shown)) << "cell at " << shown.x() << "," << shown.y();
    EXPECT_GT(inView->horizontalScrollBar()->value(), 0);
    // The vertical scroll carries the out view along with it.
    EXPECT_EQ(outView->verticalScrollBar()->value(), inView->verticalScrollBar()->value());
    // Space patches the cursor's cell like a click.
    write(kPatchInInsertInput, 0, 40, 0);
    QTest::keyClick(in, Qt::Key_Space);
    // 161 is the code that a click on column 150 writes in the insert-in click test.
    EXPECT_EQ(insertSource(40), 161);
}

TEST_F(InPatchWindowTest, TheLampShowsTheConsolesVsc)
{
    auto* lamp = window->findChild<StateDisplayWidget*>(QStringLiteral("dispVsc"));
    ASSERT_NE(lamp, nullptr);
    for (int on : {1, 0}) {
        write(kSetupVSCOn, 0, 0, on);
        EXPECT_TRUE(TestWait::waitUntil([&] { return lamp->value() == on; })) << on;
    }
}

TEST_F(InPatchWindowTest, AnotherMemoryAPITakesThePlaceOfTheFirst)
{
    // The pair mode, the effect rack and the insert source of 64 channels.
    constexpr int kNotifiers = 2 + 64;
    // Counts only the notifiers parented directly to the window.
    auto notifiers = [this] { return window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size(); };
    // One appended address per out column.
    EXPECT_EQ(out->appendedAddressCount(), 130);
    EXPECT_EQ(notifiers(), kNotifiers);
    IEditorExtensions* extensions = plugins->extensionsOf(window);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(extensions->EX_postInitialize(host.api), kOk);
    EXPECT_EQ(out->appendedAddressCount(), 130);
    EXPECT_EQ(notifiers(), kNotifiers);

    BindingMemAPI other;
    // Binding again with the same API added nothing. Another API has its server assigned 65 times,
    // the grid moves to it, and the grid still has 130 addresses and 66 notifiers.
    EXPECT_EQ(extensions->EX_postInitialize(&other), kOk);
    // The window once, and each insert-source notifier at its channel.
    EXPECT_EQ(other.assignServerCalls, 1 + 64);
    EXPECT_EQ(out->memAPI(), &other);
    EXPECT_EQ(out->appendedAddressCount(), 130);
    EXPECT_EQ(notifiers(), kNotifiers);
    // The window goes before the memory API it is bound to.
    delete window->parentWidget();
}

// At the window's start size each grid's header shows the caption of the
// block its columns begin with, not bare numbers.
TEST_F(InPatchWindowTest, AtTheStartSizeEachHeaderShowsItsFirstBlocksCaption)
{
    // The whole window is grabbed once, and pixel positions are scaled by the image's device pixel
    // ratio.
    const QImage picture = window->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    for (QScrollArea* view : {outView, inView}) {
        // The header group carries the header picture, as wide as the grid
        // plus its lines, right above the view.
        QWidget* header = nullptr;
        // The header is the widget 48 high and over 1000 wide that spans the viewport's left edge
        // and whose parent starts within a pixel of the view; if several match, the last one found
        // is taken.
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->height() == 48 && w->width() > 1000
                && w->mapTo(window, QPoint()).x() <= view->viewport()->mapTo(window, QPoint()).x() + 1
                && w->mapTo(window, QPoint(w->width(), 0)).x() >= view->viewport()->mapTo(window, QPoint()).x()
                && qAbs(w->parentWidget()->mapTo(window, QPoint()).x() - view->mapTo(window, QPoint()).x()) < 2)
                header = w;
        ASSERT_NE(header, nullptr);
        const QRect shown = QRect(view->viewport()->mapTo(window, QPoint()), view->viewport()->size());
        const int top = header->mapTo(window, QPoint()).y();
        // The caption's rows lie above the block's bracket; any of their
        // pixels much lighter than the darkest is caption text.
        int darkest = 255;
        int lightest = 0;
        // Scans the rows 1 to 7 below the header's top across the viewport's width, keeping the
        // darkest and lightest lightness.
        for (int y = int((top + 1) * ratio); y < int((top + 8) * ratio); ++y)
            for (int x = int(shown.left() * ratio); x < int(shown.right() * ratio); ++x) {
                const int l = picture.pixelColor(x, y).lightness();
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        // A spread of more than 60 between them means text is drawn there.
        EXPECT_GT(lightest - darkest, 60) << (view == inView ? "insert-in" : "insert-out");
    }
}

} // namespace
