// The graphic-EQ window's PEQ page against the real memory API and the test
// console: the places of the band controls, the band types that adapt a
// band's controls, the frequency entry in hertz, and the reset with its
// undo step.

#include "tests/plugins/graphiceq/geqwindowtest.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/ceqcurve.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

using namespace GEQTest;

// Element of the PEQ; the kEQ constants below are its parameters.
constexpr short kPEQ = 116;
constexpr short kEQFlat = 0;
// Type parameters of bands 1, 4, 5 and 8, the only bands the tests retype; TearDown writes each of
// them back to 0.
constexpr short kEQ1Type = 3;
constexpr short kEQ4Type = 4;
constexpr short kEQ5Type = 23;
constexpr short kEQ8Type = 24;
constexpr short kEQ3F = 17;
// The gain parameter of each band.
constexpr short kGainOf[8] = {10, 14, 18, 22, 30, 34, 38, 42};

class PEQPageTest : public GEQWindowTest {
protected:
    // Shows unit 6 with kGeqPeq set to 1, which switches the window to the PEQ page; the wait
    // keeps every test from starting before that page is current.
    void SetUp() override
    {
        GEQWindowTest::SetUp();
        showUnit(window, 6);
        write(kGeqPeq, 0, 6, 1);
        ASSERT_TRUE(TestWait::waitUntil([&] { return window->pages->currentWidget() == window->page_peq; }));
    }
    void TearDown() override
    {
        write(kGeqPeq, 0, 6, 0);
        for (short type : {kEQ1Type, kEQ4Type, kEQ5Type, kEQ8Type})
            write(kPEQ, type, 6, 0);
        GEQWindowTest::TearDown();
    }
};

TEST_F(PEQPageTest, TheBandControlsSitInTheirColumns)
{
    const struct {
        int band;
        int x;
        int gainDialX;
        int gainDialY;
    } bands[] = {{1, 110, 110, 158}, {4, 272, 274, 158}, {5, 359, 361, 157}, {8, 521, 523, 157}};
    // Bands 1 to 4 and bands 5 to 8 each step 54 pixels, 110 + 3 * 54 = 272 and 359 + 3 * 54 =
    // 521. Gain dials sit 2 pixels right of the column except in band 1, and one pixel higher from
    // band 5 on.
    for (const auto& b : bands) {
        SCOPED_TRACE(b.band);
        const int i = b.band - 1;
        EXPECT_EQ(window->labelQ[i]->geometry(), QRect(b.x, 29, 37, 9));
        EXPECT_EQ(window->labelF[i]->geometry(), QRect(b.x, 87, 37, 9));
        EXPECT_EQ(window->labelG[i]->geometry(), QRect(b.x, 145, 37, 9));
        EXPECT_EQ(window->dialQ[i]->geometry(), QRect(b.x + 2, 42, 33, 31));
        EXPECT_EQ(window->dialF[i]->geometry(), QRect(b.x + 2, 100, 33, 31));
        EXPECT_EQ(window->dialG[i]->geometry(), QRect(b.gainDialX, b.gainDialY, 33, 31));
        // Object names count bands from 1, while the arrays count from 0.
        EXPECT_EQ(window->dialQ[i]->objectName(), QStringLiteral("dialQ%1").arg(b.band));
        EXPECT_EQ(window->dialQ[i]->tableId(), 9);
        EXPECT_EQ(window->dialF[i]->tableId(), 10);
        EXPECT_EQ(window->dialG[i]->tableId(), -5);
        EXPECT_EQ(window->dialG[i]->disabledImageIndex(), 61);
        EXPECT_EQ(window->dialG[i]->ownAddress().channel, 6);
    }
    EXPECT_EQ(window->the_eqCurve->geometry(), QRect(35, 12, 571, 81));
    EXPECT_EQ(window->the_eqCurve->minGain(), -2000);
    EXPECT_EQ(window->the_eqCurve->maxFrequency(), 248);
    EXPECT_EQ(window->eqShelfLow->geometry(), QRect(92, 37, 15, 14));
    EXPECT_EQ(window->eqShelfLow->onValue(), 1);
    EXPECT_EQ(window->eqLPF_2->onValue(), 2);
    EXPECT_EQ(window->eqType1->onValue(), 0);
    EXPECT_EQ(window->eqType2->onValue(), 1);
}

