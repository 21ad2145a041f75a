// The scene memory page, made by the add-on and bound to the program's memory
// API with the test console: the form and its spacers, the extra lists'
// columns, the plus/minus buttons on the extra lists' headers (also after a
// sideways scroll), the keys of the main lists, the operation buttons on the
// focused list (or on none), the unsaved mark of the file shared by the two
// file documents, the close query, the repaint on a scene memory change and
// the rules of the four lists; an extra list scrolled sideways stays there
// through comment edits, repaints and operations.

#include "tests/plugins/common/plugintestsupport.h"
#include "tests/common/questionanswer.h"
#include "tests/common/workerscan.h"
#include "tests/plugins/liblist/addonholder.h"
#include "tests/plugins/liblist/focusedrow.h"
#include "tests/plugins/liblist/pagebuttons.h"
#include "tests/plugins/liblist/recordeddialogs.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/cpairedlistwidge.h"
#include "parambind/imemapixtnd.h"
#include "plugins/liblist/cbaselistitem.h"
#include "plugins/liblist/liboperationrules.h"
#include "plugins/liblist/libtemplateaddon.h"
#include "plugins/liblist/libtemplateextensions.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

namespace {

using namespace PluginTest;

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets) {
            w->installEventFilter(this);
            m_counts[w] = 0;
        }
    }
    int count(QWidget* w) const { return m_counts.value(w); }
    void reset()
    {
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
            it.value() = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(watched); w && m_counts.contains(w))
                ++m_counts[w];
        return false;
    }

private:
    QHash<QWidget*, int> m_counts;
};

class ScenePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        addOn = makeAddOn();
        ASSERT_NE(addOn, nullptr);
        ASSERT_EQ(addOn->GP_initialize(programSession().api(), nullptr), kOk);
        long error = -1;
        window = addOn->GP_create(1, &error);
        page = dynamic_cast<LibTemplateExtensionsScene*>(window.data());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->EX_postInitialize(programSession().api()), kOk);
    }
    void TearDown() override
    {
        if (page) {
            page->libFile().DSL_setDocumentDirty(false);
            page->libFile2().DSL_setDocumentDirty(false);
        }
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void showActive()
    {
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    }
    // Gives the list the focus and selects one row.
    void focusRow(CListWidge* list, int index)
    {
        ASSERT_NO_FATAL_FAILURE(showActive());
        focusListRow(list, index);
    }
    void noFocus()
    {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        for (CListWidge* list : lists())
            ASSERT_FALSE(list->hasFocus());
    }
    // A click that the window does not take for the second click of a
    // double click.
    static void click(QWidget* button)
    {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QList<CListWidge*> lists() const
    {
        return {page->cListInternal, page->cListInternal2, page->cListFile, page->cListFile2};
    }
    static QList<QByteArray> contents(CListWidge* list)
    {
        QList<QByteArray> all;
        for (CListWidgeItem* row : list->rows()) {
            QByteArray data;
            row->getBufferAll(data);
            all << data;
        }
        return all;
    }
    // The file side emptied and counted as saved.
    void emptyFile()
    {
        ASSERT_TRUE(page->readyForClose(true));
        ASSERT_FALSE(page->libFile().AnyValid());
        ASSERT_FALSE(page->libFile().DSL_documentDirty());
        ASSERT_FALSE(page->libFile2().DSL_documentDirty());
    }

    // Made before the page, whose lists take the dialogs there are then.
    RecordedDialogs dialogs;
    AddOnHolder addOn;
    QPointer<QWidget> window;
    LibTemplateExtensionsScene* page = nullptr;
};

} // namespace

