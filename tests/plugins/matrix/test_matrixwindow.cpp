// The "MATRIX" window compiled into the test: eight strips of thirteen
// layers, what collapsing a layer does to the stacking, the layer menu, the
// strips' binding to the program's memory API (with the test console) and
// the pictures the strips share through the window.

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/cauxchild.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/meters/cmeter.h"
#include "plugins/matrix/matrixieditorextensions.h"
#include "tests/plugins/common/plugintestsession.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using namespace PluginTest;

constexpr short kMixToMatrixLevel = 71;
constexpr short kMatrixOn = 79;
constexpr short kMatrixFader = 81;
constexpr short kStereoToMatrixLevel = 104;

// The form's stacking, every layer shown.
constexpr int kLabelY = 215 + 43;
constexpr int kFaderSectionY = 647 - 253;

class MatrixWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<MatrixIEditorExtensions>(nullptr); }

    MatrixChannelStrip* strip(int number) const { return window->strips().value(number - 1); }
    void bind() { ASSERT_EQ(window->EX_postInitialize(&api()), kOk); }

    std::unique_ptr<MatrixIEditorExtensions> window;
};

TEST_F(MatrixWindowTest, EightStripsOfThirteenLayersMakeTheWindow)
{
    EXPECT_EQ(window->size(), QSize(314, 649));
    EXPECT_EQ(window->maximumSize(), QSize(314, 649));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MATRIX"));
    ASSERT_EQ(window->strips().size(), 8);
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(strip(s)->objectName(), QStringLiteral("ChannelStrip%1").arg(s));
        EXPECT_EQ(strip(s)->size(), QSize(39, 647));
        EXPECT_EQ(strip(s)->chIndex_Display->text(), QStringLiteral("MTRX%1").arg(s));
    }
    const NS_Utilities::CLayerData& layers = strip(1)->getLayeringData();
    EXPECT_EQ(layers.count(), 13);
    EXPECT_EQ(layers.collapsibleMask(), 0x00000F7Fu);
    EXPECT_EQ(layers.section(6), strip(1)->Stereo);
    EXPECT_EQ(layers.section(7), strip(1)->chIndex_Display);
    EXPECT_EQ(strip(1)->chIndex_Display->pos(), QPoint(0, kLabelY));
    EXPECT_EQ(strip(1)->section("MatrixFader")->pos(), QPoint(0, kFaderSectionY));
    EXPECT_EQ(strip(1)->memapi(), nullptr);

    // The send composites as the form gives them: the sends of MIX 1-24 in
    // six layers, the stereo sends as one ordinary section.
    EXPECT_TRUE(strip(1)->CompositeAux->hasLayering());
    EXPECT_EQ(strip(1)->CompositeAux->sends().size(), 24);
    EXPECT_EQ(strip(1)->CompositeAux->height(), 215);
    EXPECT_FALSE(strip(1)->Stereo->hasLayering());
    EXPECT_EQ(strip(1)->Stereo->sends().size(), 4);
    for (CCompositeAux* sends : {strip(1)->CompositeAux, strip(1)->Stereo}) {
        EXPECT_EQ(sends->addrMode(), CCompositeAux::eMatrix);
        EXPECT_EQ(sends->margin(), 9);
        EXPECT_EQ(sends->headerHeight(), 10);
        EXPECT_FALSE(sends->hasMouseTracking());
    }

    QVariant state;
    EXPECT_EQ(window->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0xFFFFFFFFu);
}

