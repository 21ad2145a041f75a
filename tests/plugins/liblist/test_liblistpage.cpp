// The library list page of each of the eleven libraries, made by the add-on
// and bound to the program's memory API with the test console: the widget
// tree and what each kind sets up (unit selector, EQ/PEQ switch, drag
// moves), the kind-of-data check of the GEQ and output-EQ libraries, the
// EQ/PEQ switch and the unit buttons, the operation buttons on the focused
// list (or on none), the close query and the effect title across a store.

#include "tests/plugins/common/plugintestsupport.h"
#include "tests/common/questionanswer.h"
#include "tests/common/workerscan.h"
#include "tests/plugins/liblist/addonholder.h"
#include "tests/plugins/liblist/filerows.h"
#include "tests/plugins/liblist/focusedrow.h"
#include "tests/plugins/liblist/pagebuttons.h"
#include "tests/plugins/liblist/recordeddialogs.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/listuserdialogs.h"
#include "parambind/imemapixtnd.h"
#include "parambind/tnameobserver.h"
#include "plugins/liblist/libtemplateaddon.h"
#include "plugins/liblist/libtemplateextensions.h"

#include <QFrame>
#include <QGuiApplication>
#include <QStyleHints>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>

#include <memory>

namespace {

using namespace PluginTest;

constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectEff = 35;
constexpr short kKeySelectGEQ = 36;
constexpr short kGeqPeq = 114;
constexpr short kPeqSelected = 0;

constexpr int kInputEQ = 5;
constexpr int kOutputEQ = 6;
constexpr int kGEQ = 9;
constexpr int kEffect = 10;

class LibListPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        addOn = makeAddOn();
        ASSERT_NE(addOn, nullptr);
        ASSERT_EQ(addOn->GP_initialize(programSession().api(), nullptr), kOk);
        xtnd = programSession().api()->MAPI_xtndInterface(nullptr);
        ASSERT_NE(xtnd, nullptr);
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        xtnd->MAPI_setOutEQLibPEQ(false);
        for (int kind : {kGEQ, kEffect, kInputEQ})
            xtnd->MAPI_setLibFileDirty(kind, false);
        QCoreApplication::processEvents();
    }
    // The page of library kind, bound to the program's memory API.
    LibTemplateExtensions* open(int kind, bool bind = true)
    {
        delete window.data();
        long error = -1;
        window = addOn->GP_create(kind + 1, &error);
        auto* page = dynamic_cast<LibTemplateExtensions*>(window.data());
        EXPECT_NE(page, nullptr) << kind;
        if (page && bind)
            EXPECT_EQ(page->EX_postInitialize(programSession().api()), kOk);
        return page;
    }
    // Shows the page active, gives the list the focus and selects one row.
    static void focusRow(LibTemplateExtensions* page, CListWidge* list, int index)
    {
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        focusListRow(list, index);
    }
    // A click that the window does not take for the second click of a
    // double click.
    static void click(QWidget* button, Qt::MouseButton mouse)
    {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(button, mouse);
    }
    static void noFocus(LibTemplateExtensions* page)
    {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        ASSERT_FALSE(page->cListInternal->hasFocus());
        ASSERT_FALSE(page->cListFile->hasFocus());
    }

    AddOnHolder addOn;
    QPointer<QWidget> window;
    IMemAPIxtnd* xtnd = nullptr;
};

} // namespace

