// The picture columns of a library row: the state each shows, the half of
// its picture for the normal and the selected look, and what a double
// click writes.

#include "tests/plugins/liblist/liblisttestsupport.h"

#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/citemelempixgroup.h"
#include "plugins/liblist/citemelempixno.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace LibListTest;
using LibListHarness::HarnessRow;

namespace {

// The look of a picture as the plug-in's cache gives it.
QImage look(const QString& name, bool selected)
{
    // The expected half comes from the shared static cache, the same one the columns draw from, so
    // a match means the column picked that picture and that look.
    return CItemElemPix::m_sPixCache.getPix(name, selected).toImage();
}

// Index 0 is the empty picture and 1 to 4 the numbered ones; TheGpiColumns indexes this list by a
// case's picture field, so the order must stay.
QStringList gpiPictures()
{
    return {QStringLiteral("scne_bak_empty.png"), QStringLiteral("scne_bak_gpi_002.png"),
            QStringLiteral("scne_bak_gpi_003.png"), QStringLiteral("scne_bak_gpi_004.png"),
            QStringLiteral("scne_bak_gpi_005.png")};
}

bool doubleClick(CBaseListItemElem& element, RowList& l, HarnessRow& row)
{
    // A fixed 36 x 20 cell and a null click point; the tests here check only the return value and
    // the writes.
    QRect cell(0, 0, 36, 20);
    // The tests expect false from the protect column, which writes nothing, and true from the
    // columns that write.
    return element.doubleClicked(row, *l.list, cell, &l.api, QPoint());
}

} // namespace

// Column 2 of the row is the protect column; it shows one picture from lib_protect and
// lib_read_only together.
TEST(LibListPictures, TheProtectColumn)
{
    const struct {
        bool protect;
        bool readOnly;
        const char* picture;
        bool rowReadOnly;
        bool rowProtected;
    } cases[] = {
        {false, false, "scne_bak_blank_big.png", false, false},
        {true, false, "scne_bak_key.png", false, true},
        {false, true, "scne_bak_read.png", true, false},
        // The last property that is yes wins: read-only, not protected.
        {true, true, "scne_bak_read.png", true, false},
    };
    for (const auto& c : cases) {
        // A fresh list per case, so the presets and recorded writes of one case never reach the
        // next.
        RowList l;
        FakeEntry& e = l.validEntry(1);
        e.preset("lib_protect", c.protect);
        e.preset("lib_read_only", c.readOnly);
        HarnessRow* row = l.row(1);
        const QString what = QStringLiteral("%1/%2").arg(c.protect).arg(c.readOnly);
        // Both halves are compared, since the cache keeps the normal and the selected look
        // separately.
        for (bool selected : {false, true})
            EXPECT_EQ(row->getPixmap(2, selected).toImage(), look(QLatin1String(c.picture), selected))
                << what.toStdString() << " selected " << selected;
        EXPECT_EQ(row->isReadOnly(), c.rowReadOnly) << what.toStdString();
        EXPECT_EQ(row->isProtect(), c.rowProtected) << what.toStdString();

        // A double click changes nothing.
        e.writes.clear();
        // For every combination of the two properties the double click reports false and writes
        // nothing.
        EXPECT_FALSE(doubleClick(*row->column(2), l, *row));
        EXPECT_TRUE(e.writes.isEmpty());
    }
}

TEST(LibListPictures, ReadOnlyIsWorkedOutBeforeAnyPaint)
{
    // A row further down the list that was never painted, made read-only
    // elsewhere: the row's test reads the entry again.
    RowList l;
    FakeEntry& e = l.validEntry(1);
    HarnessRow* row = l.row(1);
    EXPECT_FALSE(row->isReadOnly());
    // The preset comes after the row was made and before any getPixmap, so isReadOnly must read
    // the entry itself rather than a state left by painting.
    e.preset("lib_read_only", true);
    EXPECT_TRUE(row->isReadOnly());
}

