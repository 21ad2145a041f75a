// The patch grid editor and its row headers: the shapes an editor takes from
// the pictures it is given, the grid it makes, the headers following the
// grid's scrolling, the spacer beside the horizontal scroll bar, the row
// cells (places, labels, colours) and the binding of their name fields.

#include "plugins/common/cpatcheditor.h"
#include "plugins/common/patchrowheader.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/tnameobserver.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace PatchTest;

const QString kCorner = QStringLiteral("rx8c_ptch_bak_output_corner.png");
const QString kColumnHeader = QStringLiteral("rx8c2_optch_upperframe.png");
const QString kRowHeader = QStringLiteral("rx8c_ptch_bak_output_row_headings.png");
const QString kBall = QStringLiteral("rx8c_ptch_bal_blue.png");
constexpr unsigned short kRows = 43;
constexpr unsigned short kColumns = 110;

// The layout values the output patch window gives its row header.
void setOutputRowLayout(NS_Utilities::CGridLayout& layout)
{
    // Only cellCount and columns are checked below: with cellCount equal to kRows and one column,
    // the header builds one cell per grid row, stacked, which CellsLineUpWithTheGridRows counts as
    // 43.
    layout.origin = QPoint(0, -1);
    layout.firstCell = 0;
    layout.cellCount = kRows;
    layout.columns = 1;
    layout.hGap = 2;
    layout.vGap = 2;
    layout.firstNumber = 1;
    layout.secondPoint = QPoint(1, 5);
}

// A window holding one editor in a laid-out site, as the patch windows do.
struct EditorWindow {
    // Builds window, then site frame, then editor, as the patch windows do. The optional row
    // layout is made and connected before the editor is constructed because the editor creates the
    // row header's cells during construction, and the tests find all 43 in cells right after.
    explicit EditorWindow(const QString& corner, const QString& rowHeader,
                          Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded, bool withRowLayout = false)
    {
        // 400 by 300 is narrower than the 1593-pixel grid, so the horizontal scroll bar and the
        // spacer show unless the policy turns the bar off.
        window.resize(400, 300);
        auto* site = new QFrame(&window);
        auto* layout = new QGridLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(site);
        auto* siteLayout = new QGridLayout(site);
        siteLayout->setContentsMargins(0, 0, 0, 0);
        if (withRowLayout) {
            // Parented to the site, so the window owns it; rowLayout stays null when not asked
            // for, and the editor then gets nullptr.
            rowLayout = new outputPatchRowHeader(site);
            setOutputRowLayout(*rowLayout);
            // Capturing this is sound because EditorWindow holds a QWidget and so is never copied
            // or moved; cells keeps creation order, so cells.at(k) is the cell of grid row k.
            QObject::connect(rowLayout, &NS_Utilities::CGridLayout::widgetCreated,
                             [this](QWidget* cell) { cells.append(cell); });
        }
        // The last two arguments are the horizontal and vertical scroll bar policies; "2224" is
        // the row line pattern that gives the 2,2,2,4 line heights checked below.
        editor = new CPatchEditor(site, "patchGrid", QStringLiteral("FEkPatchInInput/kPatchIn"), kRows, kColumns,
                                  corner, kColumnHeader, rowHeader, kBall, QStringLiteral("2224"), QString(),
                                  rowLayout, nullptr, horizontal, Qt::ScrollBarAsNeeded);
    }
    // Returns the object name of the widget in the editor's main frame layout at that cell, or an
    // empty string when the frame has no grid layout, the cell is empty or holds a nested layout.
    QString at(int row, int column) const
    {
        auto* layout = qobject_cast<QGridLayout*>(editor->mainFrame()->layout());
        QLayoutItem* item = layout ? layout->itemAtPosition(row, column) : nullptr;
        return item && item->widget() ? item->widget()->objectName() : QString();
    }