TEST_F(ScenePage, TheFormWithItsButtonColumnSpacersAndLists)
{
    ASSERT_NO_FATAL_FAILURE(showActive());
    EXPECT_EQ(page->objectName(), QStringLiteral("SceneWindow"));
    EXPECT_EQ(page->minimumSize(), QSize(815, 220));
    EXPECT_EQ(page->frame62->width(), 52);
    EXPECT_EQ(page->frame5->size(), QSize(182, 40));
    ASSERT_NO_FATAL_FAILURE(expectPageButtons(*page));
    for (COnOffButton* b : {page->onoffStore, page->onoffRecall, page->onoffClear, page->onoffUndo, page->onoffProtect})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();

    // Each side: the main list at the top left, fixed 150 wide without
    // scroll bars, the spacer under it, the extra list over both rows.
    const struct {
        QFrame* frame;
        const char* layout;
        CPairedListWidge* main;
        CPairedListWidge* extra;
    } sides[] = {{page->frame8, "frame8Layout", page->cListFile, page->cListFile2},
                 {page->frame7, "frame7Layout", page->cListInternal, page->cListInternal2}};
    for (const auto& s : sides) {
        SCOPED_TRACE(s.layout);
        auto* grid = qobject_cast<QGridLayout*>(s.frame->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->objectName(), QString::fromLatin1(s.layout));
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(s.main), &row, &column, &rows, &columns);
        EXPECT_EQ(QList<int>({row, column, rows, columns}), QList<int>({0, 0, 1, 1}));
        grid->getItemPosition(grid->indexOf(s.extra), &row, &column, &rows, &columns);
        EXPECT_EQ(QList<int>({row, column, rows, columns}), QList<int>({0, 1, 2, 1}));
        EXPECT_EQ(s.main->width(), 150);
        EXPECT_EQ(s.main->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(s.main->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(s.extra->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QSpacerItem* spacer = grid->itemAtPosition(1, 0)->spacerItem();
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->sizeHint(), QSize(16, s.extra->horizontalScrollBar()->sizeHint().height()));
        // The rows of the two lists stand level.
        EXPECT_EQ(s.main->viewport()->mapTo(page, QPoint()).y(), s.extra->viewport()->mapTo(page, QPoint()).y());
        EXPECT_EQ(s.main->viewport()->height(), s.extra->viewport()->height());
    }
    auto* console = qobject_cast<QGridLayout*>(page->frame82_2->layout());
    ASSERT_NE(console, nullptr);
    ASSERT_NE(console->itemAtPosition(0, 0)->spacerItem(), nullptr);
    EXPECT_EQ(console->itemAtPosition(0, 0)->spacerItem()->sizeHint(), QSize(23, 46));
}

TEST_F(ScenePage, TheExtraListsColumns)
{
    // 84 = 48 + 36: a patch-link column is as wide as both its parts.
    const struct {
        int column;
        const char* title;
        int width;
    } columns[] = {{2, "PROTECT", 55},   {3, "RECALL", 48},      {4, "INPUT", 84},        {5, "OUTPUT", 84},
                   {6, "HA", 84},        {7, "COMMENT", 230},    {8, "TIME STAMP", 130},  {9, "MIDI EVENT", 480},
                   {10, "TX", 36},       {11, "DELAY TIME", 138}, {12, "1", 240},         {13, "REMOTE TRANSPORT", 180}};
    for (CPairedListWidge* list : {page->cListFile2, page->cListInternal2}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_TRUE(list->isColumnHidden(0));
        EXPECT_TRUE(list->isColumnHidden(1));
        for (const auto& c : columns) {
            EXPECT_FALSE(list->isColumnHidden(c.column)) << c.column;
            EXPECT_EQ(list->getColumnText(c.column, 0, true), QString::fromLatin1(c.title)) << c.column;
            EXPECT_EQ(list->columnWidth(c.column), c.width) << c.column;
        }
        EXPECT_EQ(list->getColumnText(3, 0, false), QStringLiteral("SEL."));
        EXPECT_EQ(list->getColumnText(12, 0, false), QStringLiteral("GPI OUT CONTROL"));
        const QStringList gpi = list->getSubWidths(12).split(QLatin1Char(':'));
        ASSERT_EQ(gpi.size(), 12);
        for (int sub = 0; sub < 12; ++sub) {
            EXPECT_EQ(list->getColumnText(12, sub, true), QString::number(sub + 1));
            EXPECT_EQ(gpi[sub].toDouble(), 20.6);
        }
    }
    for (CPairedListWidge* list : {page->cListFile, page->cListInternal}) {
        EXPECT_EQ(list->columnCount(), 2);
        EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), 150);
    }
}