TEST_F(LibListPage, TheButtonColumnAndTheUnitButtonsStandWhereTheyShould)
{
    // Unbound, so that the named addresses are still the texts.
    LibTemplateExtensions* page = open(kGEQ, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->frame62->width(), 52);
    EXPECT_EQ(page->frame5->size(), QSize(182, 40));
    EXPECT_EQ(page->cListFile->width(), 312);
    EXPECT_EQ(page->cListInternal->width(), 312);
    ASSERT_NO_FATAL_FAILURE(expectPageButtons(*page));
    const struct {
        COnOffButton* button;
        const char* name;
        QRect geometry;
    } eqPeq[] = {{page->onoffEQ, "onoffEQ", QRect(0, 0, 52, 15)}, {page->onoffPEQ, "onoffPEQ", QRect(0, 23, 52, 15)}};
    for (const auto& f : eqPeq) {
        EXPECT_EQ(f.button->objectName(), QString::fromLatin1(f.name));
        EXPECT_EQ(f.button->geometry(), f.geometry) << f.name;
        EXPECT_EQ(f.button->focusPolicy(), Qt::NoFocus) << f.name;
    }
    EXPECT_EQ(page->wsModuleButtons->geometry(), QRect(0, 126, 53, 256));
    EXPECT_EQ(page->wsModuleButtons->indexOf(page->pageGEQModuleButtons), 0);
    EXPECT_EQ(page->wsModuleButtons->indexOf(page->pageEffModuleButtons), 1);
    const struct {
        int n;
        QPoint at;
    } geq[] = {{1, {8, 34}}, {2, {27, 34}}, {5, {8, 72}}, {20, {27, 205}}};
    for (const auto& g : geq) {
        COnOffButton* b = page->geq[g.n - 1];
        EXPECT_EQ(b->objectName(), QStringLiteral("geq_%1").arg(g.n));
        EXPECT_EQ(b->geometry(), QRect(g.at, QSize(16, 16))) << g.n;
        EXPECT_EQ(b->boolClipValue(), g.n);
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(b->namedAddress(), QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"));
    }
    for (int n : {1, 8}) {
        COnOffButton* b = page->eff[n - 1];
        EXPECT_EQ(b->objectName(), QStringLiteral("eff_%1").arg(n));
        EXPECT_EQ(b->geometry(), QRect(18, 34 + 19 * (n - 1), 16, 16)) << n;
        EXPECT_EQ(b->boolClipValue(), n);
        EXPECT_EQ(b->namedAddress(), QStringLiteral("00kBackupKeySelect/kKeySelectEff"));
    }
}

TEST_F(LibListPage, EachKindSetsUpItsUnitSelectorSwitchAndDragMoves)
{
    for (int kind = 1; kind <= 11; ++kind) {
        SCOPED_TRACE(kind);
        LibTemplateExtensions* page = open(kind);
        ASSERT_NE(page, nullptr);
        QWidget* units = nullptr;
        if (kind == kGEQ || kind == kOutputEQ)
            units = page->pageGEQModuleButtons;
        else if (kind == kEffect)
            units = page->pageEffModuleButtons;
        EXPECT_EQ(page->wsModuleButtons->isHidden(), units == nullptr);
        if (units)
            EXPECT_EQ(page->wsModuleButtons->currentWidget(), units);
        EXPECT_EQ(page->onoffEQ->isHidden(), kind != kOutputEQ);
        EXPECT_EQ(page->onoffPEQ->isHidden(), kind != kOutputEQ);
        EXPECT_TRUE(page->onoffProtect->isHidden());
        const bool fixedPlaces = kind == 1 || kind == 2 || kind == 11;
        EXPECT_EQ(page->cListInternal->isDragMoveAllowed(), !fixedPlaces);
        EXPECT_TRUE(page->cListFile->isDragMoveAllowed());
    }
}

TEST_F(LibListPage, StoreAndRecallCheckTheKindOfDataFirst)
{
    RecordedDialogs dialogs;
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectGEQ, 0, 3), kOk);
    const struct {
        int kind;
        int peqForm;
        int parametric;
        bool refused;
    } cases[] = {
        {kGEQ, 0, 1, true},         {kGEQ, 0, 0, false},        {kOutputEQ, 0, 0, false},
        {kOutputEQ, 0, 1, false},   {kOutputEQ, 1, 0, true},    {kOutputEQ, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " form " << c.peqForm << " parametric " << c.parametric);
        ASSERT_EQ(sessionWrite(kGeqPeq, kPeqSelected, 3, c.parametric), kOk);
        LibTemplateExtensions* page = open(c.kind);
        ASSERT_NE(page, nullptr);
        if (c.kind == kOutputEQ)
            page->peqSelector()->setValue(c.peqForm);
        QSignalSpy storing(page->cListInternal, SIGNAL(storing(CListWidgeItem*)));
        dialogs.boxes.clear();
        // The check comes before the focus is looked at: with no list
        // focused the box still shows.
        page->MainStoreEvent();
        page->MainRecallEvent();
        const QStringList expected = c.refused ? QStringList {QStringLiteral("RX8CV2|Different Kinds of Data"),
                                                              QStringLiteral("RX8CV2|Different Kinds of Data")}
                                               : QStringList {};
        EXPECT_EQ(dialogs.boxes, expected);
        EXPECT_EQ(storing.count(), 0);
    }
    ASSERT_EQ(sessionWrite(kGeqPeq, kPeqSelected, 3, 0), kOk);
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectGEQ, 0, 0), kOk);
}

