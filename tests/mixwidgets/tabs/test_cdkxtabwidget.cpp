/*
 * Exercises CDKXTabWidget and its CDKXTabBar with GoogleTest and QTest. A fixture builds a shown
 * 800x600 window that holds a 700x300 tab widget, and spies on the widget's aboutToShow and
 * tabChanged signals. The tests drive the bar with synthetic clicks, key presses and a wheel
 * event, then compare the emitted indexes with the widget's tabId and the bar's currentIndex.
 * Other tests set margins and check the sizes of the widget, the bar and a stacked child. The
 * painting tests grab the bar or the widget into an RGB32 image and probe pixels at positions
 * worked out from the tab width.
 */
#include "mixwidgets/tabs/cdkxtabbar.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"

#include <QImage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Members are initialised in declaration order, so the window exists before the tab widget is
// parented to it, the bar pointer is read from the finished widget, and both spies exist before
// any tab changes. The window owns the tab widget and destroys it.
class TabWidgetTest : public ::testing::Test {
protected:
    QWidget window;
    CDKXTabWidget* tabs = new CDKXTabWidget(&window, "tabs");
    CDKXTabBar* bar = tabs->tabBar();
    // The spies record from construction on, so tests clear changed before an action to count only
    // what that action emits.
    QSignalSpy about {tabs, SIGNAL(aboutToShow(int))};
    QSignalSpy changed {tabs, SIGNAL(tabChanged(int))};

    void SetUp() override
    {
        window.resize(800, 600);
        tabs->setGeometry(0, 0, 700, 300);
        window.show();
    }
    // Row 10 lies inside the 20-row bar, and x is in bar coordinates. The click uses the left
    // button with no modifiers.
    void click(int x) { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, 10)); }
    // Returns -100 when nothing was emitted, a value no tab index takes, so a missing emission
    // cannot pass for index 0.
    int lastChange() const { return changed.isEmpty() ? -100 : changed.last().at(0).toInt(); }
};

} // namespace

TEST_F(TabWidgetTest, DefaultsAndNamedInterface)
{
    // The five labels come from one semicolon-separated string.
    EXPECT_EQ(tabs->titleString(), QStringLiteral("INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT"));
    EXPECT_EQ(bar->labels(),
              QStringList({"INPUT", "OUTPUT", "INSERT", "EFFECT", "DIRECT OUT"}));
    ASSERT_EQ(bar->count(), 5);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_EQ(bar->tabText(i), QStringLiteral("_")); // only the label list is drawn
    // tabId is -1 until a tab is chosen; the ordering test shows this again as "current -1".
    EXPECT_EQ(tabs->tabId(), -1);
    EXPECT_EQ(tabs->property("tabWidth").toInt(), 130);
    EXPECT_EQ(tabs->property("tabBGColour").value<QColor>(), QColor(67, 68, 78));
    // The default font colours come from the widget's palette: WindowText for the enabled colour
    // and Window for the disabled one.
    EXPECT_EQ(tabs->enblFontColor(), tabs->palette().color(QPalette::WindowText));
    EXPECT_EQ(tabs->disablFontColor(), tabs->palette().color(QPalette::Window));
    for (const char* margin : {"anchorMarginRight", "anchorMarginBottom", "widgetStackMarginRight",
                               "widgetStackMarginBottom"})
        EXPECT_EQ(tabs->property(margin).toInt(), 10) << margin;
    EXPECT_FALSE(tabs->property("anchor").toBool());
    EXPECT_FALSE(tabs->property("widgetStackAnchor").toBool());
    // In the 700-wide widget the bar starts at x 5, is 690 wide and 20 rows high. The click helper
    // and the pixel probes depend on that height.
    EXPECT_EQ(bar->geometry(), QRect(5, 0, 690, 20));
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(tabs->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));

    // Forms set every property and connect by name.
    const char* const properties[] = {"titleString", "tabWidth", "enblFontColor", "disablFontColor", "anchor",
                                      "anchorMarginRight", "anchorMarginBottom", "widgetStackAnchor",
                                      "widgetStackMarginRight", "widgetStackMarginBottom", "tabBGColour"};
    const QMetaObject* meta = tabs->metaObject();
    // Counting starts at propertyOffset, so only properties declared by CDKXTabWidget are read,
    // and they are checked by position. Reordering its Q_PROPERTY declarations fails this loop.
    for (int i = 0; i < 11; ++i) {
        const QMetaProperty p = meta->property(meta->propertyOffset() + i);
        EXPECT_STREQ(p.name(), properties[i]);
        EXPECT_TRUE(p.isWritable()) << properties[i];
    }
    for (const char* slot : {"setTitleString(QString)", "setTabWidth(int)", "setEnblFontColor(QColor)",
                             "setDisablFontColor(QColor)", "setAnchor(bool)", "setAnchorMarginRight(int)",
                             "setAnchorMarginBottom(int)", "setWidgetStackAnchor(bool)",
                             "setWidgetStackMarginRight(int)", "setWidgetStackMarginBottom(int)",
                             "setTabBGColour(QColor)", "changeTab(int)", "changeTabWithInternalId(int)"})
        EXPECT_GE(meta->indexOfSlot(slot), 0) << slot;
    EXPECT_GE(meta->indexOfSignal("aboutToShow(int)"), 0);
    EXPECT_GE(meta->indexOfSignal("tabChanged(int)"), 0);
}

