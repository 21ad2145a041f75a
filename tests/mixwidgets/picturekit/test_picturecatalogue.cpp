// The catalogue reader: style and text fields, bad rows, themes and name look-up.
#include "mixwidgets/picturekit/picturecatalogue.h"

#include <gtest/gtest.h>

using namespace picturekit;

namespace {

// Theme table in the same tab-separated form as the catalogue: a header, then name, prefixes and
// semicolon-separated key=colour pairs. "console" has an empty prefix, so it catches names that no
// other prefix matches. "deep" has the longer prefix ab_cd_, which the theme test uses to show the
// longest prefix beating the earlier "strip" theme.
const char* kThemes =
    "theme\tprefixes\tcolours\n"
    "console\t\twindow=#43444e;label=#c6cad4\n"
    "strip\tab_\twindow=#2d2e38\n"
    "deep\tab_cd_\twindow=#101010\n";

// Builds one catalogue line of eight fields followed by two empty ones. Family defaults to
// "panel". Passing an empty QString leaves the family field blank, which the bad-rows test counts
// as a fault.
QString row(const QString& name, int w, int h, int rows, int cols, const QString& family = QStringLiteral("panel"),
            const QString& style = {}, const QString& text = {})
{
    const QString tab = QStringLiteral("\t");
    return name + tab + QString::number(w) + tab + QString::number(h) + tab + QString::number(rows) + tab +
           QString::number(cols) + tab + family + tab + style + tab + text + QStringLiteral("\t\t\n");
}

// A "# comment" line and the header row go in front of every table, so each test also checks that
// the reader skips both before reading entries.
std::unique_ptr<CPictureCatalogue> catalogue(const QString& rows)
{
    return CPictureCatalogue::fromText(QStringLiteral("# comment\nname\twidth\theight\trows\tcolumns\tfamily\tstyle\ttext\n") + rows,
                                       QString::fromLatin1(kThemes));
}

} // namespace

// A style field is split on semicolons. A key=value pair keeps its value as text, a bare key such
// as "detent" reads as "1", and an empty field gives an empty map.
TEST(PictureCatalogue, StyleFieldsSplitIntoKeysAndValues)
{
    const auto s = parseStyle(QStringLiteral("frames=61;disabled=61;look=console;detent;colour=#ffb020"));
    EXPECT_EQ(s.value("frames"), "61");
    EXPECT_EQ(s.value("disabled"), "61");
    EXPECT_EQ(s.value("colour"), "#ffb020");
    EXPECT_EQ(s.value("detent"), "1");   // a bare key is a set flag
    EXPECT_TRUE(parseStyle(QString()).isEmpty());
}

