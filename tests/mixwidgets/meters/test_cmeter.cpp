// The bar meter: bars and held-peak steps drawn for received levels (level,
// gain-reduction, sigma, scaled and wide meters), selector changes, the link
// state, properties set by name, its subscription while bound, and blocks
// that arrive off the GUI thread.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/meters/cmeter.h"
#include "tests/common/waituntil.h"
#include "tests/mixwidgets/meters/metertestapi.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// litRuns counts a pixel as lit only when it equals kLit exactly, so kUnlit and any blended colour
// both read as dark.
const QColor kLit(255, 0, 0);
const QColor kUnlit(0, 0, 255);

QPixmap solid(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

// A meter with a red meter image over a blue background.
std::unique_ptr<CMeter> makeMeter(CMeter::EMeterSelector selector, int width, int height)
{
    auto meter = std::make_unique<CMeter>();
    meter->setMeterSelector(selector);
    meter->setMeterImage(solid(width, height, kLit));
    meter->setMeterBgndImage(solid(width, height, kUnlit));
    return meter;
}

// Packs level and hold into the four 7-bit bytes of meterBlock and hands them over as op 0, the op
// that draws. For example, level 3000 becomes the bytes 23 and 56, because 23 * 128 + 56 = 3000.
void feed(CMeter& meter, int level, int hold = 0)
{
    const auto block = meterBlock(level, hold);
    meter.process(block.data(), 0, 0);
}

// The lit rows (or columns) of the meter's picture, as first and count runs.
QList<QPair<int, int>> litRuns(const CMeter& meter, bool columns = false)
{
    // Samples one pixel per row, from the middle column, or one per column, from the middle row,
    // of the composed picture that background() returns. So a bar that does not cross that line
    // goes unseen.
    const QImage image = meter.background().toImage();
    QList<QPair<int, int>> runs;
    const int length = columns ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QColor c = columns ? image.pixelColor(i, image.height() / 2) : image.pixelColor(image.width() / 2, i);
        if (c != kLit)
            continue;
        // A lit index right after the last run extends that run; any gap starts a new one. For
        // example, lit rows 78 to 80 and 111 to 120 become {{78, 3}, {111, 10}}.
        if (!runs.isEmpty() && runs.last().first + runs.last().second == i)
            ++runs.last().second;
        else
            runs.append({i, 1});
    }
    return runs;
}

using Runs = QList<QPair<int, int>>;

// One run of rows, or none.
Runs run(int first, int count)
{
    // A zero count gives an empty list rather than {first, 0}, so it compares equal to what
    // litRuns returns when no row is lit.
    return count > 0 ? Runs {{first, count}} : Runs {};
}

TEST(CMeterDrawing, ALevelMeterGrowsFromTheBottomByItsTable)
{
    auto meter = makeMeter(CMeter::eMtr_Normal, 11, 121);
    EXPECT_EQ(meter->size(), QSize(11, 121));
    EXPECT_TRUE(meter->isVertical());
    EXPECT_EQ(meter->available(), 121);
    const struct {
        int level;
        int rows;
    } cases[] = {{0, 0},     {1098, 0},   {1099, 1},   {2000, 10},  {3000, 43},   {4040, 118},
                 {4094, 118}, {4095, 118}, {8190, 118}, {8191, 121}, {16383, 121}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        feed(*meter, c.level);
        EXPECT_EQ(litRuns(*meter), run(121 - c.rows, c.rows));
    }
    // value() holds the table index of the last level, not zero. Level 0 looks up to index 1.
    EXPECT_EQ(meter->value(), 1);
}

