// The rules of the library lists: the load-lock refusals with their boxes
// and the focus given back, first against a memory API of the test's
// making, then installed on an input EQ list of the real memory API with
// the console locked by either of its two parameters; and the Store and
// Recall button rules of the effect, GEQ and output-EQ libraries.

#include "tests/parambind/stubmemapixtnd.h"
#include "tests/plugins/common/plugintestsupport.h"
#include "tests/plugins/liblist/liblistharness.h"
#include "tests/plugins/liblist/testlibfile.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/libbuttonrules.h"
#include "plugins/liblist/liboperationrules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using LibListHarness::HarnessRow;

namespace {

constexpr int kInputEQ = 5;

const QString kCopyMoveUndo =
    QStringLiteral("RX8CV2|Can't copy/move/undo scene/library data while RX8C and DPU7E are cascaded or load locked.");
const QString kMultipleStore =
    QStringLiteral("RX8CV2|Can't multiple store scene/library data while RX8C and DPU7E are cascaded or load locked.");
const QString kClear =
    QStringLiteral("RX8CV2|Can't clear scene/library data while RX8C and DPU7E are cascaded or load locked.");
const QString kClearQuestion = QStringLiteral("Confirmation|Are you sure you want to clear selection?");

// A memory API whose lock, parameters and output-EQ form the test sets; it
// counts the lock questions and notes the parameters read, in order.
class RuleMemAPI : public StubMemAPIxtnd {
public:
    bool locked = false;
    bool extended = true;
    bool peq = false;
    QMap<QPair<int, int>, int> values;
    mutable int lockAsked = 0;
    mutable QList<QPair<int, int>> reads;

    bool MAPI_isLoadLock() const override
    {
        ++lockAsked;
        return locked;
    }
    int MAPI_getIndParam(short element, short parameter, short, bool, long*) const override
    {
        reads << qMakePair(int(element), int(parameter));
        return values.value({element, parameter});
    }
    IMemAPIxtnd* MAPI_xtndInterface(long*) override { return extended ? this : nullptr; }
    bool MAPI_isOutEQLibPEQ() const override { return peq; }
};

// The boxes and questions, recorded as "title|text" instead of shown; a
// box takes the keyboard focus, as a real one does. The functions are the
// defaults of every list and rule made while it lives.
class RecordedDialogs {
public:
    RecordedDialogs() : m_before(CListUserDialogs::defaults())
    {
        CListUserDialogs dialogs;
        dialogs.critical = [this](QWidget* parent, const QString& title, const QString& text) {
            boxes << title + QLatin1Char('|') + text;
            parents << parent;
            if (focusThief)
                focusThief->setFocus();
        };
        dialogs.question = [this](QWidget*, const QString& title, const QString& text) {
            questions << title + QLatin1Char('|') + text;
            return true;
        };
        CListUserDialogs::setDefaults(dialogs);
    }
    ~RecordedDialogs() { CListUserDialogs::setDefaults(m_before); }
    RecordedDialogs(const RecordedDialogs&) = delete;
    RecordedDialogs& operator=(const RecordedDialogs&) = delete;

    void clear()
    {
        boxes.clear();
        parents.clear();
        questions.clear();
    }

    QStringList boxes;
    QList<QWidget*> parents;
    QStringList questions;
    QWidget* focusThief = nullptr;

private:
    CListUserDialogs m_before;
};

// A page with a text field that has the keyboard focus and a second widget
// that a box gives it to.
struct FocusPage {
    FocusPage()
    {
        auto* layout = new QHBoxLayout(&page);
        layout->addWidget(edit);
        layout->addWidget(other);
        page.show();
        page.activateWindow();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&page))
            return false;
        edit->setFocus();
        return QApplication::focusWidget() == edit;
    }
    QWidget page;
    QLineEdit* edit = new QLineEdit(&page);
    QLineEdit* other = new QLineEdit(&page);
};

} // namespace

