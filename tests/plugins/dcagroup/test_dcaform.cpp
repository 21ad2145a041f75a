// The clear flow and the binding of the DCA-group assign window with the
// question answered without a modal box: the window is compiled into this
// test and bound to the real memory API (or to a stand-in one where a second
// binding is checked).

#include "tests/plugins/dcagroup/dcatestsupport.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "parambind/tnameobserver.h"
#include "plugins/dcagroup/dcaieditorextensions.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/ratiotestsupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using namespace DcaTest;

// Tests the DCA-group assign window built directly into the test program. SetUp replaces the
// question function with one that records the parent, title and text of each question and returns
// the fixture's answer, so clear buttons ask without a modal box. TearDown destroys the window
// before restoring the previous function. Tests that need data call bind, which clears the DCA
// memory and binds to the program's memory API; the other tests act on the unbound window.
// hasUndoData reports false when the extended memory API is missing.
bool hasUndoData()
{
    IMemAPIxtnd* api = programApi().MAPI_xtndInterface(nullptr);
    return api && api->MAPI_hasUndoData();
}

class DcaFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each question is appended to asked, and the value of answer decides whether the clear
        // goes ahead.
        m_before = NS_Utilities::setQuestionFunction([this](QWidget* parent, const QString& title, const QString& text) {
            askedParent = parent;
            askedTitle = title;
            asked.append(text);
            return answer;
        });
        window = std::make_unique<DCAIEditorExtensions>(nullptr, nullptr, "DCAMuteGroupAssign");
    }
    void TearDown() override
    {
        // The window goes first, while the recording function is still installed; then the
        // previous function is put back.
        window.reset();
        NS_Utilities::setQuestionFunction(m_before);
    }
    void bind()
    {
        ASSERT_NE(programSession().api(), nullptr);
        // Clearing before binding gives every bound test the same starting words.
        clearDcaMemory();
        ASSERT_EQ(window->EX_postInitialize(&programApi()), kOk);
    }

    // Declared before the window, which it outlives.
    FakeMemAPI otherApi;
    std::unique_ptr<DCAIEditorExtensions> window;
    QWidget* askedParent = nullptr;
    QString askedTitle;
    QStringList asked;
    bool answer = false;

private:
    // Question function in force before SetUp, restored in TearDown.
    NS_Utilities::QuestionFunction m_before;
};

TEST_F(DcaFormTest, EachClearButtonAsksForItsOwnGroup)
{
    // Output clear buttons 1 and 2 ask about DCA 7 and 8, because the output rows start at group
    // 7; input buttons ask about their own number.
    const struct {
        COnOffButton* button;
        const char* text;
    } cases[] = {
        {window->dcag_in_clear1, "Clear DCA 1 Assigns?"},  {window->dcag_in_clear3, "Clear DCA 3 Assigns?"},
        {window->dcag_in_clear8, "Clear DCA 8 Assigns?"},  {window->dcag_out_clear1, "Clear DCA 7 Assigns?"},
        {window->dcag_out_clear2, "Clear DCA 8 Assigns?"},
    };
    for (const auto& c : cases) {
        c.button->click();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last(), QString::fromLatin1(c.text));
        EXPECT_EQ(askedTitle, QStringLiteral("CONFIRMATION"));
        EXPECT_EQ(askedParent, window.get());
    }
    // Exactly one question per click.
    EXPECT_EQ(asked.size(), qsizetype(std::size(cases)));
    // Identifiers outside the grids' rows ask nothing.
    window->clear_Dca_InputGrid(8);
    // Rows are counted from 0: input rows run 0 to 7 and output rows 0 to 1, so 8 and 2 are one
    // past the end and -1 is below it.
    window->clear_Dca_OutputGrid(2);
    window->clear_Dca_OutputGrid(-1);
    EXPECT_EQ(asked.size(), qsizetype(std::size(cases)));
}