TEST_F(TabWidgetTest, TabAreasFollowTheTabWidthAndClicksPickByThem)
{
    // Writing through setProperty proves that the property path reaches the same setter as
    // tabWidth.
    tabs->setProperty("tabWidth", 76);
    EXPECT_EQ(tabs->tabWidth(), 76);
    // With width 76, tab index 2 covers x 2*76 = 152 to 3*76-1 = 227, because QRect::right is
    // inclusive.
    const QRect third = bar->tabArea(2);
    EXPECT_EQ(third.left(), 152);
    EXPECT_EQ(third.right(), 227);
    EXPECT_EQ(third.top(), 0);
    EXPECT_EQ(third.bottom(), 19);
    // The toolkit's own idea of the tab agrees.
    EXPECT_EQ(bar->tabRect(2), third);
    EXPECT_EQ(bar->tabRect(0), QRect(0, 0, 76, 20));

    struct Case {
        int x;
        int index;
    } const cases[] = {{0, 0}, {75, 0}, {76, 1}, {151, 1}, {152, 2}, {227, 2}, {228, 3}, {379, 4}};
    for (const Case& c : cases) {
        // The test starts from another tab because choosing the current tab emits nothing. Tab 4
        // is used when the case expects 0.
        tabs->changeTab(c.index == 0 ? 4 : 0); // start from another tab
        changed.clear();
        click(c.x);
        EXPECT_EQ(lastChange(), c.index) << c.x;
        EXPECT_EQ(tabs->tabId(), c.index) << c.x;
        EXPECT_EQ(bar->currentIndex(), c.index) << c.x;
    }
    // Past the last tab, and with another button, nothing is chosen.
    changed.clear();
    // 380 = 5*76 is the first pixel past the fifth tab.
    click(380);
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(TabWidgetTest, ChangeTabAnnouncesBeforeAndAfterOnlyForAnotherTab)
{
    QList<QString> order;
    // The lambdas record tabId at the moment of emission. This shows that aboutToShow fires while
    // the old tab is still current, and tabChanged fires after the switch.
    QObject::connect(tabs, &CDKXTabWidget::aboutToShow, [&](int i) {
        order << QStringLiteral("about %1 (current %2)").arg(i).arg(tabs->tabId());
    });
    QObject::connect(tabs, &CDKXTabWidget::tabChanged, [&](int i) {
        order << QStringLiteral("changed %1 (current %2)").arg(i).arg(tabs->tabId());
    });
    tabs->changeTab(2);
    EXPECT_EQ(order, QList<QString>({"about 2 (current -1)", "changed 2 (current 2)"}));
    EXPECT_EQ(bar->currentIndex(), 2);

    // The current tab, and indexes outside the tabs, change nothing.
    order.clear();
    // invokeMethod calls changeTab by name, as a form connection would. The value 2 is the current
    // tab, and -1, 5 and 99 lie outside 0..4.
    for (int index : {2, -1, 5, 99})
        QMetaObject::invokeMethod(tabs, "changeTab", Q_ARG(int, index));
    // At the default width of 130, x 270 falls inside tab 2.
    click(2 * 130 + 10); // a click on the current tab
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(tabs->tabId(), 2);
}

TEST_F(TabWidgetTest, NewTitlesRebuildTheTabsAndClicksStillReportIndexes)
{
    // Identifiers keep counting across rebuilds. The first new tab gets one more than the old last
    // identifier, and identifier 0 is no longer found.
    const int firstNew = bar->identifierAt(4) + 1;
    tabs->changeTab(4);
    tabs->setTitleString(QStringLiteral("SCENE;EQ;DYNAMICS"));
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->labels(), QStringList({"SCENE", "EQ", "DYNAMICS"}));
    // Identifiers go on counting; the widget speaks in indexes.
    EXPECT_EQ(bar->identifierAt(0), firstNew);
    EXPECT_EQ(bar->indexOf(firstNew + 2), 2);
    EXPECT_EQ(bar->indexOf(0), -1);
    for (int index : {1, 2, 0}) {
        changed.clear();
        // Each click lands 20 pixels into tab index, at the default width of 130.
        click(index * 130 + 20);
        EXPECT_EQ(lastChange(), index);
    }
    // A rebuilt bar shows the tab the widget holds when it still exists.
    tabs->changeTab(1);
    // Index 1 still exists among four tabs, so both the bar and the widget stay on it.
    tabs->setTitleString(QStringLiteral("A;B;C;D"));
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(tabs->tabId(), 1);
    // An empty part makes no tab.
    tabs->setTitleString(QStringLiteral("A;;B;"));
    EXPECT_EQ(bar->count(), 2);
}