TEST(CMeterDrawing, AHeldPeakShowsOneStepAboveTheBar)
{
    auto meter = makeMeter(CMeter::eMtr_Normal, 11, 121);
    // Level 2000 gives index 12 and 10 bar rows. Hold 3000 gives index 36 and offset 43, so the
    // 3-row step ends where a 3000 bar would start: 121 - 43 = 78, covering rows 78 to 80.
    feed(*meter, 2000, 3000);
    EXPECT_EQ(meter->value(), 12);
    EXPECT_EQ(meter->displayedHoldIndex(), 36);
    // Bar rows 111 to 120, hold step rows 78 to 80.
    EXPECT_EQ(litRuns(*meter), (Runs {{78, 3}, {111, 10}}));

    // Turned off, the step goes at once, and holds are no longer decoded.
    meter->setPeakHoldEnabled(false);
    // Disabling the hold repaints at once, without a new block.
    EXPECT_EQ(litRuns(*meter), (Runs {{111, 10}}));
    feed(*meter, 2000, 3500);
    meter->setPeakHoldEnabled(true);
    // The hold of 3500 that arrived while disabled was never decoded, so re-enabling brings back
    // the earlier index 36 and its step.
    EXPECT_EQ(meter->displayedHoldIndex(), 36);
    EXPECT_EQ(litRuns(*meter), (Runs {{78, 3}, {111, 10}}));

    // A hold below the bar shows no step.
    feed(*meter, 3000, 2000);
    // Bar rows 78 to 120 are the 43 rows of level 3000; the hold at 2000 lies inside the bar, so
    // no separate step appears.
    EXPECT_EQ(litRuns(*meter), (Runs {{78, 43}}));
}