TEST_F(DcaFormTest, InputClearOfDcaThreeActsOnlyOnYesAndUndoRestoresTheRow)
{
    bind();
    // Clearing DCA 3 removes bit 0x04 only. So 0x04 becomes 0x00 and 0xFF becomes 0xFB, while 0x03
    // has no such bit and stays. The mix word 0x40 belongs to group 7 and stays.
    const ClearedWord words[] = {
        {kInputDCA, 0, 0x04, 0x00}, {kInputDCA, 63, 0xFF, 0xFB}, {kInputDCA, 30, 0x03, 0x03},
        // Outputs hold DCA groups 7 and 8 only.
        {kMixDCA, 4, 0x40, 0x40},
    };
    for (const auto& w : words)
        write(w.element, w.channel, w.before);
    // With No, the question is still asked, but every word keeps its value.
    answer = false;
    window->dcag_in_clear3->click();
    EXPECT_EQ(asked.value(0), QStringLiteral("Clear DCA 3 Assigns?"));
    expectWords(words, false);

    answer = true;
    window->dcag_in_clear3->click();
    expectWords(words, true);
    // The cleared value also reaches the test console, not only memory.
    EXPECT_TRUE(consoleHolds(kInputDCA, 63, 0xFB));
    // A single undo restores every changed row, so the clear is recorded as one step.
    ASSERT_EQ(programApi().MAPI_performUndoRedo(true), kOk);
    expectWords(words, false);
}

// The first input clear button is a push button; the other nine stay toggle
// buttons, flipping their look with each click. Every click asks.
TEST_F(DcaFormTest, TheFirstInputClearPushesTheOthersToggleAndEveryClickAsks)
{
    // The window is shown so that mouse clicks reach visible buttons.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const struct {
        COnOffButton* button;
        bool toggles;
    } cases[] = {
        {window->dcag_in_clear1, false},
        {window->dcag_in_clear2, true},
        {window->dcag_out_clear2, true},
    };
    for (const auto& c : cases) {
        const qsizetype before = asked.size();
        ASSERT_FALSE(c.button->isChecked());
        for (int click = 1; click <= 3; ++click) {
            QTest::mouseClick(c.button, Qt::LeftButton);
            EXPECT_EQ(asked.size(), before + click) << click;
            // A toggle button is on after odd clicks (1 on, 2 off, 3 on); the push button is off
            // after every click.
            const bool on = c.toggles && click % 2 == 1;
            EXPECT_EQ(c.button->isChecked(), on) << c.button->objectName().toStdString() << " " << click;
            // The look is read only after the button's tracking look has ended, so a pressed look
            // is not mistaken for the on look.
            ASSERT_TRUE(trackingLookEnded(*c.button));
            EXPECT_EQ(showsItsOnLook(*c.button), on) << c.button->objectName().toStdString() << " " << click;
        }
    }
}