TEST_F(TabWidgetTest, ArrowKeysMoveBetweenNeighboursAndTheWheelDoesNot)
{
    tabs->changeTab(0);
    changed.clear();
    // The bar's policy is NoFocus, so focus is given explicitly before the key clicks.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Left);
    // Each arrow emits once, moving 0→1→2→1.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 1);

    // No wrapping at either end; other keys and the wheel choose nothing.
    tabs->changeTab(4);
    changed.clear();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Down);
    QWheelEvent wheel(QPointF(10, 10), bar->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(bar, &wheel);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(bar->currentIndex(), 4);
}

TEST(TabWidgetSizing, AnchorSizesToTheParentOnlyWhenASettingIsMade)
{
    QWidget parent;
    parent.resize(800, 600);
    auto* tabs = new CDKXTabWidget(&parent);
    tabs->setGeometry(30, 20, 100, 100);
    parent.show();
    // Setting one margin sizes the widget from its position to the parent's edges: 800-30-10 = 760
    // by 600-20-10 = 570. This happens even though anchor is false.
    tabs->setProperty("anchorMarginBottom", 10);
    EXPECT_EQ(tabs->size(), QSize(760, 570));
    // Whatever the anchor flag, and not following the parent afterwards.
    parent.resize(900, 700);
    EXPECT_EQ(tabs->size(), QSize(760, 570));
    // The parent is now 900x700. The new size is 900-30-40 = 830 by 700-20-10 = 670, and the bar
    // is 830-10 = 820 wide.
    tabs->setAnchorMarginRight(40);
    EXPECT_EQ(tabs->size(), QSize(830, 670));
    EXPECT_EQ(tabs->tabBar()->width(), 820);
}

