// The patch list bound to the host's memory API with the test console: the
// input pop-ups without the graphic-EQ outputs, the labels that follow the
// pair mode, the output pop-ups' reverse look-up over the output patch, and
// the names of the fixed buses.

#include "tests/plugins/patchtable/patchlisttestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace PatchListTest;

class PatchListWindow : public PatchListHostTest {};

TEST_F(PatchListWindow, InputLabelsFollowThePairMode)
{
    const struct {
        int mode;
        const char* second;
    } modes[] = {{1, "CH25"}, {0, "CH 2"}};
    for (const auto& m : modes) {
        write(kSetupPairMode, 0, 0, m.mode);
        auto* label = inputCell(*window, 1)->findChild<CLabelDisplay*>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(TestWait::waitUntil([&] { return label->text() == QLatin1String(m.second); }))
            << m.mode << ": " << label->text().toStdString();
        EXPECT_EQ(inputCell(*window, 0)->findChild<CLabelDisplay*>()->text(), QStringLiteral("CH 1"));
        EXPECT_EQ(inputCell(*window, 63)->findChild<CLabelDisplay*>()->text(), QStringLiteral("FXRTN4R"));
    }
}

TEST_F(PatchListWindow, InputPopupsOfferNoGraphicEQOutputYetShowOnePatchedOnTheConsole)
{
    QStringList sources;
    ASSERT_EQ(host.api->MAPI_stringList(15, &sources), kOk);
    ASSERT_EQ(sources.size(), 167);
    CPopup* popup = inputPopup(3);
    ASSERT_NE(popup, nullptr);
    // Twenty fewer entries, none of them a graphic EQ's output, the others
    // keeping their values.
    EXPECT_EQ(popup->labelList().size(), 147);
    for (int k = 137; k <= 148; ++k)
        EXPECT_FALSE(popup->labelList().contains(sources[k])) << k;
    for (int k = 159; k <= 166; ++k)
        EXPECT_FALSE(popup->labelList().contains(sources[k])) << k;
    EXPECT_EQ(popup->labelList().at(136), sources[136]);
    EXPECT_EQ(popup->labelList().at(137), sources[149]);

    ASSERT_TRUE(changeOnConsole(kPatchInInput, 0, 3, 140));
    EXPECT_TRUE(TestWait::waitUntil([&] { return popup->text() == sources[140]; })) << popup->text().toStdString();
}

TEST_F(PatchListWindow, OutputRowsFindThePortsTheirBusFeeds)
{
    // Ports by entry of an output pop-up: OMNI 1-24, then slot s port p.
    const auto clearOmni = [&](int from, int to) {
        for (short c = short(from); c <= to; ++c)
            write(kPatchOutOMNIOutSrc, 0, c, 0);
    };
    clearOmni(0, 23);
    for (short s = 0; s < 4; ++s)
        for (short p = 0; p < 16; ++p)
            write(kPatchOutSlotOutSrc, p, s, 0);
    // TALKBACK finds 192, OSC 191, though their rows come the other way.
    const struct {
        int row;
        short omni;
        int value;
    } fixed[] = {{103, 4, 192}, {104, 6, 191}, {100, 8, 188}, {64, 9, 1}, {99, 10, 36}};
    for (const auto& f : fixed) {
        ASSERT_TRUE(changeOnConsole(kPatchOutOMNIOutSrc, 0, f.omni, f.value));
        CPopup* popup = outputPopup(f.row);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(TestWait::waitUntil([&] { return popup->currentSelection() == f.omni + 1; }))
            << f.row << " shows " << popup->currentSelection();
    }
    EXPECT_EQ(outputPopup(105)->currentSelection(), 0);
}

TEST_F(PatchListWindow, MixesAloneOfferTheEffectInputs)
{
    QStringList ports;
    ASSERT_EQ(host.api->MAPI_stringList(25, &ports), kOk);
    ASSERT_EQ(ports.size(), 111);
    EXPECT_EQ(outputPopup(64)->labelList(), ports) << "MIX 1";
    EXPECT_EQ(outputPopup(87)->labelList(), ports) << "MIX24";
    for (int row : {88, 96, 100, 106}) {
        const QStringList& list = outputPopup(row)->labelList();
        ASSERT_EQ(list.size(), 95) << row;
        // From the last slot port straight to the two-track outputs.
        EXPECT_EQ(list.at(88), ports.at(88)) << row;
        EXPECT_EQ(list.at(89), ports.at(105)) << row;
    }
}

TEST_F(PatchListWindow, ABusMovesToTheChosenPortAlone)
{
    // MIX 2 (value 2) feeds OMNI 3 (entry 3) and slot 2 port 3 (entry 43),
    // both patched on the console.
    for (short c = 0; c < 24; ++c)
        write(kPatchOutOMNIOutSrc, 0, c, 0);
    ASSERT_TRUE(changeOnConsole(kPatchOutOMNIOutSrc, 0, 2, 2));
    ASSERT_TRUE(changeOnConsole(kPatchOutSlotOutSrc, 2, 1, 2));
    CPopup* popup = outputPopup(65);
    ASSERT_TRUE(TestWait::waitUntil([&] { return popup->currentSelection() == 3; })) << "the first in rule order";

    choose(popup, 10);
    EXPECT_EQ(host.memory(kPatchOutOMNIOutSrc, 0, 9), 2);
    EXPECT_EQ(host.memory(kPatchOutOMNIOutSrc, 0, 2), 0);
    EXPECT_EQ(host.memory(kPatchOutSlotOutSrc, 2, 1), 0);
    EXPECT_EQ(popup->currentSelection(), 10);
    EXPECT_TRUE(consoleHolds(kPatchOutOMNIOutSrc, 0, 9, 2));

    // Entry 0 takes it off every port.
    ASSERT_TRUE(changeOnConsole(kPatchOutSlotOutSrc, 2, 1, 2));
    choose(popup, 0);
    EXPECT_EQ(host.memory(kPatchOutOMNIOutSrc, 0, 9), 0);
    EXPECT_EQ(host.memory(kPatchOutSlotOutSrc, 2, 1), 0);
    EXPECT_EQ(popup->currentSelection(), 0);
    EXPECT_TRUE(consoleHolds(kPatchOutSlotOutSrc, 2, 1, 0));
}

TEST_F(PatchListWindow, NamesOfTheBusesAndChannels)
{
    write(kNameMixModule, 0, 1, packed("Vox1"));
    write(kNameInputChannel, 0, 2, packed("Kick"));
    const struct {
        QFrame* cell;
        const char* text;
    } named[] = {{outputCell(*window, 65), "Vox1"}, {inputCell(*window, 2), "Kick"}};
    for (const auto& n : named) {
        auto* name = n.cell->findChild<CNameEditor*>();
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(TestWait::waitUntil([&] { return name->text() == QLatin1String(n.text); })) << n.text;
        EXPECT_FALSE(name->isReadOnly());
    }
    for (int row = 100; row <= 106; ++row) {
        auto* name = outputCell(*window, row)->findChild<CNameEditor*>();
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isReadOnly()) << row;
        EXPECT_TRUE(name->text().isEmpty()) << row;
    }
}

} // namespace