TEST_F(DcaFormTest, AClearBeforeBindingChangesNothingAndRecordsNoUndoStep)
{
    ASSERT_NE(programSession().api(), nullptr);
    clearDcaMemory();
    write(kMixDCA, 2, 0x40);
    // Undo buffers are flushed, so any undo data found afterwards comes from the clear.
    ASSERT_EQ(programApi().MAPI_flushUndoBuffers(), kOk);
    ASSERT_FALSE(hasUndoData());
    answer = true;
    // The window is unbound and the answer is Yes: the question is asked, but mix channel 2 keeps
    // group 7's bit 0x40 and no undo step is recorded.
    window->clear_Dca_OutputGrid(0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(value(kMixDCA, 2), 0x40);
    EXPECT_FALSE(hasUndoData());
}

// Clearing a group that has no assignment still records its undo step, which
// restores nothing.
TEST_F(DcaFormTest, ClearingAnEmptyGroupRecordsAnUndoStepThatRestoresNothing)
{
    bind();
    write(kInputDCA, 9, 0x02);
    ASSERT_EQ(programApi().MAPI_flushUndoBuffers(), kOk);
    ASSERT_FALSE(hasUndoData());
    answer = true;
    // Row 4 is DCA 5, bit 0x10. Channel 9 holds only 0x02, so the clear changes nothing, yet it
    // records a step, and undoing that step leaves 0x02.
    window->clear_Dca_InputGrid(4);
    EXPECT_TRUE(hasUndoData());
    EXPECT_EQ(value(kInputDCA, 9), 0x02);
    ASSERT_EQ(programApi().MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(kInputDCA, 9), 0x02);
    // The undo gives no input channel the bit 0x10.
    for (short channel = 0; channel < 64; ++channel)
        EXPECT_EQ(value(kInputDCA, channel) & 0x10, 0) << channel;
}

TEST_F(DcaFormTest, RebindingToAnotherMemoryApiReplacesTheNotifiersAndNameObservers)
{
    bind();
    // Only direct children are counted, so notifiers owned by nested widgets are left out.
    auto notifiers = [this] { return window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size(); };
    const QList<TNameObserver*> first = window->findChildren<TNameObserver*>();
    // Binding makes 100 notifiers and 10 name observers, and the observers use the program's
    // memory API.
    EXPECT_EQ(notifiers(), 100);
    EXPECT_EQ(window->notifierCount(), 100);
    ASSERT_EQ(first.size(), 10);
    EXPECT_EQ(first.first()->memAPI(), &programApi());

    // After rebinding, the counts are still 100 and 10, so the old notifiers and observers were
    // replaced, not added to.
    ASSERT_EQ(window->EX_postInitialize(&otherApi), kOk);
    EXPECT_EQ(window->memapi(), &otherApi);
    // The window once, then each new notifier.
    EXPECT_EQ(otherApi.assignServerCalls, 101);
    EXPECT_EQ(notifiers(), 100);
    EXPECT_EQ(window->notifierCount(), 100);
    const QList<TNameObserver*> second = window->findChildren<TNameObserver*>();
    EXPECT_EQ(second.size(), 10);
    EXPECT_EQ(window->nameObserverCount(), 10);
    // Typing into a field no longer writes to the first memory API.
    write(kDCAName, 0, packedName("ONE "));
    window->dcag_in_name1->setText(QStringLiteral("TWO"));
    emit window->dcag_in_name1->returnPressed();
    EXPECT_EQ(value(kDCAName, 0), packedName("ONE "));
}

TEST(DcaNameLabel, BindsAFieldToItsGroupsShortNameAndIgnoresNull)
{
    // A null field comes first; the real field is bound after it.
    bindDcaNameLabel(nullptr, 1);
    CNameEditor field;
    const struct {
        int group;
        const char* address;
    } cases[] = {{1, "00kDCAName/kNameShort"}, {8, "07kDCAName/kNameShort"}};
    for (const auto& c : cases) {
        // The same field is bound again for group 8 and still holds exactly one observer, so a
        // rebind replaces the earlier observer.
        bindDcaNameLabel(&field, c.group);
        const QList<TNameObserver*> observers = field.findChildren<TNameObserver*>();
        ASSERT_EQ(observers.size(), 1) << c.group;
        EXPECT_EQ(observers.first()->namedAddress(), QString::fromLatin1(c.address));
        EXPECT_TRUE(observers.first()->isShortNameObserver());
        EXPECT_EQ(field.maxLength(), 4);
    }
}

// The pictures drawn for a screen at twice the pixels per point leave the
// window as it is at one; the bound window at ratio 2 is kept as a picture.
TEST(DcaFormRatio, TheWindowKeepsItsLogicalGeometryAtRatioTwo)
{
    // The check gets each built window with its ratio. At every ratio the header image carries
    // that ratio, while the widget keeps its logical size of 928 by 33.
    PluginTest::expectSameGeometryAtRatioTwo(
        [] { return std::make_unique<DCAIEditorExtensions>(nullptr, nullptr, "DCAMuteGroupAssign"); },
        [](QWidget& window, int ratio) {
            auto* header = window.findChild<StateDisplayWidget*>(QStringLiteral("dcag_in_label"));
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->combinedImage().devicePixelRatio(), ratio);
            EXPECT_EQ(header->size(), QSize(928, 33));
            // Only the ratio-2 pass binds the window and saves a picture.
            if (ratio != 2)
                return;
            ASSERT_NE(programSession().api(), nullptr);
            clearDcaMemory();
            // Data for the picture: LEAD as group 1's name, input 0 in DCA 1, input 3 in DCA 1 and
            // 8 (0x81), and stereo channel 2 in DCA 8.
            write(kDCAName, 0, packedName("LEAD"));
            write(kInputDCA, 0, 0x01);
            write(kInputDCA, 3, 0x81);
            write(kStereoDCA, 2, 0x80);
            auto& dca = static_cast<DCAIEditorExtensions&>(window);
            ASSERT_EQ(dca.EX_postInitialize(&programApi()), kOk);
            // The test waits for the name to show, so the picture has bound data.
            EXPECT_TRUE(TestWait::waitUntil([&] { return dca.dcag_in_name1->text() == QLatin1String("LEAD"); }));
            // The image has size times ratio pixels; with its ratio set, the window renders at
            // logical size into it, and the transparent fill keeps unpainted areas clear.
            QImage picture(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            window.render(&picture);
            const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
            ASSERT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(picture.save(folder + QStringLiteral("/dcagroup_ratio2.png")));
        });
}

} // namespace