TEST(LibListPictures, PatchLinkAndTransmitColumnsToggle)
{
    const struct {
        const char* property;
        const char* on;
    } cases[] = {
        {"lib_in_patch_on", "scne_bak_link.png"},
        {"lib_out_patch_on", "scne_bak_link.png"},
        {"lib_ha_patch_on", "scne_bak_link.png"},
        {"lib_tx_on", "scene_bak_tx.png"},
    };
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.validEntry(1);
        e.preset(c.property, false);
        HarnessRow* row = l.row(1);
        // The property string carries a "None;" prefix before the property name; the first picture
        // set below is the off state and the second the on state.
        CItemElemPix pix(5, *row, QStringLiteral("None;") + QLatin1String(c.property), true);
        pix.setPixFiles({QStringLiteral("scne_bak_blank_big.png"), QLatin1String(c.on)});
        EXPECT_EQ(pix.getPixmap(false).toImage(), look(QStringLiteral("scne_bak_blank_big.png"), false));

        e.writes.clear();
        // The first click writes 1 and afterwards the on picture shows; the second click writes 0,
        // so the element toggles from its current state.
        EXPECT_TRUE(doubleClick(pix, l, *row));
        EXPECT_EQ(e.writes, (QList<FakeEntry::Write> {{c.property, 1}})) << c.property;
        EXPECT_EQ(pix.getPixmap(true).toImage(), look(QLatin1String(c.on), true)) << c.property;
        e.writes.clear();
        EXPECT_TRUE(doubleClick(pix, l, *row));
        EXPECT_EQ(e.writes, (QList<FakeEntry::Write> {{c.property, 0}})) << c.property;
    }
}

TEST(LibListPictures, TheMidiDelayModeColumn)
{
    RowList l;
    FakeEntry& e = l.validEntry(1);
    HarnessRow* row = l.row(1);
    // Column 14 reads lib_midi_delay_enable; the preset after the first getPixmap changes the next
    // picture, so each getPixmap takes the property's current value.
    CItemElemPix pix(14, *row, QStringLiteral("None;lib_midi_delay_enable"), true);
    pix.setPixFiles({QStringLiteral("scene_bak_post.png"), QStringLiteral("scene_bak_interval.png")});
    EXPECT_EQ(pix.getPixmap(false).toImage(), look(QStringLiteral("scene_bak_post.png"), false));
    e.preset("lib_midi_delay_enable", true);
    EXPECT_EQ(pix.getPixmap(false).toImage(), look(QStringLiteral("scene_bak_interval.png"), false));
}

TEST(LibListPictures, TheRecallSafeColumn)
{
    const struct {
        QVariant on; // invalid: no such property
        bool recallOrSafe;
        const char* picture;
    } cases[] = {
        {false, false, "scne_bak_blank_big.png"},
        {false, true, "scne_bak_blank_big.png"},
        {QVariant(), true, "scne_bak_blank_big.png"},
        {true, false, "scne_bak_safe.png"},
        {true, true, "scne_bak_recall.png"},
    };
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.validEntry(1);
        // An invalid variant leaves the switch unset, which shows blank like off.
        if (c.on.isValid())
            e.preset("lib_recallsafeonoff", c.on);
        e.preset("lib_recallorsafe", c.recallOrSafe);
        HarnessRow* row = l.row(1);
        // The picture index comes from both properties: switch off or unset gives 0 (blank); on
        // with lib_recallorsafe gives 2 (recall); on without it gives 1 (safe).
        CItemElemPixGroup pix(3, *row, QStringLiteral("None;lib_recallsafeonoff"), QStringLiteral("lib_recallorsafe"));
        pix.setPixFiles({QStringLiteral("scne_bak_blank_big.png"), QStringLiteral("scne_bak_safe.png"),
                         QStringLiteral("scne_bak_recall.png")});
        for (bool selected : {false, true})
            EXPECT_EQ(pix.getPixmap(selected).toImage(), look(QLatin1String(c.picture), selected)) << c.picture;

        // A double click toggles the switch, never the second property.
        e.writes.clear();
        // An unset switch converts to false, so its first click writes 1, as for off.
        const bool wasOn = c.on.toBool();
        EXPECT_TRUE(doubleClick(pix, l, *row));
        EXPECT_EQ(e.writes, (QList<FakeEntry::Write> {{"lib_recallsafeonoff", wasOn ? 0 : 1}})) << c.picture;
        e.writes.clear();
        EXPECT_TRUE(doubleClick(pix, l, *row));
        EXPECT_EQ(e.writes, (QList<FakeEntry::Write> {{"lib_recallsafeonoff", wasOn ? 1 : 0}})) << c.picture;
    }
}

