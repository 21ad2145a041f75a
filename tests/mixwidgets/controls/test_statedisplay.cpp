/*
 * Checks three displays cut from stacked image strips: a lamp that picks a row from its bound
 * value, a switcher that shows a chosen row, and a column of lamps composed from off and on
 * pictures. A ControlsTestAPI holds stored values and records writes. Controls in a shown window
 * read those values once MAPI_assignServer binds them, and the tests then check sizes, chosen rows
 * and painted pixels. Later tests repeat the checks with pictures drawn at a device-pixel ratio of
 * 2, and check that columns with the same object name share one record kept by a window that is
 * also a TCacheServer.
 */
#include "mixwidgets/controls/cpixmapswitcher.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(StateDisplay, SubImageOfAValue)
{
    StateDisplayWidget lamp;
    struct Case {
        bool boolean;
        int cmp, rows, value, expected;
    };
    // Each case is {boolean logic, compare value, rows, value, expected row}. With boolean logic
    // and compare value 3, only the value 3 picks row 1, and 4 and 0 pick row 0. Without it, the
    // expected row is the value held within 0..rows-1, so -5 gives 0, 10 gives 3 and 2 stays 2.
    const Case cases[] = {{true, 3, 2, 3, 1}, {true, 3, 2, 4, 0}, {true, 3, 2, 0, 0},
                          {false, 0, 4, -5, 0}, {false, 0, 4, 10, 3}, {false, 0, 4, 2, 2}};
    for (const Case& c : cases) {
        lamp.setBooleanLogic(c.boolean);
        lamp.setCmpValue(c.cmp);
        lamp.setnSubImages(c.rows);
        EXPECT_EQ(lamp.pixmapId(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(lamp.numDefaultKind(), 0);
    EXPECT_FALSE(lamp.isUndoEnable());
}

TEST(StateDisplay, ShowsTheBoundValueAndReportsClicks)
{
    ControlsTestAPI api;
    QWidget window;
    auto* lamp = new StateDisplayWidget(&window);
    // A 10 by 20 strip of two rows, red over green; with two sub-images the lamp takes the size of
    // one row, 10 by 10.
    QPixmap strip(10, 20);
    {
        QPainter painter(&strip);
        painter.fillRect(0, 0, 10, 10, Qt::red);
        painter.fillRect(0, 10, 10, 10, Qt::green);
    }
    lamp->setCombinedImage(strip);
    lamp->setnSubImages(2);
    // Stored before binding, so 1 is what the lamp reads once the server is assigned, and it
    // selects the green lower row.
    api.store(61, 0, 0, 1);
    lamp->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
    window.resize(40, 40);
    window.show();
    api.MAPI_assignServer(&window, 0);
    EXPECT_EQ(lamp->value(), 1);
    EXPECT_EQ(lamp->size(), QSize(10, 10));
    EXPECT_EQ(lamp->background().toImage().pixelColor(5, 5), QColor(Qt::green));
    // Setting the value from data goes out as a write, and the last write the test API recorded
    // carries 0.
    lamp->setValueFromData(0);
    ASSERT_FALSE(api.writes.empty());
    EXPECT_EQ(api.writes.back().value, 0);
    QSignalSpy clicked(lamp, &StateDisplayWidget::clicked);
    // The click reports 0, the value set just before, as the signal's first argument.
    QTest::mouseClick(lamp, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
}

TEST(PixmapSwitcher, SelectsImages)
{
    QWidget window;
    auto* switcher = new CPixmapSwitcher(&window, "s");
    switcher->setCombinedImage(QPixmap(100, 80));
    switcher->setnSubImages(4);
    EXPECT_EQ(switcher->size(), QSize(100, 20));
    window.show();
    QSignalSpy spy(switcher, &CPixmapSwitcher::indexChanged);
    switcher->setCurrentImage(0); // the current one: nothing
    switcher->setCurrentImage(-1); // negative: ignored
    switcher->setCurrentImage(4); // beyond the strip: ignored
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(switcher->getCurrentImageID(), 0);
    switcher->setTabbed(true);
    switcher->setTabArea(QRect(0, 0, 100, 20));
    // With tabs on, a press inside the tab area selects an image: the press at x = 25 selects
    // image 1.
    QTest::mousePress(switcher, Qt::LeftButton, Qt::NoModifier, QPoint(25, 10));
    EXPECT_EQ(switcher->getCurrentImageID(), 1);
    switcher->setCurrentImage(3);
    switcher->toggleImage();
    EXPECT_EQ(switcher->getCurrentImageID(), 0);
    // Three changes were signalled: the press to 1, the call to 3 and the toggle from 3 to 0.
    EXPECT_EQ(spy.count(), 3);
}

#include "mixwidgets/controls/cstatedisplaymulti.h"

namespace {
QPixmap filled(QSize size, QColor colour)
{
    QPixmap image(size);
    image.fill(colour);
    return image;
}

// The column is owned by the window. bind gives it the main address, two extra addresses separated
// by ';', the per-item height, the item count and equally sized off and on pictures, then shows
// the window and assigns the server.
class MultiTest : public ::testing::Test {
protected:
    ControlsTestAPI api;
    QWidget window;
    CStateDisplayMulti* multi = new CStateDisplayMulti(&window, "m");

    void bind(int count, int height, int imageHeight)
    {
        multi->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
        multi->setXtraInfo(QStringLiteral("00kTestFader/kPan;00kTestFader/kOn"));
        multi->setImageHeight(height);
        multi->setTtlNumber(count);
        multi->setImgOffList(filled(QSize(10, imageHeight), Qt::black));
        multi->setImgOnList(filled(QSize(10, imageHeight), Qt::red));
        window.resize(40, imageHeight + 10);
        window.show();
        api.MAPI_assignServer(&window, 0);
    }
    // An item counts as lit when the composed picture is red, the on colour, at x = 5 and the
    // given y.
    bool lit(int y) const { return multi->erasePixmap().toImage().pixelColor(5, y) == QColor(Qt::red); }
};
} // namespace

TEST_F(MultiTest, GroupsPlaceItems)
{
    multi->setImageHeight(10);
    // With 10-pixel items, groups of 8 and 16 items start at 80 and 161. Items 0 to 7 sit at
    // 0..70, items 8 to 15 at 80..150, and items 16 and 17 restart at 161 and 171.
    multi->setItemGroups(QStringLiteral("8;16"));
    multi->setItemStarts(QStringLiteral("80;161"));
    multi->setTtlNumber(18);
    const std::vector<int> tops = multi->itemTops();
    ASSERT_EQ(tops.size(), 18u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tops[i], i * 10);
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(tops[i], 80 + (i - 8) * 10);
    EXPECT_EQ(tops[16], 161);
    EXPECT_EQ(tops[17], 171);
}

TEST_F(MultiTest, ThirteenItemsReadOwnBitsSixAndSevenThenExtraAddress)
{
    api.store(61, 0, 0, 0x80);     // own bit 7: item 1
    api.store(61, 1, 0, 0x01 | 0x80); // extra 0 bits 0 and 7: items 2 and 9
    bind(13, 10, 130);
    // Items are 10 high, so y = 5, 15, 25, 35, 95 and 105 probe items 0, 1, 2, 3, 9 and 10; only
    // items 1, 2 and 9 are lit.
    EXPECT_FALSE(lit(5));
    EXPECT_TRUE(lit(15));
    EXPECT_TRUE(lit(25));
    EXPECT_FALSE(lit(35));
    EXPECT_TRUE(lit(95));
    EXPECT_FALSE(lit(105));
    // A change of an extra parameter recomposes.
    api.store(61, 1, 0, 0x02);
    // After 0x02 is stored in the extra address, processing moves the light from item 2 to item 3.
    multi->process(nullptr, 0, 0);
    EXPECT_FALSE(lit(25));
    EXPECT_TRUE(lit(35));
}

TEST_F(MultiTest, PicturesOfDifferentSizesComposeNothing)
{
    api.store(61, 0, 0, 0xFF);
    bind(13, 10, 130);
    const QImage before = multi->erasePixmap().toImage();
    // An on picture 120 high set against a 130-high off picture leaves the composed picture as it
    // was.
    multi->setImgOnList(filled(QSize(10, 120), Qt::green));
    EXPECT_EQ(multi->erasePixmap().toImage(), before);
}

// Pictures drawn for a device-pixel ratio of 2 hold twice the pixels of
// their logical size. The three displays take their logical sizes from them
// and cut the same cells at either ratio.
namespace {
// A strip of the logical size at the ratio, cut into equal rows of the
// colours, top to bottom.
QPixmap colourRows(QSize logical, qreal dpr, const QList<QColor>& colours)
{
    // The pixmap holds the logical size times the ratio in pixels, e.g. 10 by 20 at ratio 2
    // becomes 20 by 40. Setting the ratio lets the painter below work in logical units.
    QPixmap strip((QSizeF(logical) * dpr).toSize());
    strip.setDevicePixelRatio(dpr);
    QPainter painter(&strip);
    // Each colour gets an equal share of the logical height, e.g. 80 / 4 = 20 for the switcher
    // strip.
    const int h = logical.height() / int(colours.size());
    for (int r = 0; r < colours.size(); ++r)
        painter.fillRect(0, r * h, logical.width(), h, colours[r]);
    return strip;
}

// The colour a widget paints at a logical point.
QColor paintedAt(QWidget& widget, QPoint at)
{
    const qreal dpr = 2;
    // The widget is rendered at ratio 2 whatever ratio its pictures carry, and the logical point
    // is doubled to read its pixel: (5, 15) reads pixel (10, 30).
    QImage image((QSizeF(widget.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
}
} // namespace

TEST(StateDisplayRatio, EachDisplayKeepsItsLogicalSizeAndCellsAtRatioTwo)
{
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        ControlsTestAPI api;
        // 0x80 equals the lamp's compare value under boolean logic, so the lamp shows row 1,
        // green; in the column it is bit 7, item 1.
        api.store(61, 0, 0, 0x80); // the lamp shows row 1; item 1 of the column is lit
        QWidget window;

        auto* lamp = new StateDisplayWidget(&window);
        lamp->setCombinedImage(colourRows(QSize(10, 20), dpr, {Qt::red, Qt::green}));
        lamp->setnSubImages(2);
        lamp->setBooleanLogic(true);
        lamp->setCmpValue(0x80);
        lamp->setNamedAddress(QStringLiteral("00kTestFader/kFader"));

        auto* switcher = new CPixmapSwitcher(&window, "switcher");
        switcher->setCombinedImage(colourRows(QSize(100, 80), dpr, {Qt::red, Qt::green, Qt::blue, Qt::yellow}));
        switcher->setnSubImages(4);

        auto* column = new CStateDisplayMulti(&window, "column");
        column->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
        column->setTtlNumber(13);
        column->setImgOffList(colourRows(QSize(10, 130), dpr, {Qt::black}));
        column->setImgOnList(colourRows(QSize(10, 130), dpr, {Qt::red}));

        window.resize(300, 200);
        window.show();
        api.MAPI_assignServer(&window, 0);
        switcher->setCurrentImage(2);

        EXPECT_EQ(lamp->size(), QSize(10, 10));
        EXPECT_EQ(paintedAt(*lamp, QPoint(5, 5)), QColor(Qt::green));
        EXPECT_EQ(switcher->size(), QSize(100, 20));
        EXPECT_EQ(paintedAt(*switcher, QPoint(50, 10)), QColor(Qt::blue));
        EXPECT_EQ(column->size(), QSize(10, 130));
        // Items are 10 logical pixels high: item 1 alone is lit.
        EXPECT_EQ(paintedAt(*column, QPoint(5, 5)), QColor(Qt::black));
        EXPECT_EQ(paintedAt(*column, QPoint(5, 15)), QColor(Qt::red));
        EXPECT_EQ(paintedAt(*column, QPoint(5, 25)), QColor(Qt::black));
    }
}

// The sharing key of a column of lamps is its object name, also when the
// name is given after construction, as forms do.
TEST(StateDisplayMulti, ANameGivenAfterConstructionIsTheSharingKey)
{
    class CacheWindow : public QWidget, public TCacheServer {};
    CacheWindow window;
    CStateDisplayMulti* displays[4];
    const char* names[] = {"dca", "dca", "mute", ""};
    for (int i = 0; i < 4; ++i) {
        displays[i] = new CStateDisplayMulti(&window);
        displays[i]->setObjectName(QString::fromLatin1(names[i]));
        // Each display sets its own count, 10 to 13, so a display's count shows which record it
        // ended up with.
        displays[i]->setTtlNumber(10 + i);
        displays[i]->ensurePolished();
    }
    // The second "dca" display reports 10, not its own 11, because it uses the first display's
    // record.
    EXPECT_EQ(displays[0]->record(), displays[1]->record());
    EXPECT_EQ(displays[1]->getTtlNumber(), 10) << "the first record under a key is kept";
    EXPECT_NE(displays[2]->record(), displays[0]->record());
    EXPECT_EQ(displays[2]->getTtlNumber(), 12);
    // A display without a name shares with nobody.
    EXPECT_NE(displays[3]->record(), displays[0]->record());
    EXPECT_NE(displays[3]->record(), displays[2]->record());
    EXPECT_EQ(displays[3]->getTtlNumber(), 13);
}
