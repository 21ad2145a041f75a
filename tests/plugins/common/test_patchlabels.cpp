// Channel names and patch labels: output and input labels, the name editor
// bound to a channel's short name (against the real memory API and the test
// console), label colours, header labels, multi-address grids and the slot
// 3/4 header titles.

#include "plugins/common/patchlabels.h"
#include "tests/parambind/boundvalues/boundtestapi.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/tnameobserver.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace {

using namespace PatchTest;
using namespace NSPatchCommon;

TEST(PatchLabels, OutputLabelsFollowTheLabelTable)
{
    const struct {
        int index;
        const char* label;
    } outputs[] = {
        {1, "MIX 1"},      {9, "MIX 9"},      {10, "MIX10"},     {24, "MIX24"},    {25, "MTRX 1"},
        {32, "MTRX 8"},    {33, "ST AL"},     {36, "ST BR"},     {37, "MONITOR L"}, {38, "MONITOR R"},
        {39, "MONITOR C"}, {40, "TALKBACK"},  {41, "OSC"},       {42, "CUE L"},    {43, "CUE R"},
        // Past the table and before the first output: no label.
        {44, ""},          {127, ""},         {0, ""},           {-1, ""},
    };
    for (const auto& o : outputs) {
        EXPECT_EQ(setChannelLabel(nullptr, false, static_cast<signed char>(o.index), false),
                  QLatin1String(o.label))
            << o.index;
        EXPECT_EQ(setChannelLabel(nullptr, false, static_cast<signed char>(o.index), true), QLatin1String(o.label));
    }
    // Input labels need the memory API's channel names.
    EXPECT_EQ(setChannelLabel(nullptr, true, 2, false), QString());
}

TEST(PatchLabels, RowHeaderColoursReachTheLabelsAsked)
{
    QWidget header;
    header.resize(200, 60);
    auto* first = new CLabelDisplay(&header);
    auto* inner = new QWidget(&header);
    auto* nested = new CLabelDisplay(inner);
    auto* plain = new QLabel(QStringLiteral("plain"), &header);
    for (CLabelDisplay* label : {first, nested})
        label->resize(40, 12);
    const QColor text(0, 255, 0);
    const QColor background(20, 10, 40);
    const QPalette plainBefore = plain->palette();

    // Not all: only the widget itself, when it is a label.
    setRowHeaderColour(&header, text, background, false);
    EXPECT_NE(first->palette().color(QPalette::Window), background);
    setRowHeaderColour(nested, text, background, false);
    EXPECT_EQ(nested->palette().color(QPalette::Window), background);
    EXPECT_NE(first->palette().color(QPalette::Window), background);

    setRowHeaderColour(&header, kOutputNameColour, background, true);
    for (CLabelDisplay* label : {first, nested}) {
        EXPECT_EQ(label->palette().color(QPalette::Window), background);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), kOutputNameColour);
        // Redrawn in the new colours.
        EXPECT_EQ(label->background().toImage().pixelColor(0, 0), background);
    }
    EXPECT_EQ(plain->palette(), plainBefore);
    setRowHeaderColour(nullptr, text, background, true);
}

TEST(PatchLabels, SlotHeaderTitleStatesFollowTheCascadeOrTheLinkedPort)
{
    BoundTestAPI api;
    StateDisplayWidget title;
    title.setnSubImages(3);
    // machine id, cascade type, port (kNXBOutPort for an input title,
    // kNXBInPort for an output title), output state, input state.
    const struct {
        int machine;
        int type;
        int port;
        int output;
        int input;
    } cases[] = {
        {0, 0, 1, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 5, 1, 1}, {0, 0, 6, 0, 0}, {0, 0, 0, 2, 2}, {0, 0, 3, 2, 2},
        {1, 2, 0, 0, 0}, {1, 3, 0, 1, 1}, {1, 4, 0, 2, 1}, {1, 5, 0, 2, 1}, {1, 6, 0, 2, 2}, {2, 4, 0, 2, 2},
        {2, 5, 0, 2, 2}, {2, 6, 0, 1, 1}, {2, 3, 0, 2, 2}, {2, 2, 0, 2, 2}, {1, 0, 5, 2, 2},
    };
    for (const auto& c : cases) {
        api.store(kSetupDIOCascade, 8, 0, c.machine);
        api.store(kSetupDIOCascade, 7, 0, c.type);
        api.store(kNXBSetup, 8, 0, c.port); // read for an input title
        api.store(kNXBSetup, 1, 0, c.port); // read for an output title
        title.setValue(-1);
        slot34HedderTitleChange(&api, &title, false);
        EXPECT_EQ(title.value(), c.output) << c.machine << " " << c.type << " " << c.port;
        title.setValue(-1);
        slot34HedderTitleChange(&api, &title, true);
        EXPECT_EQ(title.value(), c.input) << c.machine << " " << c.type << " " << c.port;
    }
    // The two titles read their own port.
    api.store(kSetupDIOCascade, 8, 0, 0);
    api.store(kNXBSetup, 8, 0, 5);
    api.store(kNXBSetup, 1, 0, 3);
    slot34HedderTitleChange(&api, &title, true);
    EXPECT_EQ(title.value(), 1);
    slot34HedderTitleChange(&api, &title, false);
    EXPECT_EQ(title.value(), 2);
    slot34HedderTitleChange(nullptr, &title, true);
    EXPECT_EQ(title.value(), 2);
    slot34HedderTitleChange(&api, nullptr, true);
}