TEST_F(ScenePage, ThePatchExpandButtonsStayOnTheirColumns)
{
    ASSERT_NO_FATAL_FAILURE(showActive());
    const struct {
        CPairedListWidge* list;
        COnOffButton* input;
        COnOffButton* output;
        COnOffButton* ha;
    } sides[] = {{page->cListFile2, page->m_pFileInputPatchExpand, page->m_pFileOutputPatchExpand, page->m_pFileHAPatchExpand},
                 {page->cListInternal2, page->m_pInternalInputPatchExpand, page->m_pInternalOutputPatchExpand,
                  page->m_pInternalHAPatchExpand}};
    for (const auto& s : sides) {
        SCOPED_TRACE(s.list->objectName().toStdString());
        QHeaderView* header = s.list->header();
        const auto onColumn = [&](COnOffButton* b, int column) {
            return b->pos() == QPoint(header->sectionViewportPosition(column), 0);
        };
        const struct {
            COnOffButton* button;
            int column;
        } buttons[] = {{s.input, 4}, {s.output, 5}, {s.ha, 6}};
        for (const auto& b : buttons) {
            ASSERT_NE(b.button, nullptr);
            EXPECT_EQ(b.button->parentWidget(), header);
            EXPECT_EQ(b.button->size(), QSize(15, 13));
            EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
            EXPECT_TRUE(b.button->isCheckable());
            EXPECT_FALSE(b.button->isChecked());
            EXPECT_TRUE(b.button->isVisible());
            EXPECT_EQ(b.button->nSubImages(), 2);
            EXPECT_EQ(b.button->x(), header->sectionPosition(b.column));
        }
        // Widening the input column moves the output and HA buttons along.
        const QPoint output = s.output->pos();
        const QPoint ha = s.ha->pos();
        click(s.input);
        EXPECT_TRUE(s.input->isChecked());
        EXPECT_EQ(s.list->columnWidth(4), 176);
        EXPECT_EQ(s.list->getColumnText(4, 0, true), QStringLiteral("INPUT PATCH LIBRARY"));
        EXPECT_EQ(s.output->pos(), output + QPoint(92, 0));
        EXPECT_EQ(s.ha->pos(), ha + QPoint(92, 0));
        click(s.input);
        EXPECT_EQ(s.list->columnWidth(4), 84);
        EXPECT_EQ(s.output->pos(), output);
        EXPECT_EQ(s.ha->pos(), ha);
        // The HA column widens with no button moving.
        const QPoint input = s.input->pos();
        click(s.ha);
        EXPECT_EQ(s.list->columnWidth(6), 176);
        EXPECT_EQ(s.list->getColumnText(6, 0, true), QStringLiteral("HA LIBRARY"));
        EXPECT_EQ(QList<QPoint>({s.input->pos(), s.output->pos(), s.ha->pos()}), QList<QPoint>({input, output, ha}));

        // Scrolled sideways, every button still sits on its column.
        QScrollBar* bar = s.list->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 200);
        bar->setValue(200);
        for (const auto& b : buttons)
            EXPECT_TRUE(onColumn(b.button, b.column)) << b.column << " at " << b.button->x();
        EXPECT_EQ(s.input->x(), header->sectionPosition(4) - 200);
        click(s.output);
        for (const auto& b : buttons)
            EXPECT_TRUE(onColumn(b.button, b.column)) << b.column;
        bar->setValue(0);
        for (const auto& b : buttons)
            EXPECT_TRUE(onColumn(b.button, b.column)) << b.column;
    }
    // One side's buttons leave the other side's columns alone.
    EXPECT_EQ(page->cListFile2->columnWidth(6), 176);
    EXPECT_EQ(page->cListInternal2->columnWidth(5), 176);
}