    // Owns the site and, through it, the editor and row header; the pointers below are non-owning.
    QWidget window;
    outputPatchRowHeader* rowLayout = nullptr;
    CPatchEditor* editor = nullptr;
    QList<QWidget*> cells;
};

TEST(PatchEditor, ThePicturesGivenShapeTheEditor)
{
    const struct {
        const char* name;
        QString corner;
        QString rowHeader;
        Qt::ScrollBarPolicy horizontal;
        int columns;
        // The expected names in each of the first three layout rows; an empty list expects nothing
        // there.
        QStringList rows[3];
        bool spacer;
    } shapes[] = {
        {"corner, headers and grid", kCorner, kRowHeader, Qt::ScrollBarAsNeeded, 2,
         {{"cornerFrame", "columnHeaderFrame"}, {"rowHeaderFrame", "patchScrollView"}, {}}, true},
        {"column header above the grid", QString(), QString(), Qt::ScrollBarAsNeeded, 1,
         {{"columnHeaderFrame"}, {"patchScrollView"}, {}}, false},
        {"horizontal bar always off", kCorner, kRowHeader, Qt::ScrollBarAlwaysOff, 2,
         {{"cornerFrame", "columnHeaderFrame"}, {"rowHeaderFrame", "patchScrollView"}, {}}, false},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EditorWindow w(shape.corner, shape.rowHeader, shape.horizontal);
        ASSERT_NE(w.editor->grid(), nullptr);
        auto* layout = qobject_cast<QGridLayout*>(w.editor->mainFrame()->layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->columnCount(), shape.columns);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < shape.columns; ++column)
                EXPECT_EQ(w.at(row, column), shape.rows[row].value(column)) << row << "," << column;
        EXPECT_EQ(w.editor->spacer() != nullptr, shape.spacer);
        // The spacer and the watched scroll bar are created together or not at all.
        EXPECT_EQ(w.editor->watchedScrollBar() != nullptr, shape.spacer);
        // A row header group exists only when a row header picture is given.
        EXPECT_EQ(w.editor->rowHeaderGroup() != nullptr, !shape.rowHeader.isEmpty());
        ASSERT_NE(w.editor->columnHeaderGroup(), nullptr);
        // The headers take the pictures' sizes.
        EXPECT_EQ(w.editor->columnHeaderGroup()->size(), QSize(1593, 48));
        if (w.editor->rowHeaderGroup())
            EXPECT_EQ(w.editor->rowHeaderGroup()->size(), QSize(120, 663));
        // The editor sits in the site's layout.
        EXPECT_EQ(w.editor->mainFrame()->parentWidget()->layout()->indexOf(w.editor->mainFrame()), 0);
    }
}

// With no parent the editor builds no widgets; the scroll and postInitialise calls at the end
// check that they return without touching the missing widgets.
TEST(PatchEditor, WithoutAParentNothingIsBuilt)
{
    CPatchEditor editor(nullptr, "grid", QString(), kRows, kColumns, kCorner, kColumnHeader, kRowHeader, kBall,
                        QStringLiteral("2224"), QString(), nullptr, nullptr, Qt::ScrollBarAsNeeded,
                        Qt::ScrollBarAsNeeded);
    EXPECT_EQ(editor.grid(), nullptr);
    EXPECT_EQ(editor.scrollView(), nullptr);
    EXPECT_EQ(editor.mainFrame(), nullptr);
    editor.scroll(10, 10);
    editor.postInitialise(nullptr, false);
}