TEST(LibOperationRules, RefusalsWhileLockedAndTheFocusGivenBack)
{
    RuleMemAPI api;
    RecordedDialogs dialogs;
    FocusPage page;
    ASSERT_TRUE(page.ready());
    dialogs.focusThief = page.other;

    const QList<QTreeWidgetItem*> none;
    const QList<QTreeWidgetItem*> one {nullptr};
    const QList<QTreeWidgetItem*> two {nullptr, nullptr};
    const auto rule = [&](IMemAPIxtnd* xtnd, int which) -> std::function<bool()> {
        switch (which) {
        case 0:
            return [p = std::make_shared<BulkSendOperationAllowPred>(xtnd, &page.page)] { return p->isAllowed(); };
        case 1:
            return [p = std::make_shared<UndoAllowPred>(xtnd, &page.page)] { return p->isAllowed(); };
        case 2:
            return [p = std::make_shared<ClearAllowPred>(xtnd, &page.page)] { return p->isAllowed(); };
        case 3:
            return [p = std::make_shared<StoreAllowPred>(xtnd, &page.page), &two] { return p->isAllowed(two); };
        case 4:
            return [p = std::make_shared<StoreAllowPred>(xtnd, &page.page), &one] { return p->isAllowed(one); };
        default:
            return [p = std::make_shared<StoreAllowPred>(xtnd, &page.page), &none] { return p->isAllowed(none); };
        }
    };
    const struct {
        const char* what;
        int rule;
        // The refusal while locked; null: allowed without asking the lock.
        const QString* refusal;
    } cases[] = {
        {"drag copy or move", 0, &kCopyMoveUndo}, {"undo", 1, &kCopyMoveUndo},
        {"clear", 2, &kClear},                    {"store of two rows", 3, &kMultipleStore},
        {"store of one row", 4, nullptr},         {"store of no row", 5, nullptr},
    };
    for (const auto& c : cases) {
        for (bool locked : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (locked ? " locked" : " unlocked"));
            api.locked = locked;
            api.lockAsked = 0;
            dialogs.clear();
            page.edit->setFocus();
            const bool refused = locked && c.refusal;
            EXPECT_EQ(rule(&api, c.rule)(), !refused);
            EXPECT_EQ(api.lockAsked, c.refusal ? 1 : 0);
            EXPECT_EQ(dialogs.boxes, refused ? QStringList {*c.refusal} : QStringList {});
            if (refused)
                EXPECT_EQ(dialogs.parents.value(0), &page.page);
            // The box took the focus; the rule gave it back.
            EXPECT_EQ(QApplication::focusWidget(), page.edit);
        }
        // Without an extended interface there is no lock to ask: allowed,
        // without a box.
        dialogs.clear();
        EXPECT_TRUE(rule(nullptr, c.rule)()) << c.what;
        EXPECT_TRUE(dialogs.boxes.isEmpty()) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), page.edit) << c.what;
    }
}

TEST(LibOperationRules, AWidgetThatGoesWhileTheBoxIsOpenIsNotGivenTheFocus)
{
    RuleMemAPI api;
    api.locked = true;
    RecordedDialogs dialogs;
    FocusPage page;
    ASSERT_TRUE(page.ready());
    dialogs.focusThief = page.other;
    QLineEdit* doomed = page.edit;
    ClearAllowPred rule(&api, &page.page);
    CListUserDialogs deleting = CListUserDialogs::defaults();
    const auto record = deleting.critical;
    deleting.critical = [&](QWidget* parent, const QString& title, const QString& text) {
        record(parent, title, text);
        delete doomed;
    };
    CListUserDialogs::setDefaults(deleting);
    EXPECT_FALSE(rule.isAllowed());
    EXPECT_EQ(dialogs.boxes, QStringList {kClear});
    EXPECT_EQ(QApplication::focusWidget(), page.other);
}

TEST(LibOperationRules, TheRulesInstalledOnAList)
{
    RuleMemAPI api;
    api.locked = true;
    RecordedDialogs dialogs;
    QWidget page;
    std::unique_ptr<CListWidge> list {LibListHarness::makeList(nullptr, kInputEQ)};
    NSLibRules::installOperationRules(*list, &api, &page);
    // With nothing selected the store is allowed at once; the undo and the
    // clear ask the lock and refuse.
    list->Store();
    list->Undo(true);
    list->Clear();
    EXPECT_EQ(api.lockAsked, 2);
    EXPECT_EQ(dialogs.boxes, (QStringList {kCopyMoveUndo, kClear}));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(NSLibRules::extendedInterface(&api), &api);
    api.extended = false;
    EXPECT_EQ(NSLibRules::extendedInterface(&api), nullptr);
    EXPECT_EQ(NSLibRules::extendedInterface(nullptr), nullptr);
}