TEST_F(ScenePage, LeftAndRightInAMainListScrollItsExtraList)
{
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListInternal, 0));
    // Room to scroll in the main list too, to see that the keys never reach it.
    page->cListInternal->setColumnWidth(1, 600);
    QCoreApplication::processEvents();
    QScrollBar* own = page->cListInternal->horizontalScrollBar();
    QScrollBar* extra = page->cListInternal2->horizontalScrollBar();
    ASSERT_GT(own->maximum(), 0);
    ASSERT_GT(extra->maximum(), 0);
    own->setValue(0);
    extra->setValue(0);
    QTest::keyClick(page->cListInternal, Qt::Key_Right);
    QTest::keyClick(page->cListInternal, Qt::Key_Right);
    EXPECT_GT(extra->value(), 0);
    EXPECT_EQ(own->value(), 0);
    const int right = extra->value();
    QTest::keyClick(page->cListInternal, Qt::Key_Left);
    EXPECT_LT(extra->value(), right);
    EXPECT_EQ(own->value(), 0);

    // Up and Down move in the main list; the extra list keeps level.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(page->cListInternal, Qt::Key_Down);
    const QList<CListWidgeItem*> rows = page->cListInternal->rows();
    EXPECT_EQ(page->cListInternal->currentItem(), rows[40]);
    EXPECT_TRUE(page->cListInternal2->rows()[40]->isSelected());
    EXPECT_GT(page->cListInternal->verticalScrollBar()->value(), 0);
    EXPECT_EQ(page->cListInternal2->verticalScrollBar()->value(), page->cListInternal->verticalScrollBar()->value());
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(page->cListInternal, Qt::Key_Up);
    EXPECT_EQ(page->cListInternal->currentItem(), rows[0]);
    EXPECT_EQ(page->cListInternal2->verticalScrollBar()->value(), page->cListInternal->verticalScrollBar()->value());
    // And the extra list's own scrolling moves the main list.
    page->cListFile2->verticalScrollBar()->setValue(100);
    EXPECT_EQ(page->cListFile->verticalScrollBar()->value(), 100);
}

// An extra list stays where the user scrolled it sideways: a COMMENT edited
// as the user does (a double click, the text, Enter) leaves the list where
// it was, so that the next double click at the same place edits the
// comment again and never reaches the SEL. RECALL column that the left edge
// would bring under the mouse; nor does a repaint burst from the console
// or an operation button move it. On both sides.
TEST_F(ScenePage, TheExtraListsStayWhereTheyWereScrolledSideways)
{
    constexpr int kRow = 3;
    constexpr int kSelRecallColumn = 3;
    constexpr int kCommentColumn = 7;
    constexpr int kCommentElement = 10;
    ASSERT_NO_FATAL_FAILURE(emptyFile());
    // A scene stored on each side.
    for (CListWidge* list : {static_cast<CListWidge*>(page->cListInternal), static_cast<CListWidge*>(page->cListFile)}) {
        ASSERT_NO_FATAL_FAILURE(focusRow(list, kRow));
        page->MainStoreEvent();
        ASSERT_TRUE(list->rows()[kRow]->isValid()) << list->objectName().toStdString();
    }
    QSignalSpy repainted(page, &LibTemplateExtensionsScene::listRepainted);

    for (CListWidge* extra : {static_cast<CListWidge*>(page->cListInternal2), static_cast<CListWidge*>(page->cListFile2)}) {
        SCOPED_TRACE(extra->objectName().toStdString());
        auto* row = dynamic_cast<CBaseListItem*>(extra->rows()[kRow]);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->isValid() && !row->isReadOnly() && !row->isProtect());
        // Scrolled so that COMMENT stands where SEL. RECALL stands when the
        // list is at its left edge; the mouse over both.
        const QHeaderView* header = extra->header();
        QScrollBar* bar = extra->horizontalScrollBar();
        bar->setValue(header->sectionPosition(kCommentColumn) - header->sectionPosition(kSelRecallColumn));
        const int scrolled = bar->value();
        ASSERT_GT(scrolled, 0);
        const QPoint mouse(header->sectionPosition(kSelRecallColumn) + header->sectionSize(kSelRecallColumn) / 2,
                           extra->visualItemRect(row).center().y());
        ASSERT_EQ(extra->columnAt(mouse.x()), kCommentColumn);
        const int recallSafe = row->getLibInfo()->property("lib_recallsafeonoff").toInt();
        for (const QString typed : {QStringLiteral("First"), QStringLiteral("Second")}) {
            SCOPED_TRACE(typed.toStdString());
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
            QTest::mouseDClick(extra->viewport(), Qt::LeftButton, {}, mouse);
            EXPECT_EQ(row->getLibInfo()->property("lib_recallsafeonoff").toInt(), recallSafe) << "SEL. RECALL changed";
            CNameEditor* editor = extra->nameEditor();
            if (!editor || !editor->isVisible()) {
                ADD_FAILURE() << "no comment editor";
                break;
            }
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_EQ(row->getText(kCommentElement, 0).trimmed(), typed);
            EXPECT_EQ(bar->value(), scrolled);
        }
        repainted.clear();
        page->handle_libAttrChanged(0, kRow, 0);
        ASSERT_TRUE(TestWait::waitUntil([&] { return !repainted.isEmpty(); }));
        EXPECT_EQ(bar->value(), scrolled) << "repainted";

        // The operation buttons on the scene clicked in the extra list.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(extra->viewport(), Qt::LeftButton, {}, mouse);
        ASSERT_TRUE(extra->hasFocus());
        ASSERT_TRUE(row->isSelected());
        for (COnOffButton* button : {page->onoffStore, page->onoffClear, page->onoffUndo}) {
            click(button);
            EXPECT_EQ(bar->value(), scrolled) << button->objectName().toStdString();
        }
        EXPECT_TRUE(row->isValid());
    }
}