TEST(PatchEditor, TheGridIsAPatchGridOfTheGivenSizeAndLines)
{
    EditorWindow w(kCorner, kRowHeader);
    CGrid* grid = w.editor->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->objectName(), QStringLiteral("patchGrid"));
    EXPECT_EQ(grid->rows(), 43);
    EXPECT_EQ(grid->cols(), 110);
    EXPECT_EQ(grid->orientation(), CGrid::ChannelsDown);
    EXPECT_FALSE(grid->valueAsBitMask());
    EXPECT_EQ(grid->namedAddress(), QStringLiteral("FEkPatchInInput/kPatchIn"));
    EXPECT_EQ(grid->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(grid->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(grid->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_FALSE(grid->ballImg().isNull());
    EXPECT_EQ(w.editor->scrollView()->widget(), grid);
    // Rows 13 high with lines 2, 2, 2, 4; the columns keep the grid's own
    // lines of 1 and 2 pixels: the size of the header pictures.
    EXPECT_EQ(grid->gridHeights().left(16), QStringLiteral("2,2,2,4,2,2,2,4,"));
    // Lines follow their rows: the first four rows take 13+2, 13+2, 13+2 and 13+4, so row 4 starts
    // at 3 × 15 + 13 + 4 = 62.
    EXPECT_EQ(grid->cellTop(4), 4 * 15 + 2);
    // 43 rows of 13 make 559, leaving 104 for lines: the 42 lines between rows give ten groups of
    // 2+2+2+4 plus 2 and 2.
    EXPECT_EQ(grid->size(), QSize(1593, 663));
}

// setGridLines repeats the pattern digit by digit and cuts it at count: "13" over 5 gives
// 1,3,1,3,1. The flag picks widths or heights and leaves the other list empty; an empty pattern
// sets nothing.
TEST(PatchEditor, LinePatternsRepeatOverTheCount)
{
    QWidget parent;
    const struct {
        const char* pattern;
        unsigned short count;
        bool widths;
        const char* heights;
        const char* gridWidths;
    } cases[] = {
        {"2224", 8, false, "2,2,2,4,2,2,2,4,", ""},
        {"13", 5, true, "", "1,3,1,3,1,"},
        {"", 8, false, "", ""},
    };
    for (const auto& c : cases) {
        CGrid grid(&parent);
        grid.setHorCount(8);
        grid.setVerCount(8);
        CPatchEditor::setGridLines(&grid, QLatin1String(c.pattern), c.count, c.widths);
        EXPECT_EQ(grid.gridHeights(), QLatin1String(c.heights)) << c.pattern;
        EXPECT_EQ(grid.gridWidths(), QLatin1String(c.gridWidths)) << c.pattern;
    }
    // A null grid must be ignored.
    CPatchEditor::setGridLines(nullptr, QStringLiteral("2224"), 8, false);
}

TEST(PatchEditor, TheHeadersFollowTheGridsScrolling)
{
    EditorWindow w(kCorner, kRowHeader, Qt::ScrollBarAsNeeded, true);
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QWidget* columns = w.editor->columnHeaderGroup();
    QWidget* rows = w.editor->rowHeaderGroup();

    // By the scroll bars, as the user scrolls.
    w.editor->scrollView()->horizontalScrollBar()->setValue(100);
    w.editor->scrollView()->verticalScrollBar()->setValue(60);
    EXPECT_EQ(columns->pos(), QPoint(-100, 0));
    EXPECT_EQ(rows->pos(), QPoint(0, -60));
    // The row header's cells stay on their grid rows.
    const QPoint rowTop = w.editor->grid()->mapTo(&w.window, QPoint(0, w.editor->grid()->cellTop(10)));
    EXPECT_EQ(w.cells.at(10)->mapTo(&w.window, QPoint(0, 0)).y(), rowTop.y());

    // Called directly, as a window that scrolls two editors does.
    w.editor->scroll(7, 9);
    EXPECT_EQ(columns->pos(), QPoint(-7, 0));
    EXPECT_EQ(rows->pos(), QPoint(0, -9));
}

TEST(PatchEditor, TheSpacerShowsWithTheHorizontalScrollBar)
{
    EditorWindow w(kCorner, kRowHeader);
    QFrame* spacer = w.editor->spacer();
    ASSERT_NE(spacer, nullptr);
    // The spacer is as wide as the 120-pixel row header and as tall as the bar's size hint,
    // filling the corner beside the bar.
    EXPECT_EQ(spacer->width(), 120);
    EXPECT_EQ(spacer->height(), w.editor->scrollView()->horizontalScrollBar()->sizeHint().height());
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    QScrollBar* bar = w.editor->scrollView()->horizontalScrollBar();
    // Narrower than the grid: the bar and the spacer show.
    ASSERT_TRUE(TestWait::waitUntil([&] { return bar->isVisible(); }));
    EXPECT_TRUE(spacer->isVisible());
    // The row header column ends where the grid's visible part ends.
    QWidget* clip = w.editor->rowHeaderGroup()->parentWidget();
    EXPECT_EQ(clip->height(), w.editor->scrollView()->viewport()->height());

    // Wide enough for the whole grid: both go.
    w.window.resize(1800, 800);
    ASSERT_TRUE(TestWait::waitUntil([&] { return !bar->isVisible(); }));
    EXPECT_FALSE(spacer->isVisible());
    w.window.resize(400, 300);
    ASSERT_TRUE(TestWait::waitUntil([&] { return bar->isVisible(); }));
    EXPECT_TRUE(spacer->isVisible());
}

TEST(PatchRowHeader, CellsLineUpWithTheGridRows)
{
    EditorWindow w(kCorner, kRowHeader, Qt::ScrollBarAsNeeded, true);
    ASSERT_EQ(w.cells.size(), 43);
    CGrid* grid = w.editor->grid();
    for (int k = 0; k < 43; ++k) {
        QWidget* cell = w.cells.at(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(cell->objectName(), QStringLiteral("baseFrameOut"));
        EXPECT_EQ(cell->parentWidget(), w.editor->rowHeaderGroup());
        // Each cell is 120 by 13 at its grid row's top, so a cell's height equals the grid's row
        // height.
        EXPECT_EQ(cell->geometry(), QRect(0, grid->cellTop(k), 120, 13));
    }
    // Rows 4, 8, 12 are followed by 2 pixels more than the others.
    for (int row = 1; row < 43; ++row) {
        // bottom() is y + height − 1, hence the −1; a 0-based index of 4 follows the fourth row,
        // whose line is 4 rather than 2.
        const int gap = w.cells.at(row)->y() - w.cells.at(row - 1)->geometry().bottom() - 1;
        EXPECT_EQ(gap, row % 4 == 0 ? 4 : 2) << "after row " << row;
    }
}

TEST(PatchRowHeader, LabelsNamesAndColoursOfBothKinds)
{
    QWidget parent;
    const struct {
        bool input;
        int row;
        const char* frame;
        const char* label;
        QColor text;
        bool dragEnabled;
    } cases[] = {
        {false, 1, "baseFrameOut", "MIX 1", QColor(255, 150, 0), true},
        {false, 25, "baseFrameOut", "MTRX 1", QColor(255, 150, 0), true},
        {false, 36, "baseFrameOut", "ST BR", QColor(255, 150, 0), true},
        {false, 37, "baseFrameOut", "MONITOR L", QColor(255, 255, 255), true},
        {false, 40, "baseFrameOut", "TALKBACK", QColor(255, 255, 255), true},
        {false, 43, "baseFrameOut", "CUE R", QColor(255, 255, 255), true},
        // Input labels come from the channel names, which need the memory API.
        {true, 1, "baseFrameIn", "", QColor(167, 207, 211), false},
        {true, 56, "baseFrameIn", "", QColor(167, 207, 211), false},
    };
    outputPatchRowHeader output;
    inputPatchRowHeader input;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Both branches of the conditional need one type, so one side is cast to the shared base.
        CPatchRowHeader& header = c.input ? static_cast<CPatchRowHeader&>(input) : output;
        QPoint position(0, 30);
        QWidget* cell = header.createWidget(&parent, position, c.row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->objectName(), QLatin1String(c.frame));
        EXPECT_EQ(cell->geometry(), QRect(0, 30, 120, 13));
        // createWidget places the cell at the position passed in, then moves the position down 2
        // more only for rows that are multiples of 4, matching the 4-pixel line the grid has after
        // every fourth row.
        EXPECT_EQ(position, QPoint(0, c.row % 4 == 0 ? 32 : 30));
        EXPECT_FALSE(cell->autoFillBackground()) << "the cell shows the header picture";

        auto* label = cell->findChild<CLabelDisplay*>(QStringLiteral("chDisplay"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), QRect(0, 0, 57, 13));
        EXPECT_EQ(label->text(), QLatin1String(c.label));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.text);
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(31, 32, 42));
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);

        auto* name = cell->findChild<CNameEditor*>(QStringLiteral("nameEditor"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->geometry(), QRect(59, 0, 63, 12));
        EXPECT_EQ(name->maxLength(), 4);
        EXPECT_FALSE(name->hasFrame());
        EXPECT_EQ(name->alignment(), Qt::AlignCenter);
        EXPECT_EQ(name->focusPolicy(), Qt::ClickFocus);
        EXPECT_EQ(name->dragEnabled(), c.dragEnabled);
        EXPECT_EQ(name->palette().color(QPalette::Text), QColor(0, 255, 0));
        EXPECT_EQ(name->palette().color(QPalette::Base), QColor(30, 20, 49));
    }
    // Each of the 6 output and 2 input cells was made without a memory API, so each name field
    // waits to be bound.
    EXPECT_EQ(output.waitingCount(), 6);
    EXPECT_EQ(input.waitingCount(), 2);
}