TEST_F(LibListPage, TheEqPeqSwitchSetsTheFlagAndTheGeqUnitsAndTheUnitButtonsWrite)
{
    LibTemplateExtensions* page = open(kOutputEQ);
    ASSERT_NE(page, nullptr);
    page->show();
    QSignalSpy changes(programSession().api()->MAPI_qself(), SIGNAL(libAttrChanged(int, int, int)));
    click(page->onoffPEQ, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_NE(xtnd->MAPI_isOutEQLibPEQ(), 0);
    // Other libraries' changes of the session may arrive meanwhile.
    EXPECT_TRUE(changes.contains(QList<QVariant> {6, 0, 0}));
    for (COnOffButton* b : page->geq)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(page->onoffPEQ->isChecked());
    EXPECT_FALSE(page->onoffEQ->isChecked());

    click(page->onoffEQ, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(xtnd->MAPI_isOutEQLibPEQ(), 0);
    for (COnOffButton* b : page->geq)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(page->onoffEQ->isChecked());

    // The unit buttons write the unit's number less one.
    click(page->onoffPEQ, Qt::LeftButton);
    click(page->geq[4], Qt::LeftButton);
    EXPECT_EQ(sessionMemory(kBackupKeySelect, kKeySelectGEQ, 0), 4);
    EXPECT_TRUE(page->geq[4]->isChecked());

    {
        LibTemplateExtensions* g = open(kGEQ);
        g->show();
        click(g->geq[6], Qt::LeftButton);
        }
    LibTemplateExtensions* effect = open(kEffect);
    ASSERT_NE(effect, nullptr);
    effect->show();
    click(effect->eff[7], Qt::LeftButton);
    EXPECT_EQ(sessionMemory(kBackupKeySelect, kKeySelectEff, 0), 7);
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectEff, 0, 0), kOk);
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectGEQ, 0, 0), kOk);
}

TEST_F(LibListPage, TheOperationButtonsActOnTheFocusedList)
{
    RecordedDialogs dialogs;
    LibTemplateExtensions* page = open(kInputEQ);
    ASSERT_NE(page, nullptr);
    const int last = page->cListInternal->rows().size() - 1;

    // The file side: Recall stays off whatever is selected; a store marks
    // the console file modified.
    ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListFile, 3));
    EXPECT_FALSE(page->onoffRecall->isEnabled());
    EXPECT_FALSE(xtnd->MAPI_libFileDirty(kInputEQ, nullptr));
    QSignalSpy fileStored(page->cListFile, SIGNAL(stored(CListWidgeItem*)));
    page->MainStoreEvent();
    EXPECT_EQ(fileStored.count(), 1);
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputEQ, nullptr));

    // The console side: a store there leaves the file's mark alone.
    xtnd->MAPI_setLibFileDirty(kInputEQ, false);
    ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListInternal, last));
    CListWidgeItem* consoleRow = page->cListInternal->rows()[last];
    QByteArray before;
    consoleRow->getBufferAll(before);
    QSignalSpy consoleStored(page->cListInternal, SIGNAL(stored(CListWidgeItem*)));
    page->MainStoreEvent();
    EXPECT_EQ(consoleStored.count(), 1);
    EXPECT_FALSE(xtnd->MAPI_libFileDirty(kInputEQ, nullptr));

    // No list focused: clear and store do nothing, undo undoes on the
    // console side.
    ASSERT_NO_FATAL_FAILURE(noFocus(page));
    ASSERT_TRUE(page->cListInternal->isUndoAvailable(false));
    dialogs.questions.clear();
    page->MainClearEvent();
    page->MainStoreEvent();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(consoleStored.count(), 1);
    QByteArray stored;
    consoleRow->getBufferAll(stored);
    page->MainUndoEvent();
    QByteArray undone;
    consoleRow->getBufferAll(undone);
    EXPECT_EQ(undone, before);
    EXPECT_NE(stored, before);

    // ... and through the other-side link on the file side.
    ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListFile, 4));
    ASSERT_FALSE(page->cListFile->rows()[4]->isValid());
    page->MainStoreEvent();
    ASSERT_TRUE(page->cListFile->rows()[4]->isValid());
    ASSERT_NO_FATAL_FAILURE(noFocus(page));
    page->MainClearEvent();
    EXPECT_TRUE(page->cListFile->rows()[4]->isValid());
    page->MainUndoEvent();
    EXPECT_FALSE(page->cListFile->rows()[4]->isValid());
}