TEST_F(ScenePage, WithNoListFocusedOnlyUndoActsOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(emptyFile());
    const int last = page->cListInternal->rows().size() - 1;
    CListWidgeItem* consoleRow = page->cListInternal->rows()[last];
    QByteArray before;
    consoleRow->getBufferAll(before);
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListInternal2, last));
    page->MainStoreEvent();
    QByteArray stored;
    consoleRow->getBufferAll(stored);
    ASSERT_NE(stored, before);

    ASSERT_NO_FATAL_FAILURE(noFocus());
    const QList<QByteArray> console = contents(page->cListInternal);
    const QList<QByteArray> file = contents(page->cListFile);
    QSignalSpy storing(page->cListInternal, SIGNAL(storing(CListWidgeItem*)));
    dialogs.questions.clear();
    page->MainStoreEvent();
    page->MainRecallEvent();
    page->MainClearEvent();
    page->MainProtectEvent();
    EXPECT_EQ(contents(page->cListInternal), console);
    EXPECT_EQ(contents(page->cListFile), file);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(storing.count(), 0);

    // Undo: the console side ...
    page->MainUndoEvent();
    QByteArray undone;
    consoleRow->getBufferAll(undone);
    EXPECT_EQ(undone, before);
    // ... and through its other-side link the file side.
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile2, 4));
    page->MainStoreEvent();
    ASSERT_TRUE(page->cListFile->rows()[4]->isValid());
    ASSERT_NO_FATAL_FAILURE(noFocus());
    page->MainClearEvent();
    EXPECT_TRUE(page->cListFile->rows()[4]->isValid());
    page->MainUndoEvent();
    EXPECT_FALSE(page->cListFile->rows()[4]->isValid());
    EXPECT_FALSE(page->cListFile2->rows()[4]->isValid());
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.join('\n').toStdString();
}

TEST_F(ScenePage, TheFileIsUnsavedAfterEveryChangeOfItsScenes)
{
    ASSERT_NO_FATAL_FAILURE(emptyFile());
    CLibTemplateFile& file = page->libFile();
    CLibTemplateFile& file2 = page->libFile2();

    // A store through the extra list marks its document only ...
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile2, 2));
    page->MainStoreEvent();
    ASSERT_TRUE(page->cListFile->rows()[2]->isValid());
    EXPECT_TRUE(file2.DSL_documentDirty());
    EXPECT_FALSE(file.DSL_documentDirty());
    // ... which the next file command first hands to the file's document:
    // the close asks about the unsaved file and, cancelled, keeps it.
    {
        TestDialogs::QuestionAnswer cancel;
        cancel.answerNext(QMessageBox::Cancel);
        page->onoffFileClose->setChecked(true);
        page->FileCloseEvent();
        EXPECT_TRUE(cancel.asked);
        EXPECT_FALSE(page->onoffFileClose->isChecked());
    }
    EXPECT_TRUE(file.DSL_documentDirty());
    EXPECT_TRUE(file2.DSL_documentDirty());
    EXPECT_TRUE(page->cListFile->rows()[2]->isValid());

    // Counted as saved, the one valid scene cleared: the file is unsaved
    // (it no longer holds what was saved), so the close query asks.
    file.DSL_setDocumentDirty(false);
    file2.DSL_setDocumentDirty(false);
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile, 2));
    page->MainClearEvent();
    ASSERT_FALSE(file.AnyValid());
    EXPECT_TRUE(file.DSL_documentDirty());
    {
        TestDialogs::QuestionAnswer cancel;
        cancel.answerNext(QMessageBox::Cancel);
        EXPECT_FALSE(page->setProperty("Vx_READY_FOR_CLOSE", true));
        EXPECT_TRUE(cancel.asked);
    }

    // An undo that gives nothing back to the file leaves its mark alone:
    // the console store before it took the file side's undo away.
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile, 3));
    page->MainStoreEvent();
    const int last = page->cListInternal->rows().size() - 1;
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListInternal, last));
    page->MainStoreEvent();
    file.DSL_setDocumentDirty(false);
    file2.DSL_setDocumentDirty(false);
    ASSERT_NO_FATAL_FAILURE(noFocus());
    page->MainUndoEvent();
    EXPECT_TRUE(page->cListFile->rows()[3]->isValid());
    EXPECT_FALSE(file.DSL_documentDirty());
    // One that gives a file scene back marks it.
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile2, 3));
    page->MainClearEvent();
    ASSERT_FALSE(page->cListFile->rows()[3]->isValid());
    file.DSL_setDocumentDirty(false);
    file2.DSL_setDocumentDirty(false);
    page->MainUndoEvent();
    EXPECT_TRUE(page->cListFile->rows()[3]->isValid());
    EXPECT_TRUE(file.DSL_documentDirty());
    EXPECT_TRUE(file2.DSL_documentDirty());
}

