// The half-picture cache of the library lists: keys by name number and
// look, one load per half, and how a picture is cut.

#include "plugins/liblist/citemelempix.h"

#include "mixwidgets/picturekit/cpicturekit.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using Cache = CItemElemPix::CItemElemPixCache;

// A picture whose row y is painted in the grey level y, so that a cut half
// shows which rows it holds.
QPixmap rowNumbered(int width, int height, qreal ratio = 1.0)
{
    QImage image(int(width * ratio), int(height * ratio), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(y, y, y));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// A loader that draws the pictures of a table and notes every load.
struct CountingLoader {
    QMap<QString, QPixmap> pictures;
    QStringList loads;
    Cache::Loader loader()
    {
        return [this](const QString& name) {
            loads << name;
            return pictures.value(name);
        };
    }
};

} // namespace

TEST(LibListPixCache, KeysAndLoads)
{
    CountingLoader source;
    source.pictures = {{"A", rowNumbered(30, 32)}, {"B", rowNumbered(18, 32)}};
    Cache cache(source.loader());

    const QPixmap lowerA = cache.getPix(QStringLiteral("A"), true);
    const QPixmap upperB = cache.getPix(QStringLiteral("B"), false);
    const QPixmap upperA = cache.getPix(QStringLiteral("A"), false);
    EXPECT_EQ(cache.keys(), (QList<int> {0, 1, 4}));
    EXPECT_EQ(source.loads, (QStringList {"A", "B", "A"}));
    EXPECT_EQ(cache.fileIndex(QStringLiteral("A")), 0);
    // The second name ever asked for gets number 1; its selected look is
    // kept under key 5.
    EXPECT_EQ(cache.fileIndex(QStringLiteral("B")), 1);
    EXPECT_EQ(cache.fileIndex(QStringLiteral("C")), -1);
    cache.getPix(QStringLiteral("B"), true);
    EXPECT_EQ(cache.keys(), (QList<int> {0, 1, 4, 5}));

    // Asking again loads nothing and gives the same halves.
    source.loads.clear();
    EXPECT_EQ(cache.getPix(QStringLiteral("A"), true).toImage(), lowerA.toImage());
    EXPECT_EQ(cache.getPix(QStringLiteral("B"), false).toImage(), upperB.toImage());
    EXPECT_EQ(cache.getPix(QStringLiteral("A"), false).toImage(), upperA.toImage());
    EXPECT_TRUE(source.loads.isEmpty());
}

TEST(LibListPixCache, AnUnknownNameIsCachedEmpty)
{
    CountingLoader source;
    Cache cache(source.loader());
    EXPECT_TRUE(cache.getPix(QStringLiteral("nothing.png"), false).isNull());
    EXPECT_TRUE(cache.getPix(QStringLiteral("nothing.png"), false).isNull());
    EXPECT_EQ(source.loads, QStringList {"nothing.png"});
    EXPECT_EQ(cache.keys(), QList<int> {0});
}

TEST(LibListPixCache, HalvesOfAPicture)
{
    const struct {
        int height;
        int half;
    } cases[] = {{40, 20}, {41, 20}, {21, 10}, {32, 16}, {1, 0}};
    for (const auto& c : cases) {
        const QPixmap whole = rowNumbered(12, c.height);
        QPixmap upper;
        QPixmap lower;
        Cache cache([&](const QString&) { return whole; });
        EXPECT_TRUE(cache.goGetPix(upper, QStringLiteral("p"), false));
        EXPECT_TRUE(cache.goGetPix(lower, QStringLiteral("p"), true));
        if (c.half == 0) {
            EXPECT_TRUE(upper.isNull());
            EXPECT_TRUE(lower.isNull());
            continue;
        }
        EXPECT_EQ(upper.size(), QSize(12, c.half)) << c.height;
        EXPECT_EQ(lower.size(), QSize(12, c.half)) << c.height;
        // Upper: rows 0 to half - 1; lower: rows half to 2 half - 1 (the last
        // row of an odd height is not used).
        const QImage u = upper.toImage();
        const QImage l = lower.toImage();
        EXPECT_EQ(qRed(u.pixel(0, 0)), 0) << c.height;
        EXPECT_EQ(qRed(u.pixel(0, c.half - 1)), c.half - 1) << c.height;
        EXPECT_EQ(qRed(l.pixel(0, 0)), c.half) << c.height;
        EXPECT_EQ(qRed(l.pixel(11, c.half - 1)), 2 * c.half - 1) << c.height;
    }
}