TEST(LibButtonRules, StoreAndRecallFollowTheUnits)
{
    enum Rule { Effect, Geq, OutputEq };
    const struct {
        const char* what;
        Rule rule;
        int active;     // kActiveFx
        int firstUnit;  // the selected units tried: first to last
        int lastUnit;
        bool peq;       // the output-EQ library in its PEQ form
        bool extended;  // the memory API has the extended interface
        bool enabled;
    } cases[] = {
        {"effect, no active unit", Effect, 0, 0, 7, false, true, false},
        {"effect, three active units", Effect, 3, 0, 2, false, true, true},
        {"effect, beyond the active units", Effect, 3, 3, 7, false, true, false},
        {"GEQ, eight effect units active", Geq, 8, 0, 11, false, true, true},
        {"GEQ, units taken by effects", Geq, 8, 12, 19, false, true, false},
        {"GEQ, no effect unit", Geq, 0, 0, 19, false, true, true},
        // 20 - 21 is -1: compared signed, no unit is free.
        {"GEQ, more effects than units", Geq, 21, 0, 0, false, true, false},
        {"output EQ in its EQ form", OutputEq, 8, 0, 19, false, true, true},
        {"output EQ in its PEQ form, free units", OutputEq, 8, 0, 11, true, true, true},
        {"output EQ in its PEQ form, taken units", OutputEq, 8, 12, 19, true, true, false},
        {"output EQ without an extended interface", OutputEq, 8, 12, 19, true, false, true},
    };
    const std::vector<CListWidgeItem*> selection;
    for (const auto& c : cases) {
        RuleMemAPI api;
        api.peq = c.peq;
        api.extended = c.extended;
        std::unique_ptr<CListWidge::ButtonEnablePred> rule;
        QPair<int, int> unitParameter {287, 35};
        switch (c.rule) {
        case Effect:
            rule = std::make_unique<StoreRecallButtonEnablePred_EffectLibrary>(&api);
            break;
        case Geq:
            rule = std::make_unique<StoreRecallButtonEnablePred_EQLibrary>(&api);
            unitParameter = {287, 36};
            break;
        case OutputEq:
            rule = std::make_unique<StoreRecallButtonEnablePred_OutputEQLibrary>(&api);
            unitParameter = {287, 36};
            break;
        }
        api.values[{117, 0}] = c.active;
        for (int unit = c.firstUnit; unit <= c.lastUnit; ++unit) {
            api.values[unitParameter] = unit;
            api.reads.clear();
            EXPECT_EQ((*rule)(selection), c.enabled) << c.what << ", unit " << unit;
            // The unit is read first, then the number of active units; the
            // output-EQ rule reads nothing outside the PEQ form.
            using Reads = QList<QPair<int, int>>;
            const bool readsUnits = c.rule != OutputEq || (c.peq && c.extended);
            const Reads expected = readsUnits ? Reads {unitParameter, {117, 0}} : Reads {};
            EXPECT_EQ(api.reads, expected) << c.what;
        }
    }
}

