// The panel pictures carry the port rows' fixed captions; the rows of
// controls are laid over them from the window's layout data. Every port's
// caption must sit in its row, and every column title over its column.

#include "plugins/portatt/portattlayout.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace PortAttLayout;

struct Caption {
    QString text;
    int x;
    int y;
};

// The placed texts of a picture, in catalogue order.
QList<Caption> captions(const QString& picture)
{
    QFile file(QStringLiteral(":/picturekit/pictures.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<Caption> found;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 8 || fields[0] != picture)
            continue;
        for (const QString& item : fields[7].split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QString text = item.section(QLatin1Char('@'), 0, 0);
            const QStringList at = item.section(QLatin1Char('@'), 1).split(QLatin1Char(','));
            if (at.size() >= 2)
                found.append({text, at[0].toInt(), at[1].toInt()});
        }
    }
    return found;
}

// A block of rows of a panel with the captions of its ports.
struct RowBlock {
    const TRows* rows;
    QStringList names;
};

struct Panel {
    const char* picture;
    const TColumns* columns;
    std::vector<RowBlock> blocks;
};

QStringList numbers(int count)
{
    QStringList n;
    for (int i = 1; i <= count; ++i)
        n << QString::number(i);
    return n;
}

TEST(PortAttPanels, CaptionsLieOnTheirRowsAndColumns)
{
    const Panel panels[] = {
        {"tarso_opa_bak_att_slot.png", &kSlotColumns, {{&kSlotRows, numbers(16)}}},
        {"tarso_opa_bak_att_out_1.png",
         &k2trColumns,
         {{&k2trRows, {"D1L", "D1R", "D2L", "D2R", "D3L", "D3R"}}}},
        {"tarso_opa_bak_att_out_2.png", &kOmniColumns, {{&kOmniRows, numbers(24)}}},
        {"tarso_opa_bak_att_out_3.png",
         &kBusColumns,
         {{&kMatrixRows, numbers(8)},
          {&kStereoRows, {"A L", "A R", "B L", "B R"}},
          {&kMonitorRows, {"L", "R", "C"}},
          {&kCueRows, {"L", "R"}}}},
    };
    const QMap<QString, QRect TColumns::*> titles {
        {QStringLiteral("SOURCE"), &TColumns::patch},
        {QStringLiteral("NAME"), &TColumns::name},
        {QStringLiteral("PHASE"), &TColumns::phase},
        {QStringLiteral("ATT"), &TColumns::level},
    };
    for (const Panel& panel : panels) {
        const QList<Caption> placed = captions(QString::fromLatin1(panel.picture));
        ASSERT_FALSE(placed.isEmpty()) << panel.picture;
        // The port captions, in row order.
        qsizetype next = 0;
        for (const RowBlock& block : panel.blocks) {
            for (int row = 0; row < block.names.size(); ++row) {
                while (next < placed.size() && placed[next].text != block.names[row])
                    ++next;
                ASSERT_LT(next, placed.size()) << panel.picture << " " << block.names[row].toStdString();
                const Caption& c = placed[next++];
                const int top = block.rows->y(row);
                EXPECT_EQ(c.x, panel.columns->captionX) << panel.picture << " " << c.text.toStdString();
                EXPECT_GE(c.y, top) << panel.picture << " " << c.text.toStdString();
                EXPECT_LT(c.y, top + kRowHeight) << panel.picture << " " << c.text.toStdString();
            }
        }
        // The column titles over the centres of their controls.
        int shown = 0;
        for (const Caption& c : placed) {
            if (!titles.contains(c.text))
                continue;
            const QRect column = panel.columns->*titles.value(c.text);
            ASSERT_FALSE(column.isEmpty()) << panel.picture << " " << c.text.toStdString();
            EXPECT_LE(std::abs(c.x - column.center().x()), 1) << panel.picture << " " << c.text.toStdString();
            ++shown;
        }
        EXPECT_GE(shown, 3) << panel.picture;
    }
}

} // namespace