// A memory API that counts the bindings of single proxies.
class CountingMemAPI : public FakeMemAPI {
public:
    mutable int channelBindings = 0;
    HResult MAPI_assignServerChannel(TMemProxy*, int) const override
    {
        ++channelBindings;
        return kOk;
    }
};

TEST(PatchRowHeader, WaitingNameFieldsAreBoundOncePerMemoryAPI)
{
    QWidget parent;
    outputPatchRowHeader header(&parent);
    setOutputRowLayout(header);
    QList<QWidget*> created;
    QObject::connect(&header, &NS_Utilities::CGridLayout::widgetCreated,
                     [&created](QWidget* cell) { created.append(cell); });
    QWidget* group = header.createGroup(&parent);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(created.size(), 43);
    EXPECT_EQ(header.waitingCount(), 43);

    CountingMemAPI api;
    // A null memory API is ignored: nothing is stored and nothing is bound.
    header.postInitialise(nullptr);
    EXPECT_EQ(header.memAPI(), nullptr);
    header.postInitialise(&api);
    EXPECT_EQ(header.memAPI(), &api);
    // Rows 1 to 36 name a mix, matrix or stereo output; rows 37 to 43 have
    // no name.
    EXPECT_EQ(api.channelBindings, 36);
    header.postInitialise(&api);
    EXPECT_EQ(api.channelBindings, 36) << "the same memory API binds nothing twice";

    // Another memory API takes the fields over, one observer each.
    CountingMemAPI other;
    // Every field is bound again to the new API, and each of rows 1 to 36 still has exactly one
    // TNameObserver, so the old observer is replaced rather than added to.
    header.postInitialise(&other);
    EXPECT_EQ(other.channelBindings, 36);
    for (int k = 0; k < 43; ++k) {
        auto* name = created.at(k)->findChild<CNameEditor*>();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->findChildren<TNameObserver*>().size(), k < 36 ? 1 : 0) << k;
    }

    // A header made with the memory API binds each field as it makes it.
    outputPatchRowHeader bound(&parent, &api);
    QPoint position;
    // Binding happens in createWidget itself when the header already has a memory API, so nothing
    // waits and the count rises by one.
    bound.createWidget(&parent, position, 2, 0);
    EXPECT_EQ(bound.waitingCount(), 0);
    EXPECT_EQ(api.channelBindings, 37);
}

