// The threshold and image meters: pictures chosen by level, state, link and
// table, their drawing, and what a change of bounds or picture count does
// to a bound meter.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "mixwidgets/meters/cthresholdmeter.h"
#include "parambind/csimplenotifier.h"
#include "tests/common/waituntil.h"
#include "tests/mixwidgets/meters/metertestapi.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Console table 6: eight entries, six searched.
const std::vector<unsigned short> kTable6 = {0, 2819, 3225, 3651, 3840, 3946, 4040, 65535};

// A strip of columns x rows cells of 10 x 4, each of its own colour.
QPixmap cells(int columns, int rows)
{
    QPixmap pixmap(10 * columns, 4 * rows);
    // Cell (c, r) is filled with QColor(20c, 20r, 200), so every cell of the small strips used
    // here has its own colour.
    QPainter painter(&pixmap);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            painter.fillRect(10 * c, 4 * r, 10, 4, QColor(20 * c, 20 * r, 200));
    return pixmap;
}

// Must keep to the same formula as cells, or the colour comparisons fail.
QColor cellColour(int column, int row) { return QColor(20 * column, 20 * row, 200); }
// Pixel (5, 2) is the middle of the widget's first 10 x 4 area, which shows whichever picture is
// current.
QColor shown(QWidget& meter) { return meter.grab().toImage().pixelColor(5, 2); }

template <class Meter>
void feed(Meter& meter, int level)
{
    // Sends the level with hold 0 as op 0.
    const auto block = meterBlock(level);
    meter.process(block.data(), 0, 0);
}

class ImageMeters : public ::testing::Test {
protected:
    void SetUp() override { CMarshallDispatcher::ensureInstance(); }
    MeterTestAPI api;
    // Declared after api, so the meters it owns go before the API.
    QWidget window;
};

TEST_F(ImageMeters, AThresholdLampShowsItsStateAgainstOneThreshold)
{
    CThresholdMeter lamp;
    EXPECT_EQ(lamp.nSubImages(), 3);
    EXPECT_EQ(lamp.focusPolicy(), Qt::ClickFocus);
    lamp.setCombinedImage(cells(1, 3));
    lamp.adjustParams();
    // adjustParams sizes the widget to one cell of the three-cell strip.
    EXPECT_EQ(lamp.size(), QSize(10, 4));
    lamp.setThresholdLevel(4095);
    lamp.setupMeterThresholdTable();
    lamp.onlineChange(true);
    lamp.changeState(1);
    const struct {
        int level;
        int picture;
    } cases[] = {{4094, 1}, {4095, 2}, {8191, 2}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        feed(lamp, c.level);
        EXPECT_EQ(lamp.currentImage(), c.picture);
        EXPECT_EQ(shown(lamp), cellColour(0, c.picture));
    }
    // A new threshold parameter only evaluates again.
    lamp.changeThreshold(-300);
    EXPECT_EQ(lamp.currentImage(), 1);
    lamp.changeState(0);
    EXPECT_EQ(lamp.currentImage(), 0);
    // With state 0 the lamp stays on picture 0, but it still keeps the level, so turning the state
    // back on shows picture 2 for this 8191.
    feed(lamp, 8191);
    EXPECT_EQ(lamp.currentImage(), 0);
    lamp.changeState(1);
    EXPECT_EQ(lamp.currentImage(), 2);
    lamp.onlineChange(false);
    EXPECT_EQ(lamp.currentImage(), 0);
    // Dropping the link also clears the stored level to 0.
    EXPECT_EQ(lamp.level(), 0);
}