TEST(LibListPictures, TheGpiColumns)
{
    const struct {
        int value;
        int picture; // index into the GPI pictures
        int next;    // written by a double click
    } cases[] = {
        {0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 0},
        // Values without a picture of their own show the first and step to 0.
        {5, 0, 0}, {7, 0, 0}, {-1, 0, 0},
    };
    // Values 0 to 4 show the picture of the same index and a double click writes the next one, 4
    // wrapping to 0; any other value, such as 7 or -1, shows picture 0 and writes 0.
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.validEntry(1);
        e.preset("lib_gpi_11", c.value);
        HarnessRow* row = l.row(1);
        CItemElemPixNo gpi(27, *row, QStringLiteral("lib_gpi_11"));
        gpi.setPixFiles(gpiPictures());
        EXPECT_EQ(gpi.getPixmap(false).toImage(), look(gpiPictures().at(c.picture), false)) << c.value;
        e.writes.clear();
        EXPECT_TRUE(doubleClick(gpi, l, *row));
        EXPECT_EQ(e.writes, (QList<FakeEntry::Write> {{"lib_gpi_11", c.next}})) << c.value;
    }

    // A property without value keeps the state shown.
    RowList l;
    FakeEntry& e = l.validEntry(1);
    e.preset("lib_gpi_0", 3);
    HarnessRow* row = l.row(1);
    CItemElemPixNo gpi(16, *row, QStringLiteral("lib_gpi_0"));
    gpi.setPixFiles(gpiPictures());
    // The getPixmap call takes the value 3 into the state before the property is cleared;
    // getMemVal with no value then leaves state at 3.
    gpi.getPixmap(false);
    e.preset("lib_gpi_0", QVariant());
    gpi.getMemVal();
    EXPECT_EQ(gpi.state(), 3);
}

TEST(LibListPictures, AnInvalidRowPaintsNoPictures)
{
    RowList l;
    FakeEntry& e = l.validEntry(1, QStringLiteral("Still here"));
    e.preset("lib_protect", true);
    // The entry is not valid, yet it still holds a protect flag and a title: the pictures are null
    // in both looks, while the number and title texts remain.
    e.preset("lib_valid", false);
    HarnessRow* row = l.row(1);
    CItemElemPixNo gpi(16, *row, QStringLiteral("lib_gpi_0"));
    gpi.setPixFiles(gpiPictures());
    for (bool selected : {false, true}) {
        EXPECT_TRUE(row->getPixmap(2, selected).isNull());
        EXPECT_TRUE(gpi.getPixmap(selected).isNull());
    }
    // Row number 1 shows padded to three digits.
    EXPECT_EQ(row->getText(0, 0), QStringLiteral("001"));
    EXPECT_EQ(row->getText(1, 0), QStringLiteral("Still here"));
}

TEST(LibListPictures, AColumnWithoutPictures)
{
    RowList l;
    FakeEntry& e = l.validEntry(1);
    e.preset("lib_tx_on", true);
    HarnessRow* row = l.row(1);
    // No pictures are set, so there is no picture to draw and sub-column 0 is not text either.
    CItemElemPix pix(13, *row, QStringLiteral("None;lib_tx_on"), true);
    EXPECT_TRUE(pix.getPixmap(false).isNull());
    EXPECT_FALSE(pix.isText(0));
    // The state steps within no pictures: back to 0, the property cleared.
    e.writes.clear();
    // The property was true, yet the click writes 0: stepping the state among zero pictures lands
    // on 0.
    EXPECT_TRUE(doubleClick(pix, l, *row));
    EXPECT_EQ(e.writes, (QList<FakeEntry::Write> {{"lib_tx_on", 0}}));
}