TEST(LibListPixCache, HalvesKeepTheRatioOfThePicture)
{
    // A picture drawn for a screen of twice the pixels: 30 x 32 of layout
    // size, 60 x 64 pixels.
    Cache cache([](const QString&) { return rowNumbered(30, 32, 2.0); });
    const QPixmap lower = cache.getPix(QStringLiteral("p"), true);
    EXPECT_EQ(lower.devicePixelRatio(), 2.0);
    EXPECT_EQ(lower.size(), QSize(60, 32));
    EXPECT_EQ(lower.deviceIndependentSize(), QSizeF(30, 16));
    EXPECT_EQ(qRed(lower.toImage().pixel(0, 0)), 32);
}

TEST(LibListPixCache, EveryListCellPictureHasTwoLooks)
{
    const char* const names[] = {
        "scne_bak_blank_big.png", "scne_bak_key.png",       "scne_bak_read.png",     "scne_bak_safe.png",
        "scne_bak_recall.png",    "scne_bak_link.png",      "scene_bak_tx.png",      "scene_bak_post.png",
        "scene_bak_interval.png", "scne_bak_empty.png",     "scne_bak_gpi_002.png",  "scne_bak_gpi_003.png",
        "scne_bak_gpi_004.png",   "scne_bak_gpi_005.png",
    };
    Cache cache;
    for (const char* name : names) {
        const PictureInfo info = CPictureKit::info(QLatin1String(name));
        ASSERT_TRUE(info.isValid()) << name;
        EXPECT_EQ(info.rows, 2) << name;
        EXPECT_EQ(info.size.height() % 2, 0) << name;
        // Each half fits a list row of 20 pixels.
        EXPECT_LE(info.cellSize().height(), 20) << name;
        for (bool selected : {false, true}) {
            const QPixmap half = cache.getPix(QLatin1String(name), selected);
            ASSERT_FALSE(half.isNull()) << name;
            EXPECT_EQ(half.deviceIndependentSize().toSize(), info.cellSize()) << name;
        }
        // The two looks differ, but for the blank pictures, through which
        // the row shows.
        const QString n = QLatin1String(name);
        if (n != QLatin1String("scne_bak_blank_big.png") && n != QLatin1String("scne_bak_empty.png"))
            EXPECT_NE(cache.getPix(n, false).toImage(), cache.getPix(n, true).toImage()) << name;
    }
}

TEST(LibListPixCache, ReleasedPicturesAreLoadedAgainUnderTheirKeys)
{
    CountingLoader source;
    source.pictures = {{"A", rowNumbered(10, 8)}, {"B", rowNumbered(10, 8)}};
    Cache cache(source.loader());
    cache.getPix(QStringLiteral("A"), false);
    cache.getPix(QStringLiteral("B"), true);
    cache.releasePictures();
    EXPECT_TRUE(cache.keys().isEmpty());
    // The names keep their numbers.
    EXPECT_EQ(cache.fileIndex(QStringLiteral("B")), 1);
    source.loads.clear();
    EXPECT_EQ(qRed(cache.getPix(QStringLiteral("B"), true).toImage().pixel(0, 0)), 4);
    EXPECT_EQ(source.loads, QStringList {"B"});
    EXPECT_EQ(cache.keys(), QList<int> {5});
}
