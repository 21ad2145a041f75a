// The graphic-EQ window's gain page against the real memory API and the
// test console: fader and field places, the scales of the limit types, the
// faders' look while the GEQ is off, the gain-range and reset undo steps,
// the reset question and the number fields.

#include "tests/plugins/graphiceq/geqwindowtest.h"

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/graphs/cgeqcurve.h"

namespace {

using namespace GEQTest;

// Size in bytes of one record in the undo steps the recording collects, so each expected pushed
// size below reads as a record count times this value.
constexpr int kRecordBytes = 10;

TEST_F(GEQWindowTest, FadersAndFieldsSitInTwoRowsUnderTheGraph)
{
    // Checks the bands at both ends and one in the middle; mixing even and odd indexes covers both
    // rows of fields.
    for (int i : {0, 1, 2, 15, 29, 30}) {
        SCOPED_TRACE(i);
        CFader* fader = window->gainFader[i];
        CLabelDisplay* field = window->gainField[i];
        ASSERT_NE(fader, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(fader->parentWidget(), window->fader_scale_bgnd);
        // Faders step 19 pixels apart on the scale background, so band 15 sits at x = 25 + 19 * 15
        // = 310 and band 30 at 595.
        EXPECT_EQ(fader->geometry(), QRect(25 + 19 * i, 22, 16, 79));
        EXPECT_EQ(fader->ownAddress().element, kGEQ);
        EXPECT_EQ(fader->ownAddress().parameter, kGEQGain1 + i);
        EXPECT_EQ(fader->tableId(), -7);
        EXPECT_TRUE(fader->flipValues());
        EXPECT_EQ(field->parentWidget(), window->geqFrame);
        // Fields alternate between two rows so that neighbours 19 pixels apart don't overlap: band
        // 1 lands at (34, 172) and band 2 at (53, 156).
        EXPECT_EQ(field->geometry(), QRect(15 + 19 * i, i % 2 == 0 ? 156 : 172, 32, 11));
        EXPECT_TRUE(field->editable());
    }
    EXPECT_EQ(window->the_curve->geometry(), QRect(35, 12, 571, 81));
    EXPECT_EQ(window->geqFrame->geometry(), QRect(5, 109, 671, 205));
    const struct {
        COnOffButton* button;
        int y;
        int limit;
    } limits[] = {{window->b_15, 64, 0}, {window->b_12, 85, 1}, {window->b_6, 107, 2}, {window->b_24, 128, 3}};
    // Each limit button carries its limit type as its on value and records no undo step of its
    // own; the range change is checked below as a single step.
    for (const auto& l : limits) {
        EXPECT_EQ(l.button->geometry(), QRect(630, l.y, 37, 11));
        EXPECT_EQ(l.button->onValue(), l.limit);
        EXPECT_FALSE(l.button->isUndoEnable());
    }
}

TEST_F(GEQWindowTest, TheScalesFollowTheLimitType)
{
    showUnit(window, 5);
    // Each write differs from the one before, so every refresh shows a new limit type; only type 3
    // picks the second pair of scale images, and the other types share the first.
    for (int limit : {3, 0, 1, 2, 3}) {
        SCOPED_TRACE(limit);
        write(kGEQ, kGEQLimitType, 5, limit);
        ASSERT_TRUE(gainPageRefreshed(window));
        const int image = limit == 3 ? 1 : 0;
        EXPECT_EQ(window->top_left_scale->combinedImage().cacheKey(), window->scaleLeftImages[image].cacheKey());
        EXPECT_EQ(window->top_right_scale->combinedImage().cacheKey(), window->scaleRightImages[image].cacheKey());
        EXPECT_EQ(window->fader_scale_bgnd->value(), limit);
        EXPECT_TRUE(window->moduleButton(5)->isChecked());
    }
    // Leaves limit type 0 behind for the other tests, which share the memory.
    write(kGEQ, kGEQLimitType, 5, 0);
}

TEST_F(GEQWindowTest, FadersLookDisabledWhileTheGEQIsOff)
{
    showUnit(window, 6);
    write(kGEQ, kGEQOn, 6, 0);
    ASSERT_TRUE(gainPageRefreshed(window));
    // While the GEQ is off, each fader draws its thumb from row 1, and from row 0 again once it is
    // on.
    for (CFader* fader : window->gainFader)
        EXPECT_EQ(fader->thumbRow(), 1);
    write(kGEQ, kGEQOn, 6, 1);
    ASSERT_TRUE(gainPageRefreshed(window));
    for (CFader* fader : window->gainFader)
        EXPECT_EQ(fader->thumbRow(), 0);
}

TEST_F(GEQWindowTest, AGainRangeChangeIsOneUndoStepOfRangeAndGains)
{
    showUnit(window, 4);
    write(kGEQ, kGEQLimitType, 4, 0);
    // Alternating gains of +100 and -100 under limit type 0 let the rescale below be checked in
    // both directions.
    for (int band = 0; band < GEQ::kBands; ++band)
        write(kGEQ, static_cast<short>(kGEQGain1 + band), 4, band % 2 == 0 ? 100 : -100);
    ASSERT_TRUE(gainPageRefreshed(window));
    // Drops the steps of the setup writes, so only the click's step is counted.
    recording->pushedSizes.clear();

    QTest::mouseClick(window->b_6, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(memory(kGEQ, kGEQLimitType, 4), 2);
    // The click writes one step of 32 records that, by the test's name, holds the range and the
    // gains, and switching to limit type 2 rescales them: 100 becomes 60 and -100 becomes -60.
    EXPECT_EQ(recording->pushedSizes, QList<qint64> {32 * kRecordBytes});
    EXPECT_EQ(gain(4, 0), 60);
    EXPECT_EQ(gain(4, 1), -60);
    EXPECT_TRUE(consoleHolds(kGEQ, kGEQLimitType, 4, 2));

    // One undo returns both the limit type and every gain, which shows that they formed one step.
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(memory(kGEQ, kGEQLimitType, 4), 0);
    for (int band = 0; band < GEQ::kBands; ++band)
        EXPECT_EQ(gain(4, band), band % 2 == 0 ? 100 : -100) << band;
    EXPECT_TRUE(consoleHolds(kGEQ, kGEQGain1, 4, 100));
    for (int band = 0; band < GEQ::kBands; ++band)
        write(kGEQ, static_cast<short>(kGEQGain1 + band), 4, 0);
}

TEST_F(GEQWindowTest, TheResetAsksAndZeroesEveryTimeItIsAnsweredYes)
{
    showUnit(window, 8);
    write(kGEQ, kGEQGain1, 8, 35);
    write(kGEQ, kGEQGain1 + 30, 8, -20);
    recording->pushedSizes.clear();
    Questions questions;

    // A no leaves the gains, the button and the undo history as they were.
    questions.answers = {false};
    QTest::mouseClick(window->eqflat, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Reset GEQ Gains?")});
    EXPECT_EQ(gain(8, 0), 35);
    EXPECT_FALSE(window->eqflat->isChecked());
    EXPECT_TRUE(recording->pushedSizes.isEmpty());

    questions.answers = {true};
    QTest::mouseClick(window->eqflat, Qt::LeftButton, {}, QPoint(5, 5));
    // A yes writes one step of 31 records, and bands 0 and 30 both read zero afterwards.
    EXPECT_EQ(recording->pushedSizes, QList<qint64> {31 * kRecordBytes});
    EXPECT_EQ(gain(8, 0), 0);
    EXPECT_EQ(gain(8, 30), 0);
    EXPECT_FALSE(window->eqflat->isChecked());
    // The console takes the reset key and flattens the unit itself.
    EXPECT_TRUE(consoleHolds(kGEQ, kGEQFlat, 8, 1));

    // A second reset after a gain moved resets again.
    write(kGEQ, kGEQGain1 + 3, 8, 45);
    // Waits until the console has taken the gain write, so the count read next can rise only
    // through the second reset.
    ASSERT_TRUE(session.console().waitUntilDelivered(TestWait::kDeadlineMs));
    const int received = session.console().receivedCount();
    questions.answers = {true};
    QTest::mouseClick(window->eqflat, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(gain(8, 3), 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return session.console().receivedCount() > received; }));
    // Each answered reset is an undo step of its own.
    EXPECT_EQ(recording->pushedSizes.size(), 2);

    // Undo brings the gains of before the reset back.
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    // Undo restores the 45 that band 3 held when the second reset ran.
    EXPECT_EQ(gain(8, 3), 45);
    write(kGEQ, kGEQGain1 + 3, 8, 0);
}

TEST_F(GEQWindowTest, AResetQuestionOpenWhileTheUnitChangesWritesNothing)
{
    // open(true) gives a window that, as the checks below show, stays on unit 9 when the GEQ key
    // selection changes under it.
    CountingWindow* locked = open(true);
    showUnit(locked, 9);
    write(kGEQ, kGEQGain1, 9, 25);
    Questions questions;
    questions.answers = {true};
    // Changing the key selection while the question is open makes the later yes write nothing, so
    // gain 25 stays.
    questions.whileOpen = [&] { write(kBackupKeySelect, kKeySelectGEQ, 0, 12); };
    QTest::mouseClick(locked->eqflat, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(gain(9, 0), 25);
    EXPECT_EQ(locked->unit(), 9);
    write(kGEQ, kGEQGain1, 9, 0);
}

TEST_F(GEQWindowTest, ANumberTypedIntoAGainFieldMovesItsFader)
{
    showUnit(window, 10);
    write(kGEQ, kGEQLimitType, 10, 0);
    write(kGEQ, kGEQGain1 + 2, 10, 0);
    // The field takes its number in tenths: 4.5 becomes the memory value 45, which the fader shows
    // and the console receives.
    window->gainField[2]->acceptNum(4.5);
    EXPECT_EQ(gain(10, 2), 45);
    EXPECT_EQ(window->gainFader[2]->value(), 45);
    EXPECT_TRUE(consoleHolds(kGEQ, kGEQGain1 + 2, 10, 45));
    // The fader's text reaches the field.
    EXPECT_FALSE(window->gainField[2]->text().isEmpty());
    write(kGEQ, kGEQGain1 + 2, 10, 0);
}

} // namespace