class PatchRowHeaderLive : public SessionTest {};

TEST_F(PatchRowHeaderLive, EachRowBindsTheShortNameOfItsChannel)
{
    // A name of each kind in the memory first.
    write(kNameMixModule, 0, 2, packed("Vox1"));
    write(kNameMatrixModule, 0, 7, packed("Zone"));
    write(kNameStereoOutModule, 0, 3, packed("BRgt"));
    write(kNameInputChannel, 0, 4, packed("Kick"));

    QWidget parent;
    outputPatchRowHeader output(&parent);
    setOutputRowLayout(output);
    QList<QWidget*> cells;
    QObject::connect(&output, &NS_Utilities::CGridLayout::widgetCreated,
                     [&cells](QWidget* cell) { cells.append(cell); });
    output.createGroup(&parent);
    inputPatchRowHeader input(&parent);
    QPoint position;
    QWidget* inputRow5 = nullptr;
    for (int row = 1; row <= 5; ++row)
        inputRow5 = input.createWidget(&parent, position, row, 0);

    output.postInitialise(&api());
    input.postInitialise(&api());
    const auto field = [](QWidget* cell) { return cell->findChild<CNameEditor*>(QStringLiteral("nameEditor")); };
    // The name parameter (element, channel) each field is bound to.
    const auto observed = [&](QWidget* cell) {
        TNameObserver* observer = field(cell)->findChild<TNameObserver*>();
        return observer ? QPoint(observer->ownAddress().element, observer->ownAddress().channel) : QPoint(-1, -1);
    };
    const auto shows = [&](QWidget* cell, const char* name) {
        return TestWait::waitUntil([&] { return field(cell)->text() == QLatin1String(name); });
    };
    ASSERT_EQ(cells.size(), 43);
    // Rows are 1-based and channels 0-based. cells.at(2) is row 3, mix channel 2. cells.at(31) is
    // row 32, seven past MTRX 1 at row 25. cells.at(35) is row 36, ST BR, stereo channel 3. Input
    // row 5 is input channel 4.
    EXPECT_EQ(observed(cells.at(2)), QPoint(kNameMixModule, 2));
    EXPECT_EQ(observed(cells.at(31)), QPoint(kNameMatrixModule, 7));
    EXPECT_EQ(observed(cells.at(35)), QPoint(kNameStereoOutModule, 3));
    EXPECT_EQ(observed(inputRow5), QPoint(kNameInputChannel, 4));
    EXPECT_TRUE(shows(cells.at(2), "Vox1")) << field(cells.at(2))->text().toStdString();
    EXPECT_TRUE(shows(cells.at(31), "Zone"));
    EXPECT_TRUE(shows(cells.at(35), "BRgt"));
    EXPECT_TRUE(shows(inputRow5, "Kick"));
    // Row 37 (channel 100, MONITOR L) has no name: read-only, unbound.
    EXPECT_EQ(output.channelOfRow(37), 100);
    EXPECT_TRUE(field(cells.at(36))->isReadOnly());
    // An unbound field has no TNameObserver, which observed reports as (−1, −1).
    EXPECT_EQ(observed(cells.at(36)), QPoint(-1, -1));
    EXPECT_FALSE(field(cells.at(35))->isReadOnly());

    // A name typed into a row's field reaches the memory and the console.
    CNameEditor* mix = field(cells.at(0));
    mix->setFocus();
    mix->setText(QStringLiteral("Lead"));
    QTest::keyClick(mix, Qt::Key_Return);
    EXPECT_EQ(memory(kNameMixModule, 0, 0), packed("Lead"));
    EXPECT_TRUE(consoleHolds(kNameMixModule, 0, 0, packed("Lead")));
}

} // namespace
