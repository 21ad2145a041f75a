// The text columns of the scene list: the MIDI event edited byte by byte
// from a pop-up, the time stamp, the remote and transport choices, the
// patch-link numbers with their linked titles, and the MIDI delay typed in
// seconds. Each runs in a harness scene row over entry objects of the
// test's making.

#include "tests/plugins/liblist/liblisttestsupport.h"

#include "mixwidgets/popup/cpopup.h"
#include "plugins/liblist/citemelemdate.h"
#include "plugins/liblist/citemelemmidi.h"
#include "plugins/liblist/citemelemstringno.h"
#include "plugins/liblist/citemelemvalue.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace LibListTest;
using LibListHarness::HarnessRow;

namespace {

constexpr int kScene = 0;
// List columns of the harness scene list.
constexpr int kInputLinkColumn = 4;
constexpr int kMidiColumn = 9;
constexpr int kDelayColumn = 11;
constexpr int kRemoteTransportColumn = 13;
// Element columns.
constexpr int kInLink = 4, kOutLink = 6, kHaLink = 8, kDate = 11, kMidi = 12, kDelay = 15, kRemote = 28,
              kTransport = 29;

// A library file that counts the times it was marked modified.
struct FileStatus : CLibFileStatus {
    int updates = 0;
    void updateStatus() override { ++updates; }
};

// A shown scene list with one row over a valid scene entry.
struct SceneRow {
    EntryMemAPI api;
    std::unique_ptr<CListWidge> list {LibListHarness::makeList(nullptr, kScene)};
    FakeEntry* entry = nullptr;
    HarnessRow* row = nullptr;

    explicit SceneRow(int number = 5, int side = CBaseListItem::kConsoleSide)
    {
        entry = &api.entry(kScene, number, side);
        entry->preset("lib_valid", true);
        entry->preset("lib_title", QStringLiteral("Scene"));
        row = new HarnessRow(number, list.get(), &api);
        row->setSide(side);
        row->setKind(kScene);
        row->Init(number);
        list->insertItem(row);
        list->resize(2200, 200);
        list->show();
    }
    bool shown() { return QTest::qWaitForWindowExposed(list.get()); }
    CBaseListItemElem& element(int column) { return *row->column(column); }