TEST_F(ImageMeters, AThresholdLampBoundToAConsoleTable)
{
    api.meterTables.insert(6, kTable6);
    // Stored before binding, so the lamp reads state on from channel 7 when it is bound.
    api.store(MeterTestAPI::kInputGate, 0, 7, 1); // state on at channel 7
    auto* lamp = new CThresholdMeter(&window);
    lamp->setCombinedImage(cells(1, 7));
    lamp->setnSubImages(7);
    lamp->setMeterThresholdTableId(6);
    lamp->setStateNamedAddress(QStringLiteral("FEkInputGate/kGateOn"));
    lamp->setThresholdNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
    lamp->setNamedAddress(QStringLiteral("FEkMeterInputRaw/kMeterInGateGR"));
    ASSERT_EQ(api.MAPI_assignServer(&window, 7), kOk);
    ASSERT_TRUE(api.subscribed(lamp));
    EXPECT_EQ(api.meterRequests.back().channel, 7);
    const struct {
        int level;
        int picture;
    } cases[] = {{4040, 0}, {9000, 0}, {0, 6}, {3300, 4}, {3225, 4}, {3224, 5}, {3990, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        feed(*lamp, c.level);
        EXPECT_EQ(lamp->currentImage(), c.picture);
    }
    // The state parameter of the lamp's own channel.
    api.consoleChange(MeterTestAPI::kInputGate, 0, 7, 0);
    EXPECT_EQ(lamp->currentImage(), 0);
    api.consoleChange(MeterTestAPI::kInputGate, 0, 7, 1);
    // Back on, the lamp re-evaluates the last level, 3990, which gives picture 1.
    EXPECT_EQ(lamp->currentImage(), 1);
    emit api.companion.onlineChanged(false);
    EXPECT_EQ(lamp->currentImage(), 0);

    lamp->disconnectMemAPI();
    EXPECT_FALSE(api.subscribed(lamp));
    // Disconnecting leaves the lamp with no CSimpleNotifier children.
    EXPECT_TRUE(lamp->findChildren<CSimpleNotifier*>().isEmpty());
}

TEST_F(ImageMeters, AThresholdLampWithoutPicturesCountsOne)
{
    CThresholdMeter lamp;
    lamp.setnSubImages(0);
    // A count below 1 reads back as 1. The same holds for -4, so the widget takes the whole 10 x
    // 12 strip as one picture.
    EXPECT_EQ(lamp.nSubImages(), 1);
    lamp.setnSubImages(-4);
    lamp.setCombinedImage(cells(1, 3));
    lamp.adjustParams();
    EXPECT_EQ(lamp.size(), QSize(10, 12));
    lamp.setCurrentImage(1);
    // With a single picture, index 1 is refused.
    EXPECT_EQ(lamp.currentImage(), 0);
    EXPECT_FALSE(lamp.grab().isNull());
}

TEST_F(ImageMeters, AnImageMeterCountsTheBoundsAtOrBelowTheLevel)
{
    CPixmapMeter meter;
    meter.setCombinedImage(cells(1, 4));
    meter.setnSubImages(4);
    // Bounds are read as hexadecimal, and the picture is the number of bounds at or below the
    // level. For example, 0x7FF passes only 0x400 and gives 1.
    meter.setBoundList(QStringLiteral("400;800;C00"));
    EXPECT_EQ(meter.size(), QSize(10, 4));
    const struct {
        int level;
        int picture;
    } cases[] = {{0x3FF, 0}, {0x400, 1}, {0x7FF, 1}, {0x800, 2}, {0xC00, 3}, {0x3FFF, 3}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        feed(meter, c.level);
        EXPECT_EQ(meter.currentSubImage(), c.picture);
        EXPECT_EQ(shown(meter), cellColour(0, c.picture));
    }
    // A link change either way shows picture 0.
    for (bool online : {true, false}) {
        feed(meter, 0x900);
        meter.onlineChange(online);
        EXPECT_EQ(meter.currentSubImage(), 0);
    }

    // Bounds that are no numbers read 0, empty parts are dropped, bounds
    // the list does not reach keep their value.
    meter.setBoundList(QStringLiteral(";;zz;100;"));
    // "zz" becomes 0 and "100" becomes 0x100. The third bound keeps its earlier 0xC00, and the
    // fourth entry is 0xFFFF.
    EXPECT_EQ(meter.tableInUse(), (QList<quint16> {0, 0x100, 0xC00, 0xFFFF}));
    meter.setnSubImages(0);
    EXPECT_EQ(meter.nSubImages(), 1);
    EXPECT_EQ(meter.tableInUse(), (QList<quint16> {0}));
    feed(meter, 0x3FFF);
    EXPECT_EQ(meter.currentSubImage(), 0);
}

TEST_F(ImageMeters, AnImageMeterWithoutBoundsShowsPictureZero)
{
    CPixmapMeter meter;
    meter.setnSubImages(4);
    for (int level : {0, 0x800, 0x3FFF}) {
        feed(meter, level);
        EXPECT_EQ(meter.currentSubImage(), 0);
    }
}

TEST_F(ImageMeters, CategoriesAndDirectionsPickTheCell)
{
    // Four pictures in two categories, pictures in a column or in a row.
    const struct {
        const char* direction;
        int columns;
        int rows;
        int level;
        QPoint cell;
    } cases[] = {{"ColImages", 2, 4, 0x800, {1, 2}}, {"RowImages", 4, 2, 0x400, {1, 1}},
                 {"RowImages", 4, 2, 0xC00, {3, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        CPixmapMeter meter;
        EXPECT_TRUE(meter.setProperty("subDirection", QString::fromLatin1(c.direction)));
        meter.setCombinedImage(cells(c.columns, c.rows));
        meter.setnSubImages(4);
        meter.setnImageCategories(2);
        meter.setBoundList(QStringLiteral("400;800;C00"));
        // The widget takes one cell, whatever the strip's layout.
        EXPECT_EQ(meter.size(), QSize(10, 4));
        feed(meter, c.level);
        meter.setCurrentImage(1);
        EXPECT_EQ(shown(meter), cellColour(c.cell.x(), c.cell.y()));
        // Categories beyond the strip are refused, though there are more pictures.
        meter.setCurrentImage(3);
        meter.setCurrentImage(-1);
        EXPECT_EQ(meter.imageCategory(), 1);
    }
}

TEST_F(ImageMeters, ABoundImageMeterTakesNewBoundsAndCountsAtOnce)
{
    api.meterTables.insert(1110, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 65535});
    auto* own = new CPixmapMeter(&window);
    own->setnSubImages(4);
    own->setBoundList(QStringLiteral("400;800;C00"));
    own->setNamedAddress(QStringLiteral("FEkMeterInputRaw/kMeterInPreFader"));
    auto* table = new CPixmapMeter(&window);
    table->setnSubImages(5);
    table->setMeterTableId(1110);
    table->setNamedAddress(QStringLiteral("FEkMeterInputRaw/kMeterInPreFader"));
    auto* unknown = new CPixmapMeter(&window);
    unknown->setnSubImages(4);
    unknown->setMeterTableId(77);
    unknown->setBoundList(QStringLiteral("10;20;30"));
    unknown->setNamedAddress(QStringLiteral("FEkMeterInputRaw/kMeterInPreFader"));
    ASSERT_EQ(api.MAPI_assignServer(&window, 2), kOk);

    feed(*own, 0x900);
    // 0x900 lies between 0x800 and 0xC00, so it gives picture 2.
    EXPECT_EQ(own->currentSubImage(), 2);
    own->setBoundList(QStringLiteral("100;200;300"));
    feed(*own, 0x150);
    // The new bounds apply at once: 0x150 passes only 0x100.
    EXPECT_EQ(own->currentSubImage(), 1);
    own->setnSubImages(2);
    int last = 0;
    EXPECT_EQ(own->tableInUse(&last), (QList<quint16> {0x100, 0x200}));
    EXPECT_EQ(last, 1);
    feed(*own, 0x250);
    // 0x250 passes both bounds, but the picture stops at 1, the last of two.
    EXPECT_EQ(own->currentSubImage(), 1);

    // The console's table, searched up to the last picture.
    feed(*table, 450);
    // Entries 100 to 400 are at or below 450, giving picture 4. With 3 pictures the result is
    // capped at 2.
    EXPECT_EQ(table->currentSubImage(), 4);
    table->tableInUse(&last);
    EXPECT_EQ(last, 4);
    table->setnSubImages(3);
    feed(*table, 450);
    EXPECT_EQ(table->currentSubImage(), 2);
    // An unknown table id falls back on the meter's own bounds.
    feed(*unknown, 0x25);
    // Table 77 is not in the API, so the meter's own bounds 0x10;0x20;0x30 apply, and 0x25 passes
    // two of them.
    EXPECT_EQ(unknown->currentSubImage(), 2);
}

TEST_F(ImageMeters, BlocksFromAnotherThreadPostOneRefreshEach)
{
    Counting<CThresholdMeter> lamp;
    lamp.setMemAPI(&api);
    lamp.setThresholdLevel(4095);
    lamp.onlineChange(true);
    lamp.changeState(1);
    Counting<CPixmapMeter> meter;
    meter.setnSubImages(4);
    meter.setBoundList(QStringLiteral("400;800;C00"));
    meter.setMemAPI(&api);
    std::thread reader([&] {
        for (int i = 0; i < 100; ++i) {
            feed(lamp, 3000 + 20 * i);
            feed(meter, 0x200 + 0x20 * i);
        }
    });
    reader.join();
    EXPECT_EQ(lamp.currentImage(), 1);
    // Nothing is evaluated off the GUI thread, so both keep the pictures they showed before the
    // blocks arrived.
    EXPECT_EQ(meter.currentSubImage(), 0);
    EXPECT_EQ(lamp.pendingRefreshCount(), 1);
    EXPECT_EQ(meter.pendingRefreshCount(), 1);
    ASSERT_TRUE(TestWait::waitUntil([&] { return lamp.pendingRefreshCount() + meter.pendingRefreshCount() == 0; }));
    EXPECT_EQ(lamp.refreshes.load(), 1);
    EXPECT_EQ(meter.refreshes.load(), 1);
    // The single refresh draws the last blocks: 4980 is at or above 4095, and 0xE60 is at or above
    // 0xC00.
    EXPECT_EQ(lamp.currentImage(), 2);
    EXPECT_EQ(meter.currentSubImage(), 3);
}

} // namespace