// A file counted as saved is marked unsaved exactly when an operation
// changes one of its entries: a store the user declines or the memory
// refuses and a clear the user declines leave it saved; an undo on the
// console side, or with no list focused, that takes a stored file entry
// back through the other-side link marks it.
TEST_F(LibListPage, TheFileIsUnsavedExactlyWhenAnOperationChangedItsEntries)
{
    constexpr int kStoreConfirmation = 6;
    constexpr short kKeySelectSelCh = 15;
    RecordedDialogs dialogs;
    programSession().prefs().values[kStoreConfirmation] = true;
    const int selected = sessionMemory(kBackupKeySelect, kKeySelectSelCh, 0);
    LibTemplateExtensions* page = open(kInputEQ);
    ASSERT_NE(page, nullptr);
    CLibTemplateFile& file = page->libFile();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto saved = [&] {
        return file.DSL_saveFile(0, dir.filePath(QStringLiteral("eq.RQ8"))) == kOk && !file.DSL_documentDirty()
            && !xtnd->MAPI_libFileDirty(kInputEQ, nullptr);
    };
    // Row 3 of the file list stored and the file saved.
    const auto stored = [&] {
        dialogs.answer = true;
        focusRow(page, page->cListFile, 3);
        page->MainStoreEvent();
        return page->cListFile->rows()[3]->isValid();
    };

    const struct {
        const char* what;
        bool filled;     // row 3 holds an entry first
        bool answer;     // the answer to the list's question
        int channel;     // the selected channel
        bool clear;      // Clear rather than Store
    } unchanged[] = {
        {"a store declined", false, false, 4, false},
        {"a store the memory refuses (no input channel selected)", false, true, 70, false},
        {"a clear declined", true, false, 4, true},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectSelCh, 0, 4), kOk);
        page->libFile().DSL_setDocumentDirty(false);
        ASSERT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", true));
        if (c.filled)
            ASSERT_TRUE(stored());
        ASSERT_TRUE(saved());
        const QList<QByteArray> before = LibListTest::fileRowContents(*page->cListFile);
        ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectSelCh, 0, c.channel), kOk);
        dialogs.answer = c.answer;
        ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListFile, 3));
        if (c.clear)
            page->MainClearEvent();
        else
            page->MainStoreEvent();
        EXPECT_FALSE(dialogs.questions.isEmpty() && dialogs.boxes.isEmpty()) << "the list asked or told";
        EXPECT_EQ(LibListTest::fileRowContents(*page->cListFile), before);
        EXPECT_FALSE(file.DSL_documentDirty());
        EXPECT_FALSE(xtnd->MAPI_libFileDirty(kInputEQ, nullptr));
        dialogs.questions.clear();
        dialogs.boxes.clear();
    }
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectSelCh, 0, 4), kOk);

    for (const bool consoleFocused : {true, false}) {
        SCOPED_TRACE(consoleFocused ? "the console list focused" : "no list focused");
        file.DSL_setDocumentDirty(false);
        ASSERT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", true));
        ASSERT_TRUE(stored());
        ASSERT_TRUE(saved());
        if (consoleFocused)
            ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListInternal, 0));
        else
            ASSERT_NO_FATAL_FAILURE(noFocus(page));
        page->MainUndoEvent();
        EXPECT_FALSE(page->cListFile->rows()[3]->isValid()) << "the store undone through the other-side link";
        EXPECT_TRUE(file.DSL_documentDirty());
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputEQ, nullptr));
    }

    file.DSL_setDocumentDirty(false);
    ASSERT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", true));
    programSession().prefs().values.remove(kStoreConfirmation);
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectSelCh, 0, selected), kOk);
}

TEST_F(LibListPage, BeforeBindingNoButtonActs)
{
    RecordedDialogs dialogs;
    LibTemplateExtensions* page = open(kGEQ, false);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectGEQ, 0, 3), kOk);
    ASSERT_EQ(sessionWrite(kGeqPeq, kPeqSelected, 3, 1), kOk);
    ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListInternal, 0));
    QSignalSpy storing(page->cListInternal, SIGNAL(storing(CListWidgeItem*)));
    page->MainStoreEvent();
    page->MainRecallEvent();
    page->MainClearEvent();
    page->MainUndoEvent();
    // Save as would show its file dialog.
    int dialogsShown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&dialogsShown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogsShown;
            dialog->reject();
        }
    });
    poll.start(10);
    page->onoffFileSaveAs->setChecked(true);
    page->FileSaveAsEvent();
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(page->onoffFileSaveAs->isChecked());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(storing.count(), 0);
    ASSERT_EQ(sessionWrite(kGeqPeq, kPeqSelected, 3, 0), kOk);
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectGEQ, 0, 0), kOk);
}