namespace {

// An input EQ list of the real memory API with the operation rules, and the
// file list on its other side, on a page; the console is locked through
// one of its two parameters.
class LockedLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = PluginTest::programSession().api();
        ASSERT_NE(api, nullptr);
        auto* layout = new QHBoxLayout(&page);
        consoleList = LibListHarness::makeList(&page, kInputEQ);
        fileList = LibListHarness::makeList(&page, kInputEQ);
        layout->addWidget(consoleList);
        layout->addWidget(fileList);
        ASSERT_GT(LibListHarness::fill(*consoleList, api, kInputEQ), 0);
        file.setMemApi(api);
        file.setListWidge(fileList);
        file.getValues(kInputEQ);
        consoleList->linkedList = fileList;
        fileList->linkedList = consoleList;
        NSLibRules::installOperationRules(*consoleList, NSLibRules::extendedInterface(api), &page);
        page.show();
    }
    void TearDown() override
    {
        for (const auto& l : kLocks)
            EXPECT_TRUE(PluginTest::sessionChangeOnConsole(l.element, l.parameter, 0, 0));
    }

    struct Lock {
        const char* what;
        short element;
        short parameter;
    };
    static constexpr Lock kLocks[] = {{"load lock", 328, 16}, {"cascade", 197, 6}};

    HarnessRow* row(int number) const { return static_cast<HarnessRow*>(consoleList->rowOfNumber(number)); }
    HarnessRow* fileRow(int number) const { return static_cast<HarnessRow*>(fileList->rowOfNumber(number)); }
    void select(std::initializer_list<int> numbers)
    {
        consoleList->clearSelection();
        for (int n : numbers)
            consoleList->setRowSelected(row(n), true);
    }

    RecordedDialogs dialogs;
    IMemAPI* api = nullptr;
    QWidget page;
    CListWidge* consoleList = nullptr;
    CListWidge* fileList = nullptr;
    TestLibFile file;
};

} // namespace

TEST_F(LockedLists, OneRowIsStoredManyAreNotAndNothingIsCleared)
{
    int first = 150;
    for (const Lock& lock : kLocks) {
        SCOPED_TRACE(lock.what);
        const int one = first, two = first + 1, three = first + 2;
        first += 10;
        ASSERT_TRUE(PluginTest::sessionChangeOnConsole(lock.element, lock.parameter, 0, 1));
        ASSERT_TRUE(NSLibRules::extendedInterface(api)->MAPI_isLoadLock());
        dialogs.clear();

        select({one});
        consoleList->Store();
        EXPECT_TRUE(dialogs.boxes.isEmpty());
        EXPECT_TRUE(row(one)->isValid());

        select({two, three});
        consoleList->Store();
        EXPECT_EQ(dialogs.boxes, QStringList {kMultipleStore});
        EXPECT_FALSE(row(two)->isValid());
        EXPECT_FALSE(row(three)->isValid());

        dialogs.clear();
        select({one});
        consoleList->Clear();
        EXPECT_EQ(dialogs.boxes, QStringList {kClear});
        EXPECT_TRUE(dialogs.questions.isEmpty());
        EXPECT_TRUE(row(one)->isValid());

        // Unlocked, the same store and clear go through.
        ASSERT_TRUE(PluginTest::sessionChangeOnConsole(lock.element, lock.parameter, 0, 0));
        dialogs.clear();
        select({two, three});
        consoleList->Store();
        EXPECT_TRUE(row(two)->isValid());
        EXPECT_TRUE(row(three)->isValid());
        select({one});
        consoleList->Clear();
        EXPECT_EQ(dialogs.questions, QStringList {kClearQuestion});
        EXPECT_FALSE(row(one)->isValid());
        EXPECT_TRUE(dialogs.boxes.isEmpty());
    }
}

TEST_F(LockedLists, AnUndoFromTheFileListUndoesTheFileSideOnly)
{
    // One stored entry on each side, each with its undo.
    HarnessRow* entry = row(190);
    HarnessRow* fileEntry = fileRow(190);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(fileEntry, nullptr);
    ASSERT_TRUE(entry->Store().isEmpty());
    ASSERT_TRUE(fileEntry->Store().isEmpty());
    ASSERT_TRUE(entry->hasUndo());
    ASSERT_TRUE(fileEntry->hasUndo());
    ASSERT_TRUE(PluginTest::sessionChangeOnConsole(328, 16, 0, 1));

    // The file list has no rule; the console list refuses its half.
    fileList->Undo(true);
    EXPECT_EQ(dialogs.boxes, QStringList {kCopyMoveUndo});
    EXPECT_FALSE(fileEntry->isValid());
    EXPECT_TRUE(entry->isValid());
    EXPECT_TRUE(entry->hasUndo());

    // Unlocked, the console side's undo goes through.
    ASSERT_TRUE(PluginTest::sessionChangeOnConsole(328, 16, 0, 0));
    dialogs.clear();
    consoleList->Undo(false);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_FALSE(entry->isValid());
}
