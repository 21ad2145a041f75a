// The "DCA" window compiled into the test: eight strips without layers (the
// layer menu offers nothing and no saved mask changes the window), the
// strips' binding to the program's memory API (with the test console), the
// nominal-level lamp and the recall-safe lamp.

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "plugins/dcamaster/masterdcaieditorextensions.h"
#include "tests/plugins/common/plugintestsession.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace {

using namespace PluginTest;

constexpr short kDCAMute = 109;
constexpr short kDCAFader = 111;
constexpr short kSetupCueDCA = 211;
constexpr short kSetupRecallSafeDCA = 257;

class DcaMasterWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<MasterDCAIEditorExtensions>(nullptr); }

    CMasterDCA* strip(int number) const { return window->strips().value(number - 1); }
    void bind() { ASSERT_EQ(window->EX_postInitialize(&api()), kOk); }

    std::unique_ptr<MasterDCAIEditorExtensions> window;
};

TEST_F(DcaMasterWindowTest, EightStripsWithoutLayersMakeTheWindow)
{
    EXPECT_EQ(window->size(), QSize(314, 265));
    EXPECT_EQ(window->maximumSize(), QSize(314, 265));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DCA"));
    ASSERT_EQ(window->strips().size(), 8);
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(strip(s)->size(), QSize(39, 263));
        EXPECT_EQ(strip(s)->hotTitle->text(), QStringLiteral("DCA%1").arg(s));
        EXPECT_EQ(strip(s)->getLayeringData().count(), 0);
    }
    EXPECT_EQ(strip(1)->memapi(), nullptr);

    // Nothing to collapse: no menu entry, no layer name.
    std::unique_ptr<QMenu> menu(NS_Utilities::CLayerHandler::buildMenu(*window));
    EXPECT_TRUE(menu->actions().isEmpty());
    unsigned int i = 0;
    EXPECT_TRUE(window->getLayerName(i).isNull());
    QVariant state;
    EXPECT_EQ(window->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0xFFFFFFFFu);

    // A saved mask (from another session, or changed) leaves the strips as
    // they are.
    const QVariant none(0u);
    EXPECT_EQ(window->ppd_load(&none), kOk);
    EXPECT_EQ(window->size(), QSize(314, 265));
    window->modifyLayer(0, true);
    EXPECT_EQ(window->size(), QSize(314, 265));
    EXPECT_TRUE(strip(3)->fadFader->isVisibleTo(strip(3)));
}

TEST_F(DcaMasterWindowTest, StripEightAddressesDcaSevenAndItsLampFollowsItsRecallSafe)
{
    write(kSetupRecallSafeDCA, 0, 7, 0);
    write(kDCAFader, 0, 7, 0);
    bind();
    // A DCA at the bottom of its fader shows the level's text, not a bare
    // number.
    QString bottom;
    api().MAPI_getDisplayStringForValue(7, 3, &bottom, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(bottom, QStringLiteral("-") + QChar(0x221E) + QStringLiteral("dB"));
    EXPECT_EQ(strip(8)->lblFader->text(), bottom);
    CMasterDCA* eighth = strip(8);
    EXPECT_EQ(eighth->onofMute->element, kDCAMute);
    EXPECT_EQ(eighth->onofMute->channel, 7);
    EXPECT_EQ(eighth->cOnOffButton14->element, kSetupCueDCA);
    EXPECT_EQ(eighth->cOnOffButton14->channel, 7);
    EXPECT_EQ(eighth->fadFader->element, kDCAFader);
    EXPECT_EQ(eighth->fadFader->channel, 7);
    EXPECT_EQ(strip(1)->fadFader->channel, 0);

    EXPECT_EQ(eighth->RecallSafePixmap->value(), 0);
    write(kSetupRecallSafeDCA, 0, 7, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return eighth->RecallSafePixmap->value() == 1; }));
    EXPECT_EQ(eighth->RecallSafePixmap->pixmapId(eighth->RecallSafePixmap->value()), 1);
    EXPECT_EQ(strip(7)->RecallSafePixmap->value(), 0);
    write(kSetupRecallSafeDCA, 0, 7, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return eighth->RecallSafePixmap->value() == 0; }));
}

TEST_F(DcaMasterWindowTest, TheNominalLampIsLitExactlyAtTheNominalLevel)
{
    bind();
    StateDisplayWidget* lamp = strip(2)->NominalDisplay;
    const struct {
        int level;
        int row;
    } cases[] = {{823, 1}, {822, 0}, {824, 0}, {0, 0}, {1023, 0}, {823, 1}};
    for (const auto& c : cases) {
        write(kDCAFader, 0, 1, c.level);
        EXPECT_TRUE(TestWait::waitUntil([&] { return lamp->value() == c.level; })) << c.level;
        EXPECT_EQ(lamp->pixmapId(lamp->value()), c.row) << c.level;
    }
}

} // namespace
