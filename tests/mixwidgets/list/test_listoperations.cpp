// The operation buttons and Store, Recall, Clear, Protect and Undo.

#include "listtestrows.h"

#include "mixwidgets/controls/conoffbutton.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Five on/off buttons wired to one list; state() turns them into the five-letter code the button
// tests compare.
struct Buttons {
    COnOffButton store, recall, clear, undo, protect;

    void attach(CListWidge& list)
    {
        list.setStore(&store);
        list.setRecall(&recall);
        list.setClear(&clear);
        list.setUndo(&undo);
        list.setProtect(&protect);
    }
    // Disabled wins over checked: a checked button that is disabled reads '-'.
    QString state() const
    {
        QString out;
        for (const COnOffButton* b : {&store, &recall, &clear, &undo, &protect})
            out += !b->isEnabled() ? QLatin1Char('-') : b->isChecked() ? QLatin1Char('O') : QLatin1Char('e');
        return out;
    }
};

// Button enable rule that refuses any rows; the optional counter is raised in the destructor, so a
// test can see when the list deletes the rule.
class Refuse : public CListWidge::ButtonEnablePred {
public:
    explicit Refuse(int* deleted = nullptr) : m_deleted(deleted) {}
    ~Refuse() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    bool operator()(const std::vector<CListWidgeItem*>&) const override { return false; }

private:
    int* m_deleted;
};

// One object for three rule kinds: the single isAllowed() override serves each base that declares
// it with this signature, so all three give the same fixed answer.
class FixedRule : public CListWidge::OperationAllowPred, public CListWidge::ClearAllowPred,
                  public CListWidge::UndoAllowPred {
public:
    explicit FixedRule(bool allow) : m_allow(allow) {}
    bool isAllowed() const override { return m_allow; }

private:
    bool m_allow;
};

// Store rule that records how many rows it was shown and then refuses; the counter pointer is
// written unconditionally, so it must not be null.
class StoreRule : public CListWidge::StoreAllowPred {
public:
    explicit StoreRule(int* seen) : m_seen(seen) {}
    bool isAllowed(const QList<QTreeWidgetItem*>& selection) const override
    {
        *m_seen = static_cast<int>(selection.size());
        return false;
    }

private:
    int* m_seen;
};

} // namespace

