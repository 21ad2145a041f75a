// The clear flow of the mute-group assign window with the question box
// replaced, so that each answer can be given without a modal box: the window
// is compiled into this test and bound to the real memory API.

#include "tests/plugins/muteassign/mutetestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"
#include "plugins/muteassign/muteieditorextensions.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/ratiotestsupport.h"

#include <QMessageBox>

#include <memory>

namespace {

using namespace MuteTest;

struct Asked {
    QWidget* parent = nullptr;
    QString caption;
    QString text;
    int count = 0;
};

class MuteFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MuteIEditorExtensions>(nullptr, nullptr, "MuteGroupAssign");
        window->setQuestionFunction([this](QWidget* parent, const QString& caption, const QString& text) {
            asked.parent = parent;
            asked.caption = caption;
            asked.text = text;
            ++asked.count;
            return answer;
        });
    }
    void bind()
    {
        ASSERT_NE(session().api(), nullptr);
        clearMuteMemory();
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
    }

    // Declared before the window, which it outlives.
    FakeMemAPI otherApi;
    std::unique_ptr<MuteIEditorExtensions> window;
    Asked asked;
    int answer = QMessageBox::No;
};

TEST_F(MuteFormTest, InputClearAsksWithTheMastersNumberAndOnlyYesActs)
{
    bind();
    write(kInputMute, 0, 0x10);
    write(kInputMute, 63, 0x1F);
    write(kInputMute, 30, 0x01);
    write(kMixGroup, 4, 0x10);

    const struct {
        int answer;
        int channel0, channel63, channel30;
    } cases[] = {
        {QMessageBox::No, 0x10, 0x1F, 0x01},
        {QMessageBox::Cancel, 0x10, 0x1F, 0x01},
        {QMessageBox::Yes, 0x00, 0x0F, 0x01},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        window->mutg_in_clear5->click();
        EXPECT_EQ(asked.parent, window.get());
        EXPECT_EQ(asked.caption, QStringLiteral("CONFIRMATION"));
        EXPECT_EQ(asked.text, QStringLiteral("Clear MUTE MASTER 5 Assigns?"));
        EXPECT_EQ(value(kInputMute, 0), c.channel0) << c.answer;
        EXPECT_EQ(value(kInputMute, 63), c.channel63) << c.answer;
        EXPECT_EQ(value(kInputMute, 30), c.channel30) << c.answer;
        EXPECT_EQ(value(kMixGroup, 4), 0x10) << "the output side is not the input clear's";
    }
    EXPECT_EQ(asked.count, 3);
    EXPECT_TRUE(consoleHolds(kInputMute, 63, 0x0F));

    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(kInputMute, 0), 0x10);
    EXPECT_EQ(value(kInputMute, 63), 0x1F);
    EXPECT_EQ(value(kInputMute, 30), 0x01);
}

TEST_F(MuteFormTest, EachClearButtonAsksForItsOwnMaster)
{
    const struct {
        COnOffButton* button;
        const char* text;
    } cases[] = {
        {window->mutg_in_clear1, "Clear MUTE MASTER 1 Assigns?"},
        {window->mutg_in_clear8, "Clear MUTE MASTER 8 Assigns?"},
        {window->mutg_out_clear1, "Clear MUTE MASTER 1 Assigns?"},
        {window->mutg_out_clear3, "Clear MUTE MASTER 3 Assigns?"},
    };
    for (const auto& c : cases) {
        c.button->click();
        EXPECT_EQ(asked.text, QString::fromLatin1(c.text));
    }
    // Indexes outside the eight masters ask nothing.
    const int count = asked.count;
    window->clear_Mute_InputGrid(8);
    window->clear_Mute_OutputGrid(-1);
    EXPECT_EQ(asked.count, count);
}

// The clear buttons stay toggle buttons: each click flips the button
// between its off and on look, and every click asks, whatever the look.
TEST_F(MuteFormTest, AClearButtonFlipsItsLookAndAsksOnEveryClick)
{
    bind();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (COnOffButton* button : {window->mutg_in_clear2, window->mutg_out_clear7}) {
        const int before = asked.count;
        ASSERT_FALSE(button->isChecked());
        for (int click = 1; click <= 3; ++click) {
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(asked.count, before + click) << click;
            EXPECT_EQ(button->isChecked(), click % 2 == 1) << click;
            ASSERT_TRUE(trackingLookEnded(*button));
            EXPECT_EQ(showsItsOnLook(*button), click % 2 == 1) << click;
        }
    }
}

TEST_F(MuteFormTest, BeforeBindingNeitherAClearNorAClickChangesTheMemory)
{
    ASSERT_NE(session().api(), nullptr);
    clearMuteMemory();
    write(kMixGroup, 2, 0x02);
    answer = QMessageBox::Yes;
    window->clear_Mute_OutputGrid(1);
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(value(kMixGroup, 2), 0x02);

    window->show();
    clickCell(*window->mutg_out_cGrid, 2, 0);
    EXPECT_EQ(value(kMixGroup, 2), 0x02);
}

TEST_F(MuteFormTest, RebindingToAnotherMemoryApiReplacesTheNotifiers)
{
    bind();
    auto notifiers = [this] { return window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size(); };
    EXPECT_EQ(notifiers(), 100);
    EXPECT_EQ(window->notifierCount(), 100);
    ASSERT_EQ(window->EX_postInitialize(&otherApi), kOk);
    EXPECT_EQ(window->memapi(), &otherApi);
    // The window once, then each new notifier.
    EXPECT_EQ(otherApi.assignServerCalls, 101);
    EXPECT_EQ(notifiers(), 100);
    EXPECT_EQ(window->notifierCount(), 100);
}

// The pictures drawn for a screen at twice the pixels per point leave the
// window exactly as it is at one: every widget keeps its logical size and
// place.
TEST(MuteFormRatio, TheWindowKeepsItsLogicalGeometryAtRatioTwo)
{
    PluginTest::expectSameGeometryAtRatioTwo(
        [] { return std::make_unique<MuteIEditorExtensions>(nullptr, nullptr, "MuteGroupAssign"); },
        [](QWidget& window, int ratio) {
            auto* header = window.findChild<StateDisplayWidget*>(QStringLiteral("mutg_in_label"));
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->combinedImage().devicePixelRatio(), ratio);
            EXPECT_EQ(header->size(), QSize(928, 33));
        });
}

} // namespace