TEST_F(PEQPageTest, ABandsTypeAdaptsItsQAndGainControls)
{
    const struct {
        int band;
        short typeParameter;
        int type;
        bool qEnabled;
        short gainParameter;
    } cases[] = {
        {1, kEQ1Type, 2, false, 5}, {1, kEQ1Type, 0, true, 10}, {1, kEQ1Type, 1, false, 10},
        {4, kEQ4Type, 2, false, 6}, {5, kEQ5Type, 2, false, 25},  {8, kEQ8Type, 2, false, 26},
        {8, kEQ8Type, 0, true, 42},
    };
    // Writing a band's type enables or disables its Q dial and label. Type 2 moves the gain dial
    // to another parameter (5, 6, 25 or 26 for bands 1, 4, 5 and 8), while types 0 and 1 keep the
    // band's own gain parameter.
    for (const auto& c : cases) {
        // The trace names the case, for example 82 for band 8 with type 2.
        SCOPED_TRACE(c.band * 10 + c.type);
        write(kPEQ, c.typeParameter, 6, c.type);
        // Delivers the memory change to the window before the checks.
        QCoreApplication::processEvents();
        const int i = c.band - 1;
        EXPECT_EQ(window->dialQ[i]->isEnabled(), c.qEnabled);
        EXPECT_EQ(window->labelQ[i]->isEnabled(), c.qEnabled);
        EXPECT_EQ(window->dialG[i]->ownAddress().element, kPEQ);
        EXPECT_EQ(window->dialG[i]->ownAddress().parameter, c.gainParameter);
        EXPECT_EQ(window->dialG[i]->ownAddress().channel, 6);
    }
    // The other bands keep their gains.
    EXPECT_EQ(window->dialG[1]->ownAddress().parameter, kGainOf[1]);
}

TEST_F(PEQPageTest, SwitchingAFilterOffMakesTheBandPeaking)
{
    // Type 2 on band 1 shows eqHPF checked. Clicking it off writes type 0, and clicking eqShelfLow
    // then writes its on value 1.
    write(kPEQ, kEQ1Type, 6, 2);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->eqHPF->isChecked(); }));
    QTest::mouseClick(window->eqHPF, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(memory(kPEQ, kEQ1Type, 6), 0);
    EXPECT_TRUE(consoleHolds(kPEQ, kEQ1Type, 6, 0));
    QTest::mouseClick(window->eqShelfLow, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(memory(kPEQ, kEQ1Type, 6), 1);
}

TEST_F(PEQPageTest, TheFrequencyEntryOpensInHertz)
{
    // The frequency index that shows 2 kHz.
    const int low = api().MAPI_getIndParamMin(kPEQ, kEQ3F, 6, nullptr);
    // Scans band 3's frequency indexes from low to high and stops at the first one whose label
    // reads exactly 2 kHz.
    const int high = api().MAPI_getIndParamMax(kPEQ, kEQ3F, 6, nullptr);
    int twoKilohertz = -1;
    for (int index = low; index <= high && twoKilohertz < 0; ++index) {
        write(kPEQ, kEQ3F, 6, index);
        QCoreApplication::processEvents();
        QString text = window->labelF[2]->text();
        // chopped(3) drops the unit, so a label such as "2kHz" or "2.0kHz" gives 2.0.
        if (text.endsWith(QLatin1String("kHz")) && text.chopped(3).toDouble() == 2.0)
            twoKilohertz = index;
    }
    ASSERT_GE(twoKilohertz, 0);
    QTest::mouseDClick(window->labelF[2], Qt::LeftButton);
    QLineEdit* entry = nullptr;
    // The entry is the visible line edit other than the name editor.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit != static_cast<QLineEdit*>(window->insertName) && edit->isVisible())
            entry = edit;
    ASSERT_NE(entry, nullptr);
    // The entry opens in hertz, so 2 kHz shows as 2000.
    EXPECT_EQ(entry->text(), QStringLiteral("2000"));
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("1000"));
    QTest::keyClick(entry, Qt::Key_Return);
    // Typing 1000 must bring the index below the 2 kHz one and make the label start with 1.
    EXPECT_TRUE(TestWait::waitUntil([&] { return memory(kPEQ, kEQ3F, 6) < twoKilohertz; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->labelF[2]->text().startsWith(QLatin1String("1")); }))
        << window->labelF[2]->text().toStdString();
}