// Button states as "SRCUP": '-' disabled, 'e' enabled and off, 'O' enabled and on.
TEST(ListButtons, EnablingFollowsTheSelection)
{
    // Each case gives the selected row numbers, an optional setup run after the buttons are
    // attached, and the expected code. One valid row enables store, recall (on), clear and protect
    // but not undo; two rows lose recall; undo data on entry 4, which is not selected, is enough
    // to enable undo.
    const struct {
        const char* name;
        std::vector<int> selected;
        std::function<void(FakeLibrary&, CListWidge&)> setup;
        const char* expected;
    } cases[] = {
        {"nothing selected", {}, nullptr, "-----"},
        {"one valid row", {1}, nullptr, "eOe-e"},
        {"two valid rows", {1, 2}, nullptr, "e-e-e"},
        {"read-only row", {1}, [](FakeLibrary& l, CListWidge&) { l.entries[1].readOnly = true; }, "-O---"},
        {"protected row", {1}, [](FakeLibrary& l, CListWidge&) { l.entries[1].isProtected = true; }, "-O--O"},
        {"protected and plain", {1, 2}, [](FakeLibrary& l, CListWidge&) { l.entries[1].isProtected = true; },
         "----e"},
        {"empty row", {3}, [](FakeLibrary& l, CListWidge&) { l.entries[3].valid = false; }, "e----"},
        {"recall disabled on this side", {1}, [](FakeLibrary&, CListWidge& list) { list.recallEnabled = 0; },
         "e-e-e"},
        {"store and recall rules refuse", {1},
         [](FakeLibrary&, CListWidge& list) {
             list.setStoreButtonEnablePred(new Refuse);
             list.setRecallButtonEnablePred(new Refuse);
         },
         "--e-e"},
        {"undo data", {1}, [](FakeLibrary& l, CListWidge&) { l.entries[4].hasUndo = true; }, "eOeee"},
    };
    for (const auto& c : cases) {
        // Fixture, list and buttons are built anew for each case, so the library changes and rules
        // of one case do not reach the next.
        ListFixture f;
        CListWidge list;
        f.fillList(list, 5);
        Buttons buttons;
        buttons.attach(list);
        EXPECT_EQ(buttons.state(), QStringLiteral("-----")) << c.name;
        if (c.setup)
            c.setup(f.library, list);
        for (int n : c.selected)
            list.setRowSelected(list.rowOfNumber(n), true);
        // Called directly to recompute the buttons from the rows just selected.
        list.slotSelectionChanged();
        EXPECT_EQ(buttons.state(), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(ListButtons, EditingDisablesEveryButton)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 3);
    Buttons buttons;
    buttons.attach(list);
    list.setRowSelected(list.rowOfNumber(1), true);
    list.slotSelectionChanged();
    ASSERT_EQ(buttons.state(), QStringLiteral("eOe-e"));
    // While editing, all five are disabled even with a valid row selected; leaving editing
    // restores the same code.
    list.setEditing(true);
    list.slotSelectionChanged();
    EXPECT_EQ(buttons.state(), QStringLiteral("-----"));
    list.setEditing(false);
    list.slotSelectionChanged();
    EXPECT_EQ(buttons.state(), QStringLiteral("eOe-e"));
}

TEST(ListButtons, ARuleIsReplacedAndDeletedOnce)
{
    int deleted = 0;
    {
        CListWidge list;
        auto* first = new Refuse(&deleted);
        list.setStoreButtonEnablePred(first);
        // Setting the rule the list already holds deletes nothing, so the list does not free the
        // rule it goes on using.
        list.setStoreButtonEnablePred(first); // the same rule stays
        EXPECT_EQ(deleted, 0);
        list.setStoreButtonEnablePred(new Refuse(&deleted));
        // Replacing deletes the old rule once; the list's destructor then deletes the current one,
        // giving 2.
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(ListStore, ConfirmationPerRowAndProgressToTheEnd)
{
    ListFixture f;
    // With this preference set, Store asks once per row; the queued answers decline row 1 and
    // accept row 2.
    f.api.prefs.values[6] = true;
    CListWidge list;
    f.fillList(list, 4);
    QSignalSpy storing(&list, &CListWidge::storing);
    QSignalSpy stored(&list, &CListWidge::stored);
    list.setRowSelected(list.rowOfNumber(1), true);
    list.setRowSelected(list.rowOfNumber(2), true);
    f.dialogs.answers = {false, true};

    list.Store();

    EXPECT_EQ(f.dialogs.questions, (QStringList{QStringLiteral("Confirmation|Store to Scene #001?"),
                                                QStringLiteral("Confirmation|Store to Scene #002?")}));
    EXPECT_EQ(f.dialogs.progressMaximum, (std::vector<int>{3, 3}));
    // Only row 2 reaches the library: storing and stored each fire once, stored carries row 2, and
    // entry 1 keeps its data while entry 2 takes the stored one.
    EXPECT_EQ(f.library.log, QStringList{QStringLiteral("store 2")});
    EXPECT_EQ(storing.count(), 1);
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(stored.first().first().value<CListWidgeItem*>(), list.rowOfNumber(2));
    EXPECT_EQ(f.library.entries[1].data, QByteArray("E1"));
    EXPECT_EQ(f.library.entries[2].data, QByteArray("S2"));
}

TEST(ListStore, RuleRefusalErrorsAndUndo)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 3);
    f.library.entries[3].hasUndo = true;
    list.setRowSelected(list.rowOfNumber(1), true);
    list.setRowSelected(list.rowOfNumber(2), true);

    // A refusing store rule sees the selection and stops before anything.
    int seen = 0;
    // The rule receives the two selected rows and refuses; nothing is logged and entry 3 keeps its
    // undo data, so the refusal comes before any undo data is dropped.
    list.setStoreAllowPred(new StoreRule(&seen));
    list.Store();
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(f.library.log.isEmpty());
    EXPECT_TRUE(f.library.entries[3].hasUndo);
    list.setStoreAllowPred(nullptr);

    // Without confirmation every row is stored; undo data goes first.
    list.Store();
    EXPECT_EQ(f.library.log, (QStringList{QStringLiteral("store 1"), QStringLiteral("store 2")}));
    EXPECT_TRUE(f.dialogs.questions.isEmpty());
    // Storing dropped the undo data entry 3 held and gave entry 1, a stored row, new undo data.
    EXPECT_FALSE(f.library.entries[3].hasUndo);
    EXPECT_TRUE(f.library.entries[1].hasUndo);

    // A failing row shows its text in an error box.
    f.library.storeError = QStringLiteral("Protected!");
    list.Store();
    EXPECT_EQ(f.dialogs.errors.first(), QStringLiteral("Error|Protected!"));
}

TEST(ListRecall, OneRowWithConfirmationAndErrorTitle)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 4);
    list.Recall();
    EXPECT_TRUE(f.library.log.isEmpty());

    // This preference makes Recall ask; of the two selected rows only row 3, the first, is named,
    // and declining stops it.
    f.api.prefs.values[7] = 1;
    list.setRowSelected(list.rowOfNumber(3), true);
    list.setRowSelected(list.rowOfNumber(4), true);
    f.dialogs.answers = {false};
    list.Recall();
    EXPECT_EQ(f.dialogs.questions, QStringList{QStringLiteral("Confirmation|Recall from Scene #003?")});
    EXPECT_TRUE(f.library.log.isEmpty());
    // The second call, with no answer left queued, recalls row 3 alone.
    list.Recall();
    EXPECT_EQ(f.library.log, QStringList{QStringLiteral("recall 3")});
}