TEST(TabWidgetSizing, WidgetStackIsSizedOnEveryResizeAndStackSetting)
{
    CDKXTabWidget tabs;
    tabs.resize(400, 300);
    tabs.show();
    // Created after construction: sized on the next resize only.
    auto* stack = new QStackedWidget(&tabs);
    stack->setGeometry(10, 30, 50, 50);
    EXPECT_EQ(tabs.widgetStack(), stack);
    EXPECT_EQ(stack->size(), QSize(50, 50));
    tabs.resize(420, 310);
    // The stack is 420-10-10 = 400 wide (x offset and right margin) by 310-30-10 = 270 high (y
    // offset and bottom margin).
    EXPECT_EQ(stack->size(), QSize(420 - 10 - 10, 310 - 30 - 10));
    EXPECT_EQ(tabs.tabBar()->size(), QSize(410, 20));
    // A stack setting lays out again, whatever the stack anchor flag.
    tabs.setProperty("widgetStackMarginRight", 20);
    EXPECT_EQ(stack->width(), 420 - 10 - 20);
    tabs.setWidgetStackMarginBottom(0);
    EXPECT_EQ(stack->height(), 310 - 30);
    EXPECT_FALSE(tabs.widgetStackAnchor());
}

namespace {
// Whether a pixel of the area is the colour, give or take the smoothing of
// glyph edges.
bool holdsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // Both ends of the area are inclusive. A pixel matches when each channel lies within 40 of the
    // colour.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 40 && qAbs(c.green() - colour.green()) <= 40
                && qAbs(c.blue() - colour.blue()) <= 40)
                return true;
        }
    }
    return false;
}
} // namespace

TEST_F(TabWidgetTest, BarPaintsTheCurrentTabHigherInThePageColour)
{
    // The colours are far apart, so each probe names exactly one painted part.
    const QColor page(200, 190, 180);
    const QColor line(10, 220, 30);
    QPalette p = tabs->palette();
    p.setColor(QPalette::Window, page);
    p.setColor(QPalette::WindowText, line);
    tabs->setPalette(p);
    const QColor background(90, 20, 110);
    const QColor currentText(255, 255, 0);
    const QColor otherText(0, 255, 255);
    tabs->setTabBGColour(background);
    tabs->setEnblFontColor(currentText);
    tabs->setDisablFontColor(otherText);
    tabs->setTabWidth(76);
    tabs->setTitleString(QStringLiteral("IIII;HHHH;MMMM"));
    tabs->changeTab(1);
    // Tab width 76 puts the current tab 1 at x 76 to 151. The conversion to RGB32 makes pixelColor
    // return opaque colours that compare exactly.
    const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor other = CDKXTabBar::otherTabFill();

    struct Probe {
        int x;
        int y;
        QColor colour;
        const char* what;
    } const probes[] = {
        {76 + 6, 3, page, "current tab reaches up to row 2"},
        {76 + 6, 10, page, "current tab body"},
        {76 + 6, 19, page, "current tab runs into the page"},
        {6, 3, background, "other tab starts 4 rows lower"},
        {6, 12, other, "other tab body"},
        {152 + 6, 12, other, "third tab body"},
        {6, 19, line, "under another tab the base line shows"},
        {76, 10, background, "gap between tabs"},
        {76, 18, line, "base line, upper row"},
        {76, 19, line, "base line, lower row"},
        {400, 10, background, "beyond the tabs"},
        {400, 19, line, "base line beyond the tabs"},
    };
    // Rows 18 and 19 carry the base line in WindowText, except under the current tab, where the
    // page colour runs through.
    for (const Probe& probe : probes)
        EXPECT_EQ(image.pixelColor(probe.x, probe.y), probe.colour) << probe.what;

    // Labels: the current one in its own colour, the others in theirs.
    EXPECT_TRUE(holdsColour(image, QRect(76 + 4, 4, 70, 15), currentText));
    EXPECT_FALSE(holdsColour(image, QRect(76 + 4, 4, 70, 15), otherText));
    EXPECT_TRUE(holdsColour(image, QRect(4, 8, 70, 11), otherText));
    EXPECT_TRUE(holdsColour(image, QRect(152 + 4, 8, 70, 11), otherText));
    // Black outlines must appear somewhere across the three tabs, x 0 to 227.
    EXPECT_TRUE(holdsColour(image, QRect(0, 0, 228, 20), QColor(Qt::black))) << "outlines drawn";

    // Choosing another tab moves the raised tab.
    click(6);
    const QImage after = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after.pixelColor(6, 3), page);
    EXPECT_EQ(after.pixelColor(76 + 6, 3), background);
}

