// The pull-down menu selector: entries, sorted mode, choosing through the
// menu and the refresh.

#include "mixwidgets/popup/cmenuobject.h"
#include "mixwidgets/popup/cpulldownmenu.h"
#include "tests/mixwidgets/popup/popuptestapi.h"

#include <QAction>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture that owns a test API and a window; the pull-down selector is a child of that window, so
// the window deletes it.
class PullDownTest : public ::testing::Test {
protected:
    PopupTestAPI api;
    QWidget window;
    CPullDownMenu* menu = new CPullDownMenu(&window);

    // Registers the parameter's minimum, stores the value, then addresses, places and shows the
    // selector and binds the whole window. Writes are cleared last, so the tests count only writes
    // made after binding.
    void bind(int stored, int minimum = 0)
    {
        // The minimum is inserted before the server is assigned, so the selector can read it while
        // binding. This holds even for entries set before bind, as the first test relies on.
        api.minimums.insert({kPopupElement, kPopupParameter, 0}, minimum);
        api.store(kPopupElement, kPopupParameter, 0, stored);
        menu->setNamedAddress(QStringLiteral("00kTestFader/kPan"));
        menu->setGeometry(10, 10, 60, 14);
        window.resize(200, 200);
        window.show();
        api.MAPI_assignServer(&window, 0);
        api.writes.clear();
    }
    // Calls the changedTheMenu slot by name, as a choice made in the menu would. This requires the
    // slot to be registered with the meta-object system.
    void choose(int id) { QMetaObject::invokeMethod(menu, "changedTheMenu", Q_ARG(int, id)); }
    std::vector<int> writtenValues() const
    {
        std::vector<int> values;
        for (const auto& w : api.writes)
            values.push_back(w.value);
        return values;
    }
    // Reads each action's iconText, the text the menu shows.
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* a : menu->menu()->actions())
            texts << a->iconText();
        return texts;
    }
};

// Counts the left-button releases at (0, 0) a widget receives.
class ReleaseCounter : public QObject {
public:
    // Counts only left-button releases delivered exactly at (0, 0). Returning false lets every
    // event go on to the widget unchanged.
    int releases = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && m->position() == QPointF(0, 0))
                ++releases;
        }
        return false;
    }
};

} // namespace

// With minimum 10 and stored value 11, the entry 11 - 10 = 1 ("R&B") is selected and checked.
TEST_F(PullDownTest, ChoosingWritesMinimumPlusEntryOnlyWhenItChanges)
{
    // Entries set before the binding still write relative to the bound
    // parameter's minimum.
    menu->setMenuItemList(QStringLiteral("Off;R&B;On"));
    bind(11, 10);
    EXPECT_EQ(menu->selectedItem(), 1);
    EXPECT_EQ(menu->shownText(), QStringLiteral("R&B"));
    EXPECT_EQ(menuTexts(), QStringList({"Off", "R&B", "On"})) << "an ampersand is shown, not a shortcut mark";
    EXPECT_TRUE(menu->menu()->actions().at(1)->isChecked());

    // Choosing entry 0 writes 10 + 0 = 10, and choosing it again writes nothing because it is
    // already shown. The check mark moves from entry 1 to entry 0.
    choose(0);
    EXPECT_EQ(writtenValues(), std::vector<int>({10}));
    choose(0);
    EXPECT_EQ(writtenValues(), std::vector<int>({10})) << "the entry already shown writes nothing";
    EXPECT_TRUE(menu->menu()->actions().at(0)->isChecked());
    EXPECT_FALSE(menu->menu()->actions().at(1)->isChecked());

    // A console change shows without writing.
    api.consoleChange(kPopupElement, kPopupParameter, 0, 12);
    // The console value 12 maps to entry 12 - 10 = 2, which is shown without any write.
    EXPECT_EQ(menu->selectedItem(), 2);
    EXPECT_EQ(writtenValues(), std::vector<int>({10}));
    // Values outside the entries are not shown.
    api.consoleChange(kPopupElement, kPopupParameter, 0, 40);
    // The value 40 maps to entry 30, past the three entries, so entry 2 stays selected.
    EXPECT_EQ(menu->selectedItem(), 2);

    // Entries that name no value write nothing.
    QMetaObject::invokeMethod(menu, "indexChanged", Q_ARG(int, -1));
    // Index -1 and index 3, one past the last entry, both fall outside the entries.
    QMetaObject::invokeMethod(menu, "indexChanged", Q_ARG(int, 3));
    EXPECT_EQ(writtenValues(), std::vector<int>({10}));
}