TEST(ListClear, AsksThenClearsValidUnprotectedRows)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 4);
    f.library.entries[2].isProtected = true;
    f.library.entries[3].valid = false;
    for (int n : {1, 2, 3})
        list.setRowSelected(list.rowOfNumber(n), true);

    f.dialogs.answers = {false};
    list.Clear();
    EXPECT_EQ(f.dialogs.questions, QStringList{QStringLiteral("Confirmation|Are you sure you want to clear selection?")});
    EXPECT_TRUE(f.library.log.isEmpty());

    // Row 2 is protected and row 3 is not valid, so only row 1 is cleared and becomes invalid.
    list.Clear();
    EXPECT_EQ(f.library.log, QStringList{QStringLiteral("clear 1")});
    EXPECT_FALSE(f.library.entries[1].valid);

    // A refusing clear rule asks nothing.
    list.setClearAllowPred(new FixedRule(false));
    f.dialogs.questions.clear();
    list.Clear();
    EXPECT_TRUE(f.dialogs.questions.isEmpty());
}

TEST(ListClear, FailedClearIsTold)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 2);
    f.library.clearError = QStringLiteral("Console did not answer");
    list.setRowSelected(list.rowOfNumber(1), true);
    list.Clear();
    EXPECT_EQ(f.dialogs.errors, QStringList{QStringLiteral("Error|Console did not answer")});
    // ClearAll adds two more errors to the one from Clear, three in all.
    list.ClearAll();
    EXPECT_EQ(f.dialogs.errors.size(), 3);
}

TEST(ListProtect, MixedSelectionEndsProtectedThenToggles)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 3);
    f.library.entries[1].isProtected = true;
    list.setRowSelected(list.rowOfNumber(1), true);
    list.setRowSelected(list.rowOfNumber(2), true);

    // A mixed selection is first made all protected, so only the unprotected row 2 is sent.
    list.Protect();
    EXPECT_EQ(f.library.log, QStringList{QStringLiteral("protect 2")});
    EXPECT_TRUE(f.library.entries[1].isProtected);
    EXPECT_TRUE(f.library.entries[2].isProtected);

    f.library.log.clear();
    // With every selected row protected, Protect turns protection off for both.
    list.Protect();
    EXPECT_EQ(f.library.log, (QStringList{QStringLiteral("protect 1"), QStringLiteral("protect 2")}));
    EXPECT_FALSE(f.library.entries[1].isProtected);
    EXPECT_FALSE(f.library.entries[2].isProtected);
}

TEST(ListUndo, LinkedListFirstAndRulesRespected)
{
    // A second library behind the linked list, so undo on each side is logged separately.
    FakeLibrary fileSide;
    fileSide.fill(2);
    ListFixture f;
    CListWidge list;
    CListWidge other;
    f.fillList(list, 2);
    for (int i = 2; i >= 1; --i)
        other.insertItem(new FakeRow(i, &other, &fileSide));
    list.linkedList = &other;

    fileSide.entries[2].hasUndo = true;
    fileSide.entries[2].undoData = "old";
    // Only the linked list's library holds undo data here, and the answer is true with the
    // argument true and false with false.
    EXPECT_TRUE(list.isUndoAvailable(true));
    EXPECT_FALSE(list.isUndoAvailable(false));

    list.setUndoAllowPred(new FixedRule(false));
    list.Undo(true);
    EXPECT_TRUE(fileSide.log.isEmpty());

    list.setUndoAllowPred(new FixedRule(true));
    f.library.entries[1].hasUndo = true;
    f.library.entries[1].undoData = "before";
    f.library.entries[1].undoValid = true;
    // Both sides undo their own entry, and entry 1 gets its undo data back as its contents.
    list.Undo(true);
    EXPECT_EQ(fileSide.log, QStringList{QStringLiteral("undo 2")});
    EXPECT_EQ(f.library.log, QStringList{QStringLiteral("undo 1")});
    EXPECT_EQ(f.library.entries[1].data, QByteArray("before"));

    // Discarding goes to both sides.
    fileSide.entries[1].hasUndo = true;
    list.goClearAllUndo(true);
    EXPECT_FALSE(fileSide.entries[1].hasUndo);
}

TEST(ListStore, ListClosedWhileAskingEndsTheLoop)
{
    ListFixture f;
    f.api.prefs.values[6] = true;
    // On the heap because the question callback deletes it; the test must not delete it again.
    auto* list = new CListWidge;
    f.fillList(*list, 3);
    list->setRowSelected(list->rowOfNumber(1), true);
    list->setRowSelected(list->rowOfNumber(2), true);
    int asked = 0;
    CListUserDialogs dialogs;
    // Deletes the list in the middle of Store and still answers yes; Store must stop after this
    // first question and store nothing.
    dialogs.question = [&](QWidget*, const QString&, const QString&) {
        ++asked;
        delete list;
        return true;
    };
    dialogs.critical = [](QWidget*, const QString&, const QString&) {};
    list->setUserDialogs(dialogs);
    list->Store();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.library.log.isEmpty());
}