TEST_F(MatrixWindowTest, CollapsingALayerMovesWhatIsBelowItUpByItsHeight)
{
    const struct {
        int n;  // collapsible index
        const char* name;
        int height;
        bool aboveLabel;
    } cases[] = {
        {0, "MIX 1-4", 33, true},  {5, "MIX 21-24", 32, true}, {6, "Stereo", 43, true},
        {7, "EQ", 50, false},      {8, "Comp", 26, false},     {10, "Delay", 30, false},
    };
    for (const auto& c : cases) {
        window->setVisibility(0xFFFFFFFFu);
        window->modifyLayer(c.n, true);
        EXPECT_TRUE(window->isLayerHidden(c.n)) << c.name;
        EXPECT_EQ(window->height(), 649 - c.height) << c.name;
        for (int s : {1, 8}) {
            EXPECT_EQ(strip(s)->chIndex_Display->y(), kLabelY - (c.aboveLabel ? c.height : 0)) << c.name;
            EXPECT_EQ(strip(s)->section("MatrixFader")->y(), kFaderSectionY - c.height) << c.name;
        }
    }

    // "Stereo" collapsed: its composite is hidden, the label sits right
    // under the sends of MIX 1-24.
    window->setVisibility(0xFFFFFFFFu & ~(1u << 6));
    EXPECT_FALSE(strip(3)->Stereo->isVisibleTo(strip(3)));
    EXPECT_EQ(strip(3)->chIndex_Display->y(), 215);
    EXPECT_TRUE(strip(3)->CompositeAux->isVisibleTo(strip(3)));
    window->modifyLayer(6, false);
    EXPECT_TRUE(strip(3)->Stereo->isVisibleTo(strip(3)));
    EXPECT_EQ(strip(3)->chIndex_Display->y(), kLabelY);
}

TEST_F(MatrixWindowTest, MaskZeroLeavesTheLabelAndTheFaderSection)
{
    window->setVisibility(0);
    for (int s = 1; s <= 8; ++s) {
        EXPECT_EQ(strip(s)->chIndex_Display->pos(), QPoint(0, 0));
        EXPECT_EQ(strip(s)->section("MatrixFader")->pos(), QPoint(0, 14));
        EXPECT_TRUE(strip(s)->section("MatrixFader")->isVisibleTo(strip(s)));
        for (const char* hidden : {"Stereo", "EQ", "Comp", "Insert", "Delay"})
            EXPECT_FALSE(strip(s)->section(hidden)->isVisibleTo(strip(s))) << hidden;
        EXPECT_EQ(strip(s)->CompositeAux->height(), 0);
    }
    EXPECT_EQ(window->height(), 14 + 253 + 2);
    window->setVisibility(0xFFFFFFFFu);
    EXPECT_EQ(window->height(), 649);
}

TEST_F(MatrixWindowTest, TheLayerMenuOffersTheElevenCollapsibleLayers)
{
    window->modifyLayer(6, true);
    std::unique_ptr<QMenu> menu(NS_Utilities::CLayerHandler::buildMenu(*window));
    const QList<QAction*> actions = menu->actions();
    const char* const names[] = {"MIX 1-4", "MIX 5-8", "MIX 9-12", "MIX 13-16", "MIX 17-20", "MIX 21-24",
                                 "Stereo",  "EQ",      "Comp",     "Insert",    "Delay"};
    ASSERT_EQ(actions.size(), 11);
    for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(actions.at(n)->text(), QLatin1String(names[n])) << n;
        EXPECT_EQ(actions.at(n)->isChecked(), n != 6) << n;
    }
    NS_Utilities::CLayerHandler::applyChoice(*window, actions.at(9));
    EXPECT_TRUE(window->isLayerHidden(9));
    EXPECT_FALSE(strip(1)->section("Insert")->isVisibleTo(strip(1)));
    NS_Utilities::CLayerHandler::applyChoice(*window, actions.at(6));
    EXPECT_FALSE(window->isLayerHidden(6));
    EXPECT_TRUE(strip(1)->Stereo->isVisibleTo(strip(1)));
}

// The level meter draws the unlit part of its bar dark, as the bar
// picture's own ground.
TEST_F(MatrixWindowTest, TheLevelMetersUnlitPartIsDark)
{
    window->show();
    CMeter* meter = strip(2)->matrixMeter;
    meter->setValue(0);
    QImage face(meter->size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::white);
    meter->render(&face);
    EXPECT_LT(face.pixelColor(face.width() / 2, 1).lightness(), 40);
}