TEST_F(TabWidgetTest, WidgetPaintsARoundedPageOutline)
{
    const QColor page(200, 190, 180);
    QPalette p = tabs->palette();
    p.setColor(QPalette::Window, page);
    tabs->setPalette(p);
    tabs->setTabBGColour(QColor(90, 20, 110));
    // For a 300x200 widget, the page edges are probed at x 1 and x 298 and at row 198. The corner
    // pixels keep the tab background colour, and so does x 2, left of the bar that starts at x 5.
    tabs->resize(300, 200);
    const QImage image = tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixelColor(150, 100), page);         // inside the page
    EXPECT_EQ(image.pixelColor(1, 100), QColor(Qt::black)); // left edge
    EXPECT_EQ(image.pixelColor(298, 100), QColor(Qt::black)); // right edge
    EXPECT_EQ(image.pixelColor(150, 198), QColor(Qt::black)); // bottom edge
    EXPECT_EQ(image.pixelColor(0, 199), QColor(90, 20, 110)); // outside the rounded corner
    EXPECT_EQ(image.pixelColor(299, 199), QColor(90, 20, 110));
    EXPECT_EQ(image.pixelColor(2, 10), QColor(90, 20, 110)); // left of the tab bar, above the page

    // A bar without a tab widget uses the standard tab-row colour.
    CDKXTabBar lone;
    lone.addDKXTab(QStringLiteral("X"));
    lone.resize(200, 20);
    // A bar with no tab widget around it fills the rest of its row with defaultBackground.
    EXPECT_EQ(lone.grab().toImage().pixelColor(190, 5), CDKXTabBar::defaultBackground());
}

// A label wider than its tab is narrowed into it rather than cut at both
// sides: a label of two words far apart shows both, near the tab's sides.
TEST_F(TabWidgetTest, ALabelWiderThanItsTabIsNarrowedIntoIt)
{
    // Everything except the white label is black, so any bright pixel is label ink.
    QPalette p = tabs->palette();
    p.setColor(QPalette::Window, Qt::black);
    tabs->setPalette(p);
    tabs->setTabBGColour(Qt::black);
    tabs->setEnblFontColor(Qt::white);
    tabs->setTabWidth(40);
    // The label is two "MM" words with 16 spaces between them, in a tab only 40 wide.
    tabs->setTitleString(QStringLiteral("MM") + QString(16, QLatin1Char(' ')) + QStringLiteral("MM"));
    const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Ink: any pixel of the label's rows brighter than the dark tab.
    const auto inked = [&image](int left, int right) {
        // Rows 5 to 16 hold the glyphs, and a grey level above 60 counts as ink.
        for (int y = 5; y <= 16; ++y)
            for (int x = left; x <= right; ++x)
                if (qGray(image.pixel(x, y)) > 60)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(5, 12)) << "first word";
    EXPECT_TRUE(inked(28, 35)) << "last word";
    EXPECT_FALSE(inked(15, 25)) << "nothing between";
    // x 38 to 120 lies past the 40-wide first tab, and only the first tab has a label.
    EXPECT_FALSE(inked(38, 120)) << "nothing past the tab";
}
