// The layer data of a strip and the layer menu, against a window stand-in
// that records what the menu asks and changes.

#include "platform/deskutil/clayerdata.h"
#include "platform/deskutil/clayerhandler.h"
#include "platform/deskutil/layerbase.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using NS_Utilities::CLayerData;
using NS_Utilities::CLayerHandler;

// A window of one strip with the given layers (a layer's name, or null, and
// whether it collapses), answering getLayerName as the layer windows do.
class FakeLayerWindow : public layerBase {
public:
    struct Layer {
        const char* name;
        bool collapsible;
        const char* section;
    };
    // Each layer gets a section widget owned by m_sections; m_data is declared after m_sections,
    // so it is destroyed first and never outlives the widgets it points to.
    explicit FakeLayerWindow(std::vector<Layer> layers) : m_layers(std::move(layers))
    {
        for (const Layer& l : m_layers) {
            m_sections.push_back(std::make_unique<QWidget>());
            m_sections.back()->setObjectName(QString::fromLatin1(l.section));
            m_data.appendUILayer(m_sections.back().get(), l.collapsible, l.name);
        }
    }

    // i is moved forward to the next collapsible layer at or after it, and that layer's name is
    // returned. With mask 0x0B and i = 2, i becomes 3. With no such layer, i reaches 32 and a null
    // string comes back.
    QString getLayerName(unsigned int& i) const override
    {
        const unsigned int m = m_data.collapsibleMask();
        while (i < 32 && !((m >> i) & 1u))
            ++i;
        return i < unsigned(m_data.names().size()) ? m_data.names().at(int(i)) : QString();
    }
    // A clear bit in visibility means layer n is hidden.
    bool isLayerHidden(int n) const override { return !((visibility >> n) & 1u); }
    // The range check keeps the shift inside the 32 bits of the mask.
    bool isLayerCollapsible(int i) const override { return i >= 0 && i < 32 && ((m_data.collapsibleMask() >> i) & 1u); }
    // Each call is recorded in order; collapsing clears bit n and expanding sets it.
    void modifyLayer(int n, bool collapse) override
    {
        modified.push_back({n, collapse});
        visibility = collapse ? visibility & ~(1u << n) : visibility | (1u << n);
    }
    // The strip count, which the menu never needs.
    int getNumLayers() const override
    {
        // Counted so the test can show the menu never asks for it.
        ++numLayersCalls;
        return 4;
    }
    void setVisibility(unsigned int mask) override { visibility = mask; }
    unsigned int getVisibility() const override { return visibility; }
    CLayerHandler* layerHandler() const override { return nullptr; }
    QString layerSectionName(unsigned int i) const override
    {
        return i < m_sections.size() ? m_sections[i]->objectName() : QString();
    }

    const CLayerData& data() const { return m_data; }

    unsigned int visibility = 0xFFFFFFFFu;
    std::vector<std::pair<int, bool>> modified;
    mutable int numLayersCalls = 0;

private:
    std::vector<Layer> m_layers;
    std::vector<std::unique_ptr<QWidget>> m_sections;
    CLayerData m_data;
};

// The three appends are collapsible, not, collapsible, so the mask is 0x5. section(3) is past the
// end and gives null.
TEST(LayerData, EachAppendFillsItsEntryAndItsBit)
{
    CLayerData data;
    QWidget a, b;
    data.appendUILayer(&a, true, nullptr);
    data.appendUILayer(&b, false, "B");
    data.appendUILayer(nullptr, true, "C");
    EXPECT_EQ(data.count(), 3);
    EXPECT_EQ(data.section(0), &a);
    EXPECT_EQ(data.section(2), nullptr);
    EXPECT_EQ(data.section(3), nullptr);
    EXPECT_TRUE(data.names().at(0).isNull());
    EXPECT_EQ(data.names().at(1), QStringLiteral("B"));
    EXPECT_EQ(data.collapsibleMask(), 0x5u);

    // Layers past the 32 bits of the mask are listed but never collapse.
    CLayerData many;
    for (int i = 0; i < 34; ++i)
        many.appendUILayer(nullptr, true, nullptr);
    EXPECT_EQ(many.count(), 34);
    // The 34 appends saturate the mask at all 32 bits, while count still shows 34.
    EXPECT_EQ(many.collapsibleMask(), 0xFFFFFFFFu);
}

TEST(LayerMenu, ListsTheCollapsibleLayersByNameOrSectionAndChangesThemByCollapsibleIndex)
{
    FakeLayerWindow window({{nullptr, true, "Source"},
                            {"EQ", true, "Equalizer"},
                            {nullptr, false, "Channel_No"},
                            {"MIX 1-4", true, "CompositeAux"},
                            {nullptr, false, "Fader"}});
    // Layers 0, 1 and 3 collapse: 1 + 2 + 8 = 0x0B.
    EXPECT_EQ(window.data().collapsibleMask(), 0x0Bu);
    // Bit 2 is cleared. The expected rows show the menu reads it as the third collapsible layer,
    // "MIX 1-4", not as layer 2.
    window.visibility = ~0x4u;

    std::unique_ptr<QMenu> menu(CLayerHandler::buildMenu(window));
    const QList<QAction*> actions = menu->actions();
    // One action per collapsible layer. Layer 0 has no name, so it shows its section name.
    ASSERT_EQ(actions.size(), 3);
    const struct {
        const char* text;
        bool checked;
    } rows[] = {{"Source", true}, {"EQ", true}, {"MIX 1-4", false}};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(actions.at(n)->text(), QLatin1String(rows[n].text)) << n;
        EXPECT_EQ(actions.at(n)->isChecked(), rows[n].checked) << n;
    }

    // "MIX 1-4" is layer 3 but collapsible index 2.
    CLayerHandler::applyChoice(window, actions.at(2));
    // The checked "Source" action collapses layer 0. The unchecked action 2 above expanded it, and
    // a null action changes nothing.
    CLayerHandler::applyChoice(window, actions.at(0));
    CLayerHandler::applyChoice(window, nullptr);
    const std::vector<std::pair<int, bool>> expected {{2, false}, {0, true}};
    EXPECT_EQ(window.modified, expected);
    EXPECT_EQ(window.numLayersCalls, 0);
}

TEST(LayerMenu, AWindowWithoutCollapsibleLayersOffersNothing)
{
    // With a mask of 0 there is nothing to list.
    FakeLayerWindow window({{nullptr, false, "Channel_No"}, {nullptr, false, "Fader"}});
    EXPECT_TRUE(CLayerHandler::menuEntries(window).empty());
    // The test requires only that a handler with no window returns here.
    CLayerHandler handler;
    handler.executeLayerMenu(nullptr, QPoint());
}

} // namespace