TEST_F(MatrixWindowTest, StripFiveAddressesMatrixFour)
{
    // Until the binding gives the fader its parameter's range it holds the
    // form's placeholder range.
    EXPECT_EQ(strip(5)->fader->minimum(), int(0xDEADBEAFu));
    EXPECT_EQ(strip(5)->fader->maximum(), 0x7EADBEEF);
    EXPECT_EQ(strip(5)->fader->value(), int(0xDEADBEAFu));
    EXPECT_EQ(strip(5)->fader->numDefaultKind(), 2);

    write(kMatrixFader, 0, 4, 700);
    write(kMatrixFader, 0, 6, 0);
    bind();
    // A matrix at the bottom of its fader reads minus infinity.
    EXPECT_EQ(strip(7)->faderDisplay->text(), QStringLiteral("-") + QChar(0x221E) + QStringLiteral("dB"));
    MatrixChannelStrip* fifth = strip(5);
    EXPECT_EQ(fifth->chIndex_Display->text(), QStringLiteral("MTRX5"));
    EXPECT_EQ(fifth->fader->element, kMatrixFader);
    EXPECT_EQ(fifth->fader->channel, 4);
    EXPECT_EQ(fifth->fader->minimum(), api().MAPI_getIndParamMin(kMatrixFader, 0, 4, nullptr));
    EXPECT_EQ(fifth->fader->maximum(), api().MAPI_getIndParamMax(kMatrixFader, 0, 4, nullptr));
    EXPECT_EQ(fifth->fader->value(), 700);
    EXPECT_EQ(fifth->onButton->element, kMatrixOn);
    EXPECT_EQ(fifth->onButton->channel, 4);
    EXPECT_EQ(strip(1)->fader->channel, 0);
    EXPECT_EQ(strip(8)->onButton->channel, 7);

    // The sends into matrix 5: the source is the channel, the matrix the
    // parameter.
    const QList<CAuxChild*> mixes = fifth->CompositeAux->sends();
    for (int k : {0, 23}) {
        EXPECT_EQ(mixes.at(k)->element, kMixToMatrixLevel) << k;
        EXPECT_EQ(mixes.at(k)->channel, k) << k;
        EXPECT_EQ(mixes.at(k)->parameter, strip(1)->CompositeAux->sends().at(k)->parameter + 4) << k;
    }
    EXPECT_EQ(fifth->Stereo->sends().at(3)->element, kStereoToMatrixLevel);
    EXPECT_EQ(fifth->Stereo->sends().at(3)->channel, 3);

    // The label's own double-click slot does nothing and the label opens
    // nothing without a host.
    QSignalSpy clicks(fifth->chIndex_Display, SIGNAL(hotspotDoubleClicked()));
    QTest::mouseDClick(fifth->chIndex_Display, Qt::LeftButton, Qt::NoModifier,
                       fifth->chIndex_Display->rect().center());
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(value(kMatrixFader, 0, 4), 700);
}

TEST_F(MatrixWindowTest, TheEightStripsShareEachPreparedPictureThroughTheWindow)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto* first = strip(1)->eqButton->privateRecord();
    for (int s = 1; s <= 8; ++s) {
        EXPECT_TRUE(strip(s)->eqButton->recordShared()) << s;
        EXPECT_EQ(strip(s)->eqButton->privateRecord(), first) << s;
        EXPECT_NE(strip(s)->onButton->privateRecord(), first) << s;
    }
    EXPECT_EQ(strip(8)->onButton->privateRecord(), strip(1)->onButton->privateRecord());
    // One record per switch name (eq, comp, insert, delay, on, cue, select)
    // and the indicator column, not one per strip.
    EXPECT_EQ(window->recordCount(), 8);
    // Deleting the window deletes them; the leak check of the sanitizer run
    // sees anything left.
    window.reset();
}

} // namespace