// In sorted mode each entry keeps its position in the given list as its value, while the menu
// lists the entries in ascending numeric order: "2" (value 1), "7" (value 2), "10" (value 0).
// menuToMemapi maps a menu index to its value, and memapiToMenu maps a value back to its menu
// index.
TEST_F(PullDownTest, SortedEntriesListAscendingButKeepTheirValues)
{
    menu->setSorted(true);
    menu->setMenuItemList(QStringLiteral("10;2;7"));
    EXPECT_EQ(menu->menuToMemapi(2), 0);
    EXPECT_EQ(menu->menuToMemapi(0), 1);
    EXPECT_EQ(menu->menuToMemapi(1), 2);
    EXPECT_EQ(menu->memapiToMenu(0), 2);
    EXPECT_EQ(menuTexts(), QStringList({"2", "7", "10"}));
    // The stored value 6 with minimum 5 is value 1, which sits at menu index 0 and shows "2".
    bind(6, 5);
    EXPECT_EQ(menu->selectedItem(), 0);
    EXPECT_EQ(menu->shownText(), QStringLiteral("2")) << "value 1 is the second entry, 2";
    // Menu index 2 is "10", whose value is 0, so 5 + 0 = 5 is written.
    choose(2); // "10"
    EXPECT_EQ(writtenValues(), std::vector<int>({5}));
    EXPECT_EQ(menu->shownText(), QStringLiteral("10"));
}

TEST_F(PullDownTest, EmptyEntryListKeepsTheMenu)
{
    menu->setMenuItemList(QStringLiteral("A;B"));
    // A list holding only empty entries leaves the earlier entries in place.
    menu->setMenuItemList(QStringLiteral(";"));
    EXPECT_EQ(menuTexts(), QStringList({"A", "B"}));
}

TEST_F(PullDownTest, MenuChoiceWritesAndClosingReleasesTheWidget)
{
    menu->setMenuItemList(QStringLiteral("A;B;C"));
    bind(0);
    ReleaseCounter counter;
    menu->installEventFilter(&counter);

    // A click opens the menu for this selector, placed under the widget with its top overlapping
    // the widget's last row.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(5, 5));
    CMenuObject* list = menu->menu();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->openedFor(), menu);
    EXPECT_EQ(list->pos(), menu->mapToGlobal(QPoint(0, menu->height() - 1)));

    // A release outside the menu leaves it open.
    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(list->isVisible());

    QAction* c = list->actions().at(2);
    // Clicking the middle of action 2 chooses it and writes 2. The menu closes, and the selector
    // receives exactly one left release at (0, 0).
    QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(c).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(writtenValues(), std::vector<int>({2}));
    EXPECT_EQ(menu->shownText(), QStringLiteral("C"));
    EXPECT_EQ(counter.releases, 1);
}

TEST_F(PullDownTest, SpaceOpensOnlyWithTheFocusRectangle)
{
    menu->setMenuItemList(QStringLiteral("A;B"));
    bind(0);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    menu->setFocusPolicy(Qt::StrongFocus);
    menu->setFocus();
    ASSERT_TRUE(menu->hasFocus());
    // Even with focus, Space does nothing until the focus rectangle is enabled.
    QTest::keyClick(menu, Qt::Key_Space);
    EXPECT_FALSE(menu->menu()->isVisible());
    menu->setEnableFocusRect(true);
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Space);
    EXPECT_TRUE(menu->menu()->isVisible());
    // The menu is hidden so it does not stay open past the test.
    menu->menu()->hide();
}

TEST_F(PullDownTest, ImageModeSizesToOneCellAndSteps)
{
    QPixmap strip(30, 40);
    strip.fill(Qt::red);
    // The 30x40 strip is split into 4 images, each 30 wide and 40 / 4 = 10 high. The selector
    // takes the size of one image.
    menu->setCombinedImage(strip);
    menu->setnSubImages(4);
    EXPECT_EQ(menu->size(), QSize(30, 10));
    bind(0);
    QSignalSpy spy(menu, SIGNAL(valueChanged(int)));
    QMetaObject::invokeMethod(menu, "incMenu");
    QMetaObject::invokeMethod(menu, "incMenu");
    QMetaObject::invokeMethod(menu, "incMenu");
    QMetaObject::invokeMethod(menu, "incMenu");
    // Four steps from image 0 reach 1, 2 and 3, and the fourth leaves the last image in place. The
    // writes therefore list 1, 2, 3 before the toggle.
    EXPECT_EQ(menu->currentImage(), 3) << "at most the last image";
    QMetaObject::invokeMethod(menu, "toggleImage");
    // Toggling from the last image wraps to image 0 and writes 0. That makes four changes, each
    // both written and signalled.
    EXPECT_EQ(menu->currentImage(), 0);
    EXPECT_EQ(writtenValues(), std::vector<int>({1, 2, 3, 0}));
    EXPECT_EQ(spy.count(), 4);
    // The surrounding spaces are dropped and the digits are padded with zeros to ten characters.
    EXPECT_EQ(CPullDownMenu::padWithZeros(QStringLiteral(" 42 ")), QStringLiteral("0000000042"));
}