    // The global position of the pixel x in from the left edge of a list
    // column's sub-column, in the row's middle.
    QPoint at(int listColumn, int sub, int x) const
    {
        const QRect cell = list->cellRect(row, listColumn, sub);
        return list->mapToGlobal(QPoint(cell.left() + x, cell.center().y()));
    }
    // The global position where the MIDI cell draws its k-th word (from 0),
    // plus dx.
    QPoint midiWord(int k, int dx) const
    {
        const QStringList words = row->getText(kMidi, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QFontMetrics metrics(list->font());
        int x = CListWidgeItem::kTextIndent;
        for (int i = 0; i < k; ++i)
            x += metrics.horizontalAdvance(words.value(i)) + metrics.horizontalAdvance(QLatin1Char(' '));
        return at(kMidiColumn, 0, x + dx);
    }
    // Picks a raw value in the open pop-up.
    void choose(int raw)
    {
        ASSERT_NE(list->popup(), nullptr);
        list->popup()->setRawSelection(raw);
        list->popupDoneUpd(true);
    }
    QByteArray midi() const { return entry->property("lib_midi_msg").toByteArray(); }
    // The choice the open pop-up shows as current.
    QString presetLabel() const
    {
        CPopup* popup = list->popup();
        return popup ? popup->labelList().value(popup->currentSelection()) : QString();
    }
    // The global left edge of a list column's sub-column.
    int cellLeft(int listColumn, int sub) const
    {
        return list->mapToGlobal(list->cellRect(row, listColumn, sub).topLeft()).x();
    }
};

// An event of 20 entries of 16 bits, high byte first, padded with the end.
QByteArray event(std::vector<int> codes)
{
    codes.resize(20, CItemElemMidi::kEnd);
    QByteArray bytes;
    for (int c : codes)
        bytes.append(char(c >> 8)).append(char(c & 0xFF));
    return bytes;
}

int entryOf(const QByteArray& bytes, int position)
{
    return (quint8(bytes[2 * (position - 1)]) << 8) | quint8(bytes[2 * (position - 1) + 1]);
}

} // namespace

TEST(SceneColumns, TheMidiEventAsText)
{
    std::vector<int> full;
    for (int i = 0; i < 20; ++i)
        full.push_back(0x10 + i);
    const struct {
        const char* what;
        QVariant stored;
        const char* shown;
    } cases[] = {
        {"three bytes and the end", event({0xB0, 0x07, 0x7F}), "B0 07 7F "},
        {"the end first", event({}), ""},
        {"switch, encoder and no-operation", event({0x100, 0x101, 0x102, 0x0A}), "SW ENC/FAD NOP 0A "},
        {"a code above the end", event({0x1234}), "1234 "},
        {"no end entry", event(full),
         "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 "},
        {"a short array", QByteArray::fromHex("00B0007F"), "B0 7F "},
        {"an odd byte over", QByteArray::fromHex("00B000"), "B0 "},
        {"no valid event", QByteArray(), ""},
    };
    for (const auto& c : cases) {
        SceneRow s;
        s.entry->preset("lib_midi_msg", c.stored);
        QString text = QStringLiteral("untouched");
        // False also when it made a text.
        EXPECT_FALSE(s.element(kMidi).getMemVal(text)) << c.what;
        EXPECT_EQ(text, QLatin1String(c.shown)) << c.what;
        EXPECT_EQ(s.row->getText(kMidi, 0), QLatin1String(c.shown)) << c.what;
    }
    // A property without value leaves the text alone.
    SceneRow s;
    QString text = QStringLiteral("untouched");
    EXPECT_FALSE(s.element(kMidi).getMemVal(text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
}

TEST(SceneColumns, TheMidiEventEditedByteByByte)
{
    SceneRow s;
    ASSERT_TRUE(s.shown());
    // Two entries stored behind the end.
    s.entry->preset("lib_midi_msg", event({0xB0, 0x07, 0x7F, CItemElemMidi::kEnd, 0x55, 0x66}));

    // A double click on 07 presets 0x07 for position 2.
    EXPECT_TRUE(s.row->doubleClicked(kMidiColumn, s.midiWord(1, 3)));
    CPopup* popup = s.list->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(s.presetLabel(), QStringLiteral("07"));
    EXPECT_EQ(popup->labelSize(), QSize(25, 10));
    std::vector<quint16> groups(25, 10);
    groups.push_back(8);
    EXPECT_EQ(popup->getGroupOverride(), groups);
    // Every byte, "NOP" and "END"; never the console's own controls.
    EXPECT_EQ(popup->labelList().size(), 258);
    EXPECT_FALSE(popup->labelList().contains(QStringLiteral("SW")));
    EXPECT_FALSE(popup->labelList().contains(QStringLiteral("ENC/FAD")));
    EXPECT_TRUE(popup->labelList().contains(QStringLiteral("NOP")));
    EXPECT_TRUE(popup->labelList().contains(QStringLiteral("END")));
    s.choose(0x40);
    EXPECT_EQ(s.row->getText(kMidi, 0), QStringLiteral("B0 40 7F "));

    // A double click right of 7F offers position 4 with the end preset; a
    // byte there moves the end one on, so the bytes behind the old end stay
    // out of the event.
    EXPECT_TRUE(s.row->doubleClicked(kMidiColumn, s.at(kMidiColumn, 0, 300)));
    EXPECT_EQ(s.presetLabel(), QStringLiteral("END"));
    s.choose(0x10);
    EXPECT_EQ(s.row->getText(kMidi, 0), QStringLiteral("B0 40 7F 10 "));
    EXPECT_EQ(entryOf(s.midi(), 5), CItemElemMidi::kEnd);

    // "END" at position 2 leaves B0; the entries behind it stay stored.
    EXPECT_TRUE(s.row->doubleClicked(kMidiColumn, s.midiWord(1, 2)));
    s.choose(CItemElemMidi::kEnd);
    EXPECT_EQ(s.row->getText(kMidi, 0), QStringLiteral("B0 "));
    EXPECT_EQ(entryOf(s.midi(), 3), 0x7F);
    EXPECT_EQ(entryOf(s.midi(), 4), 0x10);
}

TEST(SceneColumns, WhereAMidiClickLands)
{
    std::vector<int> full(20, 0x22);
    full[0] = 0x100;
    const struct {
        const char* what;
        QByteArray stored;
        int word;    // the word the click is measured from
        int dx;      // pixels from that word's start
        int position; // the entry the click lands on
        int preset;   // what the pop-up preselects
        int chosen;   // then chosen
        const char* shown;
    } cases[] = {
        // The boundary between 07 and 7F belongs to 7F.
        {"the boundary of two words", event({0xB0, 0x07, 0x7F}), 2, 0, 3, 0x7F, 0x01, "B0 07 01 "},
        {"the last pixel of 07", event({0xB0, 0x07, 0x7F}), 2, -1, 2, 0x07, 0x01, "B0 01 7F "},
        {"the indent before the first word", event({0xB0, 0x07}), 0, -3, 1, 0xB0, 0x90, "90 07 "},
        {"a switch entry", event({0x100, 0x07}), 0, 2, 1, 0x100, 0x33, "33 07 "},
        {"no operation", event({0x07, 0x102}), 1, 2, 2, 0x102, 0x34, "07 34 "},
        {"an empty event", event({}), 0, 30, 1, CItemElemMidi::kEnd, 0xF0, "F0 "},
    };
    for (const auto& c : cases) {
        SceneRow s;
        ASSERT_TRUE(s.shown());
        s.entry->preset("lib_midi_msg", c.stored);
        const QPoint click = s.midiWord(c.word, c.dx);
        const CItemElemMidi::Hit hit = CItemElemMidi::hitTest(
            s.row->getText(kMidi, 0), QFontMetrics(s.list->font()), s.cellLeft(kMidiColumn, 0), click.x());
        EXPECT_EQ(hit.position, c.position) << c.what;
        EXPECT_EQ(hit.preset, c.preset) << c.what;
        EXPECT_TRUE(s.row->doubleClicked(kMidiColumn, click)) << c.what;
        s.choose(c.chosen);
        EXPECT_EQ(s.row->getText(kMidi, 0), QLatin1String(c.shown)) << c.what;
    }

    // Past the twentieth byte of a full event: the pop-up opens, the choice
    // is ignored.
    SceneRow s;
    ASSERT_TRUE(s.shown());
    s.entry->preset("lib_midi_msg", event(full));
    EXPECT_TRUE(s.row->doubleClicked(kMidiColumn, s.at(kMidiColumn, 0, 470)));
    s.entry->writes.clear();
    s.choose(0x01);
    EXPECT_TRUE(s.entry->writes.isEmpty());

    // Positions outside 1 to 20 and entries the array does not hold write
    // nothing; the last entry writes no end behind it.
    auto& midi = static_cast<CItemElemMidi&>(s.element(kMidi));
    for (int position : {0, -1, 21})
        midi.setVal(0x01, position);
    EXPECT_TRUE(s.entry->writes.isEmpty());
    s.entry->preset("lib_midi_msg", event({0x10}));
    midi.setVal(0x20, 20);
    EXPECT_EQ(s.midi().size(), 40);
    EXPECT_EQ(entryOf(s.midi(), 20), 0x20);
    s.entry->preset("lib_midi_msg", QByteArray::fromHex("00B0"));
    s.entry->writes.clear();
    midi.setVal(0x20, 2);
    EXPECT_TRUE(s.entry->writes.isEmpty());
}

TEST(SceneColumns, TheTimeStamp)
{
    const struct {
        const char* what;
        QVariant stored;
        bool answer;
        const char* shown;
    } cases[] = {
        {"a time", QDateTime(QDate(2008, 3, 7), QTime(14, 5, 9)), true, "03/07/2008 14:05:09"},
        {"midnight", QDateTime(QDate(2011, 12, 31), QTime(0, 0)), true, "12/31/2011 00:00:00"},
        {"no valid date", QDateTime(), false, ""},
        {"no valid date, a time", QDateTime(QDate(2008, 2, 30), QTime(14, 5, 9)), false, ""},
    };
    for (const auto& c : cases) {
        SceneRow s;
        s.entry->preset("lib_data_time", c.stored);
        QString text = QStringLiteral("untouched");
        EXPECT_EQ(s.element(kDate).getMemVal(text), c.answer) << c.what;
        EXPECT_EQ(text, QLatin1String(c.shown)) << c.what;
        EXPECT_EQ(s.row->getText(kDate, 0), QLatin1String(c.shown)) << c.what;
    }
    SceneRow s;
    ASSERT_TRUE(s.shown());
    QRect cell = s.list->cellRect(s.row, 8, 0);
    EXPECT_FALSE(s.element(kDate).doubleClicked(*s.row, *s.list, cell, &s.api, s.at(8, 0, 10)));
    EXPECT_EQ(s.list->popup(), nullptr);
    EXPECT_EQ(s.list->nameEditor(), nullptr);
    EXPECT_TRUE(s.entry->writes.isEmpty());
    // The textual form is what the column reads back.
    s.element(kDate).setMemVal(QStringLiteral("Fri Mar 7 14:05:09 2008"));
    EXPECT_EQ(s.row->getText(kDate, 0), QStringLiteral("03/07/2008 14:05:09"));
}

TEST(SceneColumns, RemoteAndTransportChoices)
{
    const struct {
        int element;
        int sub;
        const char* number;
        const char* text;
        int width;
        std::vector<quint16> groups;
        const char* current;
    } cases[] = {
        {kTransport, 1, "lib_transport", "lib_transport_string", 100, {2, 5, 5, 5, 5}, "STOP"},
        {kRemote, 0, "lib_remote", "lib_remote_string", 40, {3}, "MMC"},
    };
    for (const auto& c : cases) {
        SceneRow s;
        ASSERT_TRUE(s.shown());
        s.entry->preset(c.number, 1);
        s.entry->preset(c.text, QStringLiteral("%1_shown").arg(QLatin1String(c.text)));
        // The cell shows the text property, not the number.
        EXPECT_EQ(s.row->getText(c.element, 0), QStringLiteral("%1_shown").arg(QLatin1String(c.text)));

        EXPECT_TRUE(s.row->doubleClicked(kRemoteTransportColumn, s.at(kRemoteTransportColumn, c.sub, 5)));
        CPopup* popup = s.list->popup();
        ASSERT_NE(popup, nullptr) << c.number;
        EXPECT_EQ(popup->labelSize(), QSize(c.width, s.row->height())) << c.number;
        EXPECT_EQ(popup->getGroupOverride(), c.groups) << c.number;
        EXPECT_EQ(s.presetLabel(), QLatin1String(c.current)) << c.number;
        s.choose(2);
        // The choice goes to the number, never to the text.
        EXPECT_EQ(s.entry->written(), QList<QByteArray> {c.number}) << c.number;
        EXPECT_EQ(s.entry->property(c.number).toInt(), 2) << c.number;

        // The text is never written.
        s.entry->writes.clear();
        EXPECT_FALSE(s.element(c.element).setMemVal(QStringLiteral("x")));
        EXPECT_TRUE(s.entry->writes.isEmpty());
    }
    // The transport chooser offers the 22 commands.
    SceneRow s;
    ASSERT_TRUE(s.shown());
    s.entry->preset("lib_transport", 0);
    s.row->doubleClicked(kRemoteTransportColumn, s.at(kRemoteTransportColumn, 1, 5));
    EXPECT_EQ(s.list->popup()->labelList().size(), 22);

    // Without a number no chooser opens; without a text the substitute
    // (empty here) shows.
    SceneRow none;
    ASSERT_TRUE(none.shown());
    EXPECT_TRUE(none.row->doubleClicked(kRemoteTransportColumn, none.at(kRemoteTransportColumn, 0, 5)));
    EXPECT_EQ(none.list->popup(), nullptr);
    EXPECT_EQ(none.row->getText(kRemote, 0), QString());
}

TEST(SceneColumns, PatchLinks)
{
    const struct {
        const char* what;
        QVariant number;
        QVariant title;
        const char* collapsed;
        const char* expanded;
    } cases[] = {
        {"a linked entry", 12, QStringLiteral("Stage A"), "12", "12 - Stage A"},
        {"an unreadable link", -2, QStringLiteral("Stage A"), " - ", " - [NO DATA!]"},
        {"a number without title", 5, QVariant(), "5", " - [NO DATA!]"},
        {"no number", QVariant(), QStringLiteral("Stage A"), " - ", " - "},
    };
    const struct {
        int element;
        int listColumn;
        const char* number;
        const char* title;
    } links[] = {
        {kInLink, 4, "lib_in_patch_num", "lib_in_patch_string"},
        {kOutLink, 5, "lib_out_patch_num", "lib_out_patch_string"},
        {kHaLink, 6, "lib_ha_patch_num", "lib_ha_patch_string"},
    };
    for (const auto& link : links) {
        for (const auto& c : cases) {
            SceneRow s;
            if (c.number.isValid())
                s.entry->preset(link.number, c.number);
            if (c.title.isValid())
                s.entry->preset(link.title, c.title);
            EXPECT_EQ(s.row->getText(link.element, 0), QLatin1String(c.collapsed)) << c.what << link.number;
            s.row->setExpanded(link.listColumn, 0, true);
            EXPECT_EQ(s.row->getText(link.element, 0), QLatin1String(c.expanded)) << c.what << link.number;
        }
    }
    // The chooser of the input patches: string table 256, current number.
    SceneRow s;
    ASSERT_TRUE(s.shown());
    s.entry->preset("lib_in_patch_num", 12);
    EXPECT_TRUE(s.row->doubleClicked(kInputLinkColumn, s.at(kInputLinkColumn, 0, 5)));
    ASSERT_NE(s.list->popup(), nullptr);
    EXPECT_EQ(s.list->popup()->labelList().size(), 100);
    EXPECT_EQ(s.presetLabel(), QStringLiteral("12"));
}

TEST(SceneColumns, TheMidiDelayShown)
{
    const struct {
        const char* what;
        bool valid;
        QVariant enabled;
        QVariant stored;
        bool answer;
        const char* shown;
    } cases[] = {
        {"none", true, true, 0, true, "0.0s"},
        {"2.5 seconds", true, true, 25, true, "2.5s"},
        {"the most", true, true, 99, true, "9.9s"},
        {"switched off", true, false, 25, true, "----"},
        {"switch without value", true, QVariant(), 25, true, "----"},
        {"no delay value", true, true, QVariant(), false, ""},
        {"an empty scene", false, true, 25, false, "untouched"},
    };
    for (const auto& c : cases) {
        SceneRow s;
        s.entry->preset("lib_valid", c.valid);
        if (c.enabled.isValid())
            s.entry->preset("lib_midi_delay_enable", c.enabled);
        if (c.stored.isValid())
            s.entry->preset("lib_midi_delay", c.stored);
        QString text = QStringLiteral("untouched");
        EXPECT_EQ(s.element(kDelay).getMemVal(text), c.answer) << c.what;
        EXPECT_EQ(text, QLatin1String(c.shown)) << c.what;
    }
}

TEST(SceneColumns, TheMidiDelayTyped)
{
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"12", 99}, {"-1", 0}, {"2.35", 23}, {"0.7", 7}, {"9.9", 99}, {"3", 30}};
    for (const auto& c : cases) {
        SceneRow s;
        ASSERT_TRUE(s.shown());
        s.list->activateWindow();
        s.entry->preset("lib_midi_delay_enable", true);
        s.entry->preset("lib_midi_delay", 25);
        // The click itself changes nothing; the editor starts from the cell.
        EXPECT_FALSE(s.row->doubleClicked(kDelayColumn, s.at(kDelayColumn, 1, 10))) << c.typed;
        ASSERT_NE(s.list->numberEntryFrame(), nullptr) << c.typed;
        auto* field = s.list->numberEntryFrame()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("2.5s"));
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        // One entry, one write.
        EXPECT_EQ(s.entry->written(), QList<QByteArray> {"lib_midi_delay"}) << c.typed;
        EXPECT_EQ(s.entry->property("lib_midi_delay").toInt(), c.stored) << c.typed;
    }