TEST_F(LibListPage, TheCloseQueryAnswersForTheFileSide)
{
    RecordedDialogs dialogs;
    LibTemplateExtensions* page = open(kInputEQ);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListFile, 2));
    page->MainStoreEvent();
    ASSERT_TRUE(page->cListFile->rows()[2]->isValid());

    // Unsaved, and the discard question cancelled: false, list kept.
    TestDialogs::QuestionAnswer cancel;
    cancel.answerNext(QMessageBox::Cancel);
    EXPECT_FALSE(page->setProperty("Vx_READY_FOR_CLOSE", true));
    EXPECT_TRUE(cancel.asked);
    EXPECT_TRUE(page->cListFile->rows()[2]->isValid());

    // Nothing unsaved: false answers true, asks nothing and keeps the list.
    page->libFile().DSL_setDocumentDirty(false);
    TestDialogs::QuestionAnswer none;
    none.answerNext(QMessageBox::Cancel);
    EXPECT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", false));
    EXPECT_FALSE(none.asked);
    EXPECT_TRUE(page->cListFile->rows()[2]->isValid());
    // True empties the file side.
    EXPECT_TRUE(page->setProperty("Vx_READY_FOR_CLOSE", true));
    EXPECT_FALSE(none.asked);
    EXPECT_FALSE(page->cListFile->rows()[2]->isValid());
    EXPECT_EQ(page->lblDisplay->text(), QStringLiteral("NO FILE"));
    // The query by name, as the host asks it.
    bool ready = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "readyForClose", Q_RETURN_ARG(bool, ready), Q_ARG(bool, true)));
    EXPECT_TRUE(ready);
    // Any other name is the toolkit's own.
    EXPECT_FALSE(page->setProperty("someName", 5));
    EXPECT_EQ(page->property("someName").toInt(), 5);
}

TEST_F(LibListPage, AStoredEffectKeepsTheTitleItHadWhenTheStoreBegan)
{
    RecordedDialogs dialogs;
    IMemAPI* api = programSession().api();
    LibTemplateExtensions* page = open(kEffect);
    ASSERT_NE(page, nullptr);
    const int last = page->cListInternal->rows().size() - 1;

    // What renames the effect while the store runs: after the page has
    // kept the title, before the entry is written.
    TNameObserver* renamer = nullptr;
    QObject::connect(page->cListInternal, &CListWidge::storing, page, [&renamer] {
        if (renamer)
            renamer->setLongName(QStringLiteral("RENAMED"));
    });
    std::unique_ptr<TNameObserver> titles[3];
    for (int unit : {1, 2}) {
        SCOPED_TRACE(unit);
        titles[unit] = std::make_unique<TNameObserver>(nullptr, QString::asprintf("%02xkEffect/kTitle1", unit), 0, 16);
        ASSERT_EQ(api->MAPI_assignServerChannel(titles[unit].get(), unit), kOk);
        titles[unit]->setLongName(QStringLiteral("Title %1").arg(unit));
        QCoreApplication::processEvents();
        ASSERT_EQ(titles[unit]->getName().trimmed(), QStringLiteral("Title %1").arg(unit));
        ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectEff, 0, unit), kOk);
        renamer = titles[unit].get();

        ASSERT_NO_FATAL_FAILURE(focusRow(page, page->cListInternal, last - unit));
        QSignalSpy stored(page->cListInternal, SIGNAL(stored(CListWidgeItem*)));
        page->MainStoreEvent();
        ASSERT_EQ(stored.count(), 1);
        // The page puts the title back once it hears of the change.
        EXPECT_TRUE(TestWait::waitUntil([&] {
            titles[unit]->reloadValues();
            return titles[unit]->getName().trimmed() == QStringLiteral("Title %1").arg(unit);
        })) << qPrintable(titles[unit]->getName());
        EXPECT_EQ(page->cListInternal->rows()[last - unit]->getText(1, 0).trimmed(), QStringLiteral("Title %1").arg(unit));
    }
    // Once restored, the first unit's title is no longer watched.
    renamer = nullptr;
    titles[1]->setLongName(QStringLiteral("LATER"));
    // Whatever the change would have set off has run by now.
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    QCoreApplication::processEvents();
    titles[1]->reloadValues();
    EXPECT_EQ(titles[1]->getName().trimmed(), QStringLiteral("LATER"));
    ASSERT_EQ(sessionWrite(kBackupKeySelect, kKeySelectEff, 0, 0), kOk);
}