// A store or a clear on either file list that the user declines changes
// no scene, and leaves the file as saved as it was.
TEST_F(ScenePage, ADeclinedOperationLeavesTheFileSaved)
{
    constexpr int kStoreConfirmation = 6;
    programSession().prefs().values[kStoreConfirmation] = true;
    ASSERT_NO_FATAL_FAILURE(emptyFile());
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile, 2));
    page->MainStoreEvent();
    ASSERT_TRUE(page->cListFile->rows()[2]->isValid());

    const struct {
        CListWidge* list;
        bool clear;
    } cases[] = {{page->cListFile, false}, {page->cListFile2, false}, {page->cListFile, true}, {page->cListFile2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString() + (c.clear ? ", clear" : ", store"));
        page->libFile().DSL_setDocumentDirty(false);
        page->libFile2().DSL_setDocumentDirty(false);
        const QList<QByteArray> before = contents(page->cListFile);
        dialogs.questions.clear();
        dialogs.answer = false;
        ASSERT_NO_FATAL_FAILURE(focusRow(c.list, 2));
        if (c.clear)
            page->MainClearEvent();
        else
            page->MainStoreEvent();
        dialogs.answer = true;
        EXPECT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(contents(page->cListFile), before);
        EXPECT_FALSE(page->libFile().DSL_documentDirty());
        EXPECT_FALSE(page->libFile2().DSL_documentDirty());
        EXPECT_FALSE(programSession().api()->MAPI_xtndInterface(nullptr)->MAPI_libFileDirty(0, nullptr));
    }
    programSession().prefs().values.remove(kStoreConfirmation);
    page->libFile().DSL_setDocumentDirty(false);
    page->libFile2().DSL_setDocumentDirty(false);
    ASSERT_NO_FATAL_FAILURE(emptyFile());
}

TEST_F(ScenePage, TheCloseQueryAnswersForTheFileSide)
{
    ASSERT_NO_FATAL_FAILURE(emptyFile());
    ASSERT_NO_FATAL_FAILURE(focusRow(page->cListFile2, 1));
    page->MainStoreEvent();
    ASSERT_TRUE(page->cListFile->rows()[1]->isValid());
    ASSERT_FALSE(page->libFile().DSL_documentDirty());

    // False asks about the unsaved file (also when only the extra list's
    // document knows of the change) and empties nothing, whatever the
    // answer.
    {
        TestDialogs::QuestionAnswer discard;
        discard.answerNext(QMessageBox::Discard);
        EXPECT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", false));
        EXPECT_TRUE(discard.asked);
    }
    EXPECT_TRUE(page->cListFile->rows()[1]->isValid());
    EXPECT_TRUE(page->cListFile2->rows()[1]->isValid());

    // True, confirmed, also closes the file.
    page->libFile().updateStatus();
    {
        TestDialogs::QuestionAnswer discard;
        discard.answerNext(QMessageBox::Discard);
        EXPECT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", true));
        EXPECT_TRUE(discard.asked);
    }
    EXPECT_FALSE(page->cListFile->rows()[1]->isValid());
    EXPECT_FALSE(page->cListFile2->rows()[1]->isValid());
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("NO FILE"));
    EXPECT_FALSE(page->libFile().DSL_documentDirty());
    EXPECT_FALSE(page->libFile2().DSL_documentDirty());
    // As the host asks it, and any other name is the toolkit's own.
    bool ready = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "readyForClose", Q_RETURN_ARG(bool, ready), Q_ARG(bool, true)));
    EXPECT_TRUE(ready);
    EXPECT_FALSE(page->setProperty("someName", 5));
    EXPECT_EQ(page->property("someName").toInt(), 5);
}