    // Switched off: nothing opens.
    SceneRow off;
    ASSERT_TRUE(off.shown());
    off.entry->preset("lib_midi_delay", 25);
    EXPECT_FALSE(off.row->doubleClicked(kDelayColumn, off.at(kDelayColumn, 1, 10)));
    EXPECT_EQ(off.list->numberEntryFrame(), nullptr);

    // A number that is no number counts as the largest.
    SceneRow s;
    s.entry->preset("lib_midi_delay", 25);
    auto& delay = static_cast<CItemElemValue&>(s.element(kDelay));
    delay.bridge().acceptNum(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.entry->property("lib_midi_delay").toInt(), 99);
}

TEST(SceneColumns, ADelayTypedOnAFileRowMarksTheFileModified)
{
    SceneRow s(7, CBaseListItem::kFileSide);
    ASSERT_TRUE(s.shown());
    FileStatus file;
    s.row->setDocument(&file);
    s.entry->preset("lib_midi_delay_enable", true);
    s.entry->preset("lib_midi_delay", 25);
    auto& delay = static_cast<CItemElemValue&>(s.element(kDelay));
    delay.bridge().acceptNum(4.2);
    EXPECT_EQ(s.entry->property("lib_midi_delay").toInt(), 42);
    EXPECT_EQ(file.updates, 1);
    // The same number again changes nothing in the file.
    delay.bridge().acceptNum(4.2);
    EXPECT_EQ(file.updates, 1);
    // A MIDI byte chosen from the pop-up marks it too.
    s.entry->preset("lib_midi_msg", event({0xB0}));
    EXPECT_TRUE(s.row->doubleClicked(kMidiColumn, s.midiWord(0, 2)));
    EXPECT_EQ(file.updates, 2);
}