TEST_F(PEQPageTest, TheResetAsksAndIsOneUndoStep)
{
    write(kPEQ, kGainOf[1], 6, 60);
    recording->pushedSizes.clear();
    Questions questions;

    questions.answers = {false};
    QTest::mouseClick(window->peqflat, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Reset PEQ Gains?")});
    EXPECT_EQ(memory(kPEQ, kGainOf[1], 6), 60);
    EXPECT_FALSE(window->peqflat->isChecked());
    EXPECT_TRUE(recording->pushedSizes.isEmpty());

    questions.answers = {true};
    QTest::mouseClick(window->peqflat, Qt::LeftButton, {}, QPoint(5, 5));
    // A yes writes one step of 42 records of 10 bytes each.
    EXPECT_EQ(recording->pushedSizes, QList<qint64> {42 * 10});
    EXPECT_EQ(memory(kPEQ, kGainOf[1], 6), 0);
    // The console receives kEQFlat set to 1 for unit 6.
    EXPECT_TRUE(consoleHolds(kPEQ, kEQFlat, 6, 1));
    EXPECT_FALSE(window->peqflat->isChecked());
    // One undo brings band 2's gain back to 60.
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(memory(kPEQ, kGainOf[1], 6), 60);
    write(kPEQ, kGainOf[1], 6, 0);
}

TEST_F(PEQPageTest, AResetAnsweredAfterTheWindowWentWritesNothing)
{
    write(kPEQ, kGainOf[2], 6, 45);
    Questions questions;
    questions.answers = {true};
    // Clearing the windows while the question is open deletes this window before the answer
    // returns.
    questions.whileOpen = [&] { windows.clear(); };
    QPointer<GEQ> gone(window);
    window->doPEQFlatDialog();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(memory(kPEQ, kGainOf[2], 6), 45);
    write(kPEQ, kGainOf[2], 6, 0);
    // Opens a new window so that TearDown finds one.
    window = open(false);
}

TEST_F(PEQPageTest, TheNotAvailableLabelSitsInTheShownGraph)
{
    // Sets kNumActiveFx to 3 and shows unit 18 on the PEQ page, the case in which the label must
    // show.
    write(kNumActiveFx, 0, 0, 3);
    showUnit(window, 18);
    write(kGeqPeq, 0, 18, 1);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->pages->currentWidget() == window->page_peq; }));
    EXPECT_EQ(window->labelNotAvailable->parentWidget(), static_cast<QWidget*>(window->the_eqCurve));
    // The label is centred in the 571 by 81 curve: x = (571 - 164) / 2 = 203 and y = (81 - 28) / 2
    // = 26.
    EXPECT_EQ(window->labelNotAvailable->pos(), QPoint((571 - 164) / 2, (81 - 28) / 2));
    EXPECT_TRUE(window->labelNotAvailable->isVisibleTo(window));
    write(kGeqPeq, 0, 18, 0);
    write(kNumActiveFx, 0, 0, 0);
}

} // namespace