TEST_F(ScenePage, SceneMemoryChangesRepaintTheConsoleListsRulesStandOnThemAndARecallRefreshesThem)
{
    ASSERT_NO_FATAL_FAILURE(showActive());
    // The page has taken what the memory API had for it before counting.
    ASSERT_TRUE(TestWait::waitForWorkerScan(programSession().api()->MAPI_memApiTaskObject(nullptr)));
    QWidget* const consoleLists[] = {page->cListInternal->viewport(), page->cListInternal2->viewport()};
    // Another list of the page, repainted on purpose after each change: a
    // window paints all it holds dirty in one go, so once it has painted,
    // a console list the change marked has painted as well.
    QWidget* const marker = page->cListFile->viewport();
    PaintCounter paints {consoleLists[0], consoleLists[1], marker};
    const struct {
        int kind;
        bool repainted;
    } cases[] = {{0, true}, {3, false}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QCoreApplication::sendPostedEvents();
        paints.reset();
        page->libAttrChanged(c.kind, 1, 0);
        marker->update();
        ASSERT_TRUE(TestWait::waitUntil([&] { return paints.count(marker) > 0; }));
        for (QWidget* list : consoleLists)
            EXPECT_EQ(paints.count(list) > 0, c.repainted);
    }

    // Drag copy, drag move, store, clear and undo on each console list, no
    // rule on the file lists.
    for (CListWidge* list : {static_cast<CListWidge*>(page->cListInternal), static_cast<CListWidge*>(page->cListInternal2)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_NE(dynamic_cast<const BulkSendOperationAllowPred*>(list->dragCopyAllowPred()), nullptr);
        EXPECT_NE(dynamic_cast<const BulkSendOperationAllowPred*>(list->dragMoveAllowPred()), nullptr);
        EXPECT_NE(list->dragCopyAllowPred(), list->dragMoveAllowPred());
        EXPECT_NE(dynamic_cast<const StoreAllowPred*>(list->storeAllowPred()), nullptr);
        EXPECT_NE(dynamic_cast<const ClearAllowPred*>(list->clearAllowPred()), nullptr);
        EXPECT_NE(dynamic_cast<const UndoAllowPred*>(list->undoAllowPred()), nullptr);
        EXPECT_EQ(list->recallEnabled, 1);
    }
    for (CListWidge* list : {static_cast<CListWidge*>(page->cListFile), static_cast<CListWidge*>(page->cListFile2)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->dragCopyAllowPred(), nullptr);
        EXPECT_EQ(list->dragMoveAllowPred(), nullptr);
        EXPECT_EQ(list->storeAllowPred(), nullptr);
        EXPECT_EQ(list->clearAllowPred(), nullptr);
        EXPECT_EQ(list->undoAllowPred(), nullptr);
        EXPECT_EQ(list->recallEnabled, 0);
    }
    EXPECT_TRUE(page->onoffProtect->isVisible());

    // A finished total recall takes up the console side's selection again.
    CListWidgeItem* extraRow = page->cListInternal2->rows()[7];
    page->cListInternal2->setRowSelected(extraRow, true);
    ASSERT_FALSE(page->cListInternal->rows()[7]->isSelected());
    ASSERT_TRUE(QMetaObject::invokeMethod(programSession().api()->MAPI_qself(), "synchronized"));
    EXPECT_TRUE(page->cListInternal->rows()[7]->isSelected());
}