// The cases trace the text syntax. An optional "rN:" prefix sets the row, which is -1 when absent.
// "@x,y" places the caption at an anchor that may be fractional. Letters after a third comma set
// flags: "lh" gives left alignment and heading, "r" right alignment, "v" vertical text, and "cd"
// centring and dim. So "r0:OFFLINE@286,325,cd" yields row 0, anchor (286, 325), centred and dim.
TEST(PictureCatalogue, TextItemsCarryRowAnchorAndFlags)
{
    struct Case
    {
        const char* text;
        int row;
        const char* caption;
        bool placed;
        double x, y;
        Qt::Alignment align;
        bool heading, vertical, dim;
    };
    const Case cases[] = {
        {"ON", -1, "ON", false, 0, 0, Qt::AlignHCenter, false, false, false},
        {"r1:DUCKING", 1, "DUCKING", false, 0, 0, Qt::AlignHCenter, false, false, false},
        {"PATCH@16,114,lh", -1, "PATCH", true, 16, 114, Qt::AlignLeft, true, false, false},
        {"AD STIN@288,259,r", -1, "AD STIN", true, 288, 259, Qt::AlignRight, false, false, false},
        {"MIX SEND@284.5,142,v", -1, "MIX SEND", true, 284.5, 142, Qt::AlignLeft, false, true, false},
        {"r0:OFFLINE@286,325,cd", 0, "OFFLINE", true, 286, 325, Qt::AlignHCenter, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList problems;
        const auto items = parseTexts(QString::fromUtf8(c.text), &problems);
        ASSERT_EQ(items.size(), 1);
        EXPECT_TRUE(problems.isEmpty());
        const TextItem& t = items.front();
        EXPECT_EQ(t.row, c.row);
        EXPECT_EQ(t.text, QString::fromUtf8(c.caption));
        EXPECT_EQ(t.placed, c.placed);
        if (c.placed) {
            EXPECT_DOUBLE_EQ(t.anchor.x(), c.x);
            EXPECT_DOUBLE_EQ(t.anchor.y(), c.y);
            EXPECT_EQ(t.align, c.align);
        }
        EXPECT_EQ(t.heading, c.heading);
        EXPECT_EQ(t.vertical, c.vertical);
        EXPECT_EQ(t.dim, c.dim);
    }
    // A vertical bar separates items, so this one field gives two.
    EXPECT_EQ(parseTexts(QStringLiteral("r0:GATE|r1:DUCKING")).size(), 2);
    QStringList problems;
    // Non-numeric coordinates are reported as exactly one problem.
    parseTexts(QStringLiteral("X@a,b"), &problems);
    EXPECT_EQ(problems.size(), 1);
}

// Only the first "good.png" line survives. The others have a height that does not divide by the
// row count (45 by 4), zero rows, no extension, a name already used, too few fields, or no family.
// Each of these six lines leaves one problem, and the repeated name does not displace the earlier
// entry.
TEST(PictureCatalogue, BadRowsAreReportedAndLeftOut)
{
    const auto c = catalogue(row("good.png", 41, 44, 4, 1) +
                             row("uneven.png", 41, 45, 4, 1) +      // 45 does not divide into 4 rows
                             row("nogrid.png", 10, 10, 0, 1) +
                             row("noext", 10, 10, 1, 1) +
                             row("good.png", 10, 10, 1, 1) +        // named twice
                             QStringLiteral("short.png\t1\t2\n") +
                             row("nofamily.png", 10, 10, 1, 1, QString()));
    EXPECT_EQ(c->size(), 1);
    EXPECT_NE(c->find(QStringLiteral("good.png")), nullptr);
    EXPECT_EQ(c->find(QStringLiteral("uneven.png")), nullptr);
    EXPECT_EQ(c->problems().size(), 6) << c->problems().join(QLatin1Char('\n')).toStdString();
}

// An explicit theme= style takes precedence over prefixes. Otherwise the theme with the longest
// matching prefix is chosen, and zz.png, which matches no prefix, falls to the empty-prefix
// console theme.
TEST(PictureCatalogue, ThemeIsNamedOrTakenFromTheLongestPrefix)
{
    const auto c = catalogue(row("ab_x.png", 10, 10, 1, 1) + row("ab_cd_x.png", 10, 10, 1, 1) + row("zz.png", 10, 10, 1, 1) +
                             row("ab_named.png", 10, 10, 1, 1, QStringLiteral("panel"), QStringLiteral("theme=deep")));
    EXPECT_EQ(c->find(QStringLiteral("ab_x.png"))->theme->name, "strip");
    EXPECT_EQ(c->find(QStringLiteral("ab_cd_x.png"))->theme->name, "deep");   // longest prefix wins over the earlier theme
    EXPECT_EQ(c->find(QStringLiteral("zz.png"))->theme->name, "console");
    EXPECT_EQ(c->find(QStringLiteral("ab_named.png"))->theme->name, "deep");
    // Theme colours are read from hex, so #101010 becomes (16, 16, 16).
    EXPECT_EQ(c->find(QStringLiteral("ab_cd_x.png"))->theme->colour(QStringLiteral("window")), QColor(16, 16, 16));
}

// Catalogue names may hold printf fields. "%03d" needs exactly three digits, so fx_07 and fx_1070
// fail while fx_107 matches with value 107. "%d" takes any digit run, and an exact name reports
// value -1. Look-up ignores a leading folder, accepts a name without its extension, is
// case-sensitive, and finds nothing for an empty name.
TEST(PictureCatalogue, NamesResolveExactlyOrThroughPatterns)
{
    const auto c = catalogue(row("fx_%03d.png", 37, 9, 1, 1, QStringLiteral("note")) + row("plain.png", 5, 5, 1, 1) +
                             row("knob_%d.png", 5, 5, 1, 1));
    int value = 0;
    const CatalogueEntry* e = c->find(QStringLiteral("fx_107.png"), &value);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "fx_%03d.png");
    EXPECT_EQ(value, 107);
    EXPECT_EQ(c->find(QStringLiteral("fx_07.png")), nullptr);     // three digits are required
    EXPECT_EQ(c->find(QStringLiteral("fx_1070.png")), nullptr);
    EXPECT_NE(c->find(QStringLiteral("knob_12.png"), &value), nullptr);
    EXPECT_EQ(value, 12);
    EXPECT_NE(c->find(QStringLiteral("plain.png"), &value), nullptr);
    EXPECT_EQ(value, -1);
    // Folders and a missing extension are tolerated; other names are not found.
    EXPECT_NE(c->find(QStringLiteral(":/images/plain.png")), nullptr);
    EXPECT_NE(c->find(QStringLiteral("plain")), nullptr);
    EXPECT_EQ(c->find(QStringLiteral("Plain.png")), nullptr);
    EXPECT_EQ(c->find(QString()), nullptr);
}

// The shipped catalogue must load with no problems and hold exactly 688 entries. Each entry needs
// a theme and a non-empty shows field, and each listed name must find its own entry.
TEST(PictureCatalogue, BuiltInCatalogueIsCompleteAndSound)
{
    const CPictureCatalogue& c = CPictureCatalogue::builtIn();
    EXPECT_TRUE(c.problems().isEmpty()) << c.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(c.size(), 688);
    for (const QString& name : c.names()) {
        const CatalogueEntry* e = c.find(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        EXPECT_NE(e->theme, nullptr) << name.toStdString();
        // Every row says what it shows, so later windows can find their pictures.
        EXPECT_FALSE(e->shows.isEmpty()) << name.toStdString();
    }
}