TEST(CMeterDrawing, AGainReductionMeterHangsFromTheTopAndIgnoresTheHold)
{
    auto meter = makeMeter(CMeter::eMtr_GR, 11, 111);
    // maxValue is the entry count of table 101, 45. At rest a gain-reduction meter sits at
    // maxValue - 1 and draws nothing.
    EXPECT_EQ(meter->maxValue(), 45);
    EXPECT_EQ(meter->value(), 44); // at rest: no bar
    EXPECT_EQ(litRuns(*meter), Runs {});
    const struct {
        int level;
        int rows;
    } cases[] = {{0, 111}, {2375, 110}, {3000, 90}, {4040, 0}, {4095, 0}, {16383, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Every block carries hold 3000, yet displayedHoldIndex stays 0. Lit rows start at row 0
        // and shrink as the level rises: 0 lights all 111 rows, and 4040 and above light none.
        feed(*meter, c.level, 3000);
        EXPECT_EQ(litRuns(*meter), run(0, c.rows));
        EXPECT_EQ(meter->displayedHoldIndex(), 0);
    }
}

TEST(CMeterDrawing, TheSigmaMeterLightsItsThreeRowsFrom4095)
{
    auto meter = makeMeter(CMeter::eMtr_Sigma, 11, 3);
    const struct {
        int level;
        int rows;
    } cases[] = {{0, 0}, {4094, 0}, {4095, 3}, {8191, 3}, {3000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        feed(*meter, c.level);
        // The three rows switch together at 4095, and a fall to 3000 darkens them all again.
        EXPECT_EQ(litRuns(*meter), run(0, c.rows));
    }
}

TEST(CMeterDrawing, AMeterTallerThanItsTableScalesEveryOffset)
{
    // 202 rows for 121: offsets times 1.669..., truncated.
    auto meter = makeMeter(CMeter::eMtr_Normal, 4, 202);
    // The scale is height / table total. A bar offset of 10 becomes 16 rows (16.69 truncated), the
    // hold offset 43 becomes 71 (71.78) and the 3-row step becomes 5, so the step starts at 202 -
    // 71 = 131.
    EXPECT_NEAR(meter->scale(), 202.0 / 121.0, 1e-12);
    feed(*meter, 2000, 3000);
    // Bar 10 -> 16 rows; hold at 43 -> 71 with 3 -> 5 rows.
    EXPECT_EQ(litRuns(*meter), (Runs {{202 - 71, 5}, {202 - 16, 16}}));
    auto gr = makeMeter(CMeter::eMtr_GR, 3, 222); // twice the table
    feed(*gr, 3000);
    // With scale 2, the 21 dark rows that level 3000 leaves on the 111-row meter become 42 dark
    // rows, so 180 rows are lit.
    EXPECT_EQ(litRuns(*gr), (Runs {{0, 222 - 42}}));
}

TEST(CMeterDrawing, AWideMeterGrowsFromTheRightEdge)
{
    // As wide as tall: no longer vertical; the scale stays height / total.
    auto meter = makeMeter(CMeter::eMtr_Normal, 121, 121);
    EXPECT_FALSE(meter->isVertical());
    EXPECT_EQ(meter->available(), 121);
    feed(*meter, 2000, 3000);
    // The columns repeat the vertical numbers exactly: bar columns 111 to 120 and hold step
    // columns 78 to 80.
    EXPECT_EQ(litRuns(*meter, true), (Runs {{78, 3}, {111, 10}}));
    // The row scan samples column 60, which lies in neither lit run.
    EXPECT_EQ(litRuns(*meter), Runs {}) << "no whole row is lit";

    auto gr = makeMeter(CMeter::eMtr_GR, 111, 111);
    feed(*gr, 3000);
    // A wide gain-reduction bar starts at the left edge: level 3000 lights columns 0 to 89.
    EXPECT_EQ(litRuns(*gr, true), (Runs {{0, 90}}));
    feed(*gr, 4040);
    EXPECT_EQ(litRuns(*gr, true), Runs {});
}

TEST(CMeterState, ASelectorChangeRestsTheMeterOnTheNewTable)
{
    auto meter = makeMeter(CMeter::eMtr_Normal, 11, 121);
    feed(*meter, 3000, 3500);
    // Index 36 is level 3000 on the normal table.
    ASSERT_EQ(meter->value(), 36);
    meter->setMeterSelector(CMeter::eMtr_GR);
    EXPECT_EQ(meter->maxValue(), 45);
    // The new table has 45 entries, so the meter rests at 44. The held index is cleared too.
    EXPECT_EQ(meter->value(), 44);
    EXPECT_EQ(meter->displayedHoldIndex(), 0);
    EXPECT_EQ(litRuns(*meter), Runs {});
    meter->setMeterSelector(CMeter::eMtr_Layer);
    EXPECT_EQ(meter->maxValue(), 74);
    // The layer table has 74 entries, but it is not a gain-reduction table, so the rest value is
    // 0.
    EXPECT_EQ(meter->value(), 0);
    // A selector without a table keeps the table; above 100 it is a
    // gain-reduction meter all the same.
    meter->setMeterSelector(CMeter::EMeterSelector(150));
    EXPECT_EQ(meter->currentTable().selector, CMeter::eMtr_Layer);
    EXPECT_TRUE(meter->isGainReduction());
    // The kept layer table's 74 entries give a gain-reduction rest of 73.
    EXPECT_EQ(meter->value(), 73);
}

TEST(CMeterState, OnlyAChangeToOfflineRestsTheMeterAndOpsOtherThanRefreshChangeNothing)
{
    auto meter = makeMeter(CMeter::eMtr_Normal, 11, 121);
    const auto block = meterBlock(3000);
    for (int op : {1, 2, 3, 4})
        meter->process(block.data(), op, 0);
    // Ops 1 to 4 leave the value of a fresh meter, 0, even though the block holds level 3000.
    EXPECT_EQ(meter->value(), 0);

    meter->onlineChange(true);
    feed(*meter, 3000);
    meter->onlineChange(false);
    EXPECT_EQ(meter->value(), 0);
    EXPECT_EQ(litRuns(*meter), Runs {});
    feed(*meter, 3000);
    meter->onlineChange(false); // no change: no reset
    EXPECT_EQ(meter->value(), 36);
    meter->onlineChange(true);
    // Going online never resets; only a true-to-false change does.
    EXPECT_EQ(meter->value(), 36);
}

TEST(CMeterState, PropertiesAreSetByName)
{
    CMeter meter;
    EXPECT_TRUE(meter.objectName().isEmpty());
    EXPECT_EQ(meter.numDefaultKind(), 0);
    EXPECT_FALSE(meter.isUndoEnable());
    EXPECT_TRUE(meter.setProperty("meterSelector", QStringLiteral("eMtr_GR_SelCh")));
    EXPECT_EQ(meter.meterSelector(), CMeter::eMtr_GR_SelCh);
    // Tables 103 and 104 both have 35 entries.
    EXPECT_EQ(meter.maxValue(), 35);
    EXPECT_TRUE(meter.setProperty("meterSelector", 4));
    // An integer sets the selector too: 4 is eMtr_SelCh.
    EXPECT_EQ(meter.meterSelector(), CMeter::eMtr_SelCh);
    EXPECT_TRUE(meter.setProperty("peakHoldEnabled", false));
    EXPECT_FALSE(meter.peakHoldEnabled());
    EXPECT_TRUE(meter.setProperty("meterImage", solid(4, 202, kLit)));
    EXPECT_EQ(meter.size(), QSize(4, 202));
    // Selector 4's table totals 202, the same as the image height, so the scale is 1.
    EXPECT_DOUBLE_EQ(meter.scale(), 1.0);
    // A null image leaves size and picture alone.
    meter.setMeterImage(QPixmap());
    EXPECT_EQ(meter.size(), QSize(4, 202));
}

class CMeterBinding : public ::testing::Test {
protected:
    void SetUp() override { CMarshallDispatcher::ensureInstance(); }
    CMeter* make(const char* address)
    {
        // Parented to window, so the window deletes the meter. MAPI_assignServer(&window, n) binds
        // the meters under the window at position n.
        auto* meter = new CMeter(&window);
        meter->setMeterImage(solid(11, 121, kLit));
        meter->setNamedAddress(QString::fromLatin1(address));
        return meter;
    }
    // Declared before window, so the window and its meters are destroyed first, while the API they
    // unsubscribe from still exists.
    MeterTestAPI api;
    QWidget window;
};

TEST_F(CMeterBinding, ABoundMeterFollowsItsMeterAndTheLinkUntilUnbound)
{
    CMeter* meter = make("FEkMeterInputRaw/kMeterInPreFader");
    ASSERT_EQ(api.MAPI_assignServer(&window, 5), kOk);
    ASSERT_EQ(api.meterRequests.size(), 1u);
    EXPECT_TRUE(api.meterRequests[0].on);
    EXPECT_EQ(api.meterRequests[0].element, MeterTestAPI::kMeterInputRaw);
    EXPECT_EQ(api.meterRequests[0].parameter, 2);
    // The request's channel is the position given to MAPI_assignServer, 5.
    EXPECT_EQ(api.meterRequests[0].channel, 5);

    // Bound while the link is up: its first drop rests the meter.
    feed(*meter, 3000);
    emit api.companion.onlineChanged(false);
    EXPECT_EQ(meter->value(), 0);

    // Bound again at another position: the old meter is left first.
    api.meterRequests.clear();
    ASSERT_EQ(api.MAPI_assignServer(&window, 6), kOk);
    // The unsubscribe from channel 5 is recorded before the subscribe to channel 6.
    ASSERT_EQ(api.meterRequests.size(), 2u);
    EXPECT_FALSE(api.meterRequests[0].on);
    EXPECT_EQ(api.meterRequests[0].channel, 5);
    EXPECT_TRUE(api.meterRequests[1].on);
    EXPECT_EQ(api.meterRequests[1].channel, 6);

    meter->disconnectMemAPI();
    // The last request recorded for this meter is an off request.
    EXPECT_FALSE(api.subscribed(meter));
    feed(*meter, 3000);
    emit api.companion.onlineChanged(true);
    emit api.companion.onlineChanged(false);
    EXPECT_EQ(meter->value(), 36) << "an unbound meter no longer follows the link";
}

TEST_F(CMeterBinding, DestroyingABoundMeterLeavesItsMeter)
{
    CMeter* meter = make("00kMeterInputRaw/kMeterInPreFader");
    ASSERT_EQ(api.MAPI_assignServer(&window, 0), kOk);
    ASSERT_TRUE(api.subscribed(meter));
    delete meter;
    // subscribed only compares pointer values and never follows them, so it can still find the
    // deleted meter's final off request.
    EXPECT_FALSE(api.subscribed(meter));
}

TEST_F(CMeterBinding, BlocksFromAnotherThreadPostOneRefresh)
{
    Counting<CMeter> meter;
    meter.setMeterImage(solid(11, 121, kLit));
    meter.setMemAPI(&api);
    std::thread reader([&] {
        for (int i = 0; i < 100; ++i)
            feed(meter, 1100 + 19 * i, 1100 + 20 * i);
    });
    reader.join();
    EXPECT_EQ(meter.value(), 0) << "nothing is drawn off the GUI thread";
    // All 100 blocks fold into a single pending refresh.
    EXPECT_EQ(meter.pendingRefreshCount(), 1);
    ASSERT_TRUE(TestWait::waitUntil([&] { return meter.pendingRefreshCount() == 0; }));
    // refreshes counts the data-less process calls that Counting sees.
    EXPECT_EQ(meter.refreshes.load(), 1);
    // The refresh draws only the last block's level and hold.
    EXPECT_EQ(meter.value(), meter.meterLevelIndex(1100 + 19 * 99));
    EXPECT_EQ(meter.displayedHoldIndex(), meter.meterLevelIndex(1100 + 20 * 99));
}

} // namespace