class PatchLabelsLive : public SessionTest {
protected:
    QList<TNameObserver*> observers(CNameEditor* editor)
    {
        return editor->findChildren<TNameObserver*>(QString(), Qt::FindDirectChildrenOnly);
    }
    void type(CNameEditor* editor, const QString& text)
    {
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QWidget window;
};

TEST_F(PatchLabelsLive, InputLabelsFollowThePairMode)
{
    EXPECT_EQ(setChannelLabel(&api(), true, 2, false), QStringLiteral("CH 2"));
    EXPECT_EQ(setChannelLabel(&api(), true, 64, false), QStringLiteral("FXRTN4R"));
    write(kSetupPairMode, 0, 0, 1);
    EXPECT_EQ(setChannelLabel(&api(), true, 2, true), QStringLiteral("CH25"));

    QWidget header;
    auto* label = new CLabelDisplay(&header);
    auto* nested = new CLabelDisplay(new QWidget(&header));
    updateChLabels(&api(), header, 3, true);
    EXPECT_EQ(label->text(), QStringLiteral("CH26"));
    EXPECT_EQ(nested->text(), QStringLiteral("CH26"));
    write(kSetupPairMode, 0, 0, 0);
    updateChLabels(&api(), header, 3, false);
    EXPECT_EQ(label->text(), QStringLiteral("CH 4"));
}

TEST_F(PatchLabelsLive, TheNameEditorEditsTheChannelsShortName)
{
    auto* editor = new CNameEditor(&window);
    window.show();
    name_edit_helper(editor, 10, &api());
    EXPECT_EQ(editor->maxLength(), 4);
    EXPECT_EQ(editor->palette().color(QPalette::Text), kInputNameColour);
    ASSERT_EQ(observers(editor).size(), 1);
    const TNameObserver* observer = observers(editor).first();
    // "0akNameInputChannel/kNameShort": channel 10 of the input names.
    EXPECT_EQ(observer->ownAddress().element, kNameInputChannel);
    EXPECT_EQ(observer->ownAddress().parameter, 0);
    EXPECT_EQ(observer->ownAddress().channel, 10);

    // The console's name shows; a typed name reaches the console.
    ASSERT_TRUE(changeOnConsole(kNameInputChannel, 0, 10, packed("Vox1")));
    EXPECT_TRUE(TestWait::waitUntil([&] { return editor->text() == QLatin1String("Vox1"); }));
    type(editor, QStringLiteral("Kick"));
    EXPECT_EQ(memory(kNameInputChannel, 0, 10), packed("Kick"));
    EXPECT_TRUE(consoleHolds(kNameInputChannel, 0, 10, packed("Kick")));

    // Bound again to another channel: the old name is left alone.
    name_edit_helper(editor, 11, &api());
    ASSERT_EQ(observers(editor).size(), 1);
    type(editor, QStringLiteral("Snr"));
    EXPECT_EQ(memory(kNameInputChannel, 0, 11), packed("Snr "));
    EXPECT_EQ(memory(kNameInputChannel, 0, 10), packed("Kick"));
}

TEST_F(PatchLabelsLive, OutputNamesAndTheNamelessOutputs)
{
    auto* matrix = new CNameEditor(&window);
    name_edit_helper(matrix, 88, &api());
    ASSERT_EQ(observers(matrix).size(), 1);
    // "00kNameMatrixModule/kNameShort": MATRIX 1.
    EXPECT_EQ(observers(matrix).first()->ownAddress().element, kNameMatrixModule);
    EXPECT_EQ(observers(matrix).first()->ownAddress().channel, 0);
    EXPECT_EQ(matrix->palette().color(QPalette::Text), kOutputNameColour);

    // The oscillator has no name: the editor only becomes read-only.
    auto* osc = new CNameEditor(&window);
    const int length = osc->maxLength();
    const QPalette colours = osc->palette();
    name_edit_helper(osc, 103, &api());
    EXPECT_TRUE(osc->isReadOnly());
    EXPECT_TRUE(observers(osc).isEmpty());
    EXPECT_EQ(osc->maxLength(), length);
    EXPECT_EQ(osc->palette(), colours);
    // An editor bound before stops writing its old channel's name there.
    name_edit_helper(matrix, 103, &api());
    EXPECT_TRUE(observers(matrix).isEmpty());

    // Channels past the outputs leave the editor as it is.
    auto* other = new CNameEditor(&window);
    for (int channel : {107, -1}) {
        name_edit_helper(other, channel, &api());
        EXPECT_FALSE(other->isReadOnly());
        EXPECT_TRUE(observers(other).isEmpty());
        EXPECT_EQ(other->maxLength(), length);
    }
    name_edit_helper(nullptr, 10, &api());
}

TEST_F(PatchLabelsLive, AMultiAddressGridTakesItsAddressesChannelByChannel)
{
    constexpr short kInputEQ = 48;
    constexpr short kEQ1F = 9;
    IMemAPI::TSymbolQuery queries[] = {{"kInputEQ/kEQ1F", -1, -1}, {"kInputEQ/kEQ1G", -1, -1}, {nullptr, -1, -1}};
    ASSERT_EQ(api().MAPI_translateSymbolicNames(queries), kOk);
    TSymbolInfo infos[] = {{8, 2, 5, 0}};

    auto* grid = new CGrid(&window);
    // Without a memory API the grid takes nothing.
    EXPECT_EQ(connectMultiAddressGrid(grid, queries, infos, 1), 0);
    grid->setMemAPI(&api());
    EXPECT_EQ(connectMultiAddressGrid(nullptr, queries, infos, 1), 0);
    EXPECT_EQ(connectMultiAddressGrid(grid, nullptr, infos, 1), 0);
    EXPECT_EQ(connectMultiAddressGrid(grid, queries, nullptr, 1), 0);

    // Channel c's band-1 frequency holds 40 + c, its gain 10 c (the console
    // keeps gains in steps).
    const auto held = [](int channel, int k) { return k == 0 ? 40 + channel : 10 * channel; };
    for (short channel = 0; channel < 8; ++channel)
        for (short k = 0; k < 2; ++k)
            write(kInputEQ, short(kEQ1F + k), channel, held(channel, k));
    EXPECT_EQ(connectMultiAddressGrid(grid, queries, infos, 1), 16);
    for (int cell = 0; cell < 16; ++cell)
        EXPECT_EQ(grid->getValue(cell, true), held(cell / 2, cell % 2) - 5) << cell;
    EXPECT_EQ(grid->getValue(16, true), -1);

    // A row counts up from its own parameter, past the names that follow it
    // in the list; rows past the named ones are not taken.
    auto* other = new CGrid(&window);
    other->setMemAPI(&api());
    IMemAPI::TSymbolQuery gains[] = {{"kInputEQ/kEQ1G", -1, -1}, {nullptr, -1, -1}};
    ASSERT_EQ(api().MAPI_translateSymbolicNames(gains), kOk);
    ASSERT_EQ(gains[0].parameter, kEQ1F + 1);
    TSymbolInfo rows[] = {{2, 3, 0, 0}, {4, 1, 0, 0}};
    // Gain, bypass and Q of band 2 of channels 0 and 1, each value its own.
    const int kept[6] = {-30, 1, 7, 60, 0, 12};
    for (int cell = 0; cell < 6; ++cell)
        write(kInputEQ, short(kEQ1F + 1 + cell % 3), short(cell / 3), kept[cell]);
    EXPECT_EQ(connectMultiAddressGrid(other, gains, rows, 2), 6);
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(other->getValue(cell, true), kept[cell]) << cell;
    EXPECT_EQ(other->getValue(6, true), -1);
}

} // namespace
