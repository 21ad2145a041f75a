// The picture kit's public face: every catalogue picture draws at its size and grid, at 1x
// and 2x, the cache hands out the same pixmap, and unknown names give nothing.
#include "mixwidgets/picturekit/cpicturekit.h"
#include "mixwidgets/picturekit/picturecatalogue.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <thread>

namespace {

// The pictures that stand for "nothing to show" in a list row are transparent on purpose.
bool drawsNothingOnPurpose(const QString& name)
{
    const auto* e = picturekit::CPictureCatalogue::builtIn().find(name);
    return e && e->style.value(QStringLiteral("glyph")) == QLatin1String("blank");
}

bool hasVisiblePixel(const QImage& img)
{
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) > 0)
                return true;
    }
    return false;
}

QString concrete(const QString& name)
{
    return name.contains(QLatin1Char('%')) ? QString::asprintf(name.toLatin1().constData(), 9) : name;
}

class PictureKitTest : public ::testing::Test
{
protected:
    void SetUp() override { CPictureKit::clearCache(); }
};

} // namespace

TEST_F(PictureKitTest, CatalogueHasNoProblems)
{
    EXPECT_TRUE(CPictureKit::catalogueProblems().isEmpty())
        << CPictureKit::catalogueProblems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CPictureKit::names().size(), 688);
}

TEST_F(PictureKitTest, EveryPictureDrawsItsStripAtOneAndTwoTimes)
{
    for (const QString& listed : CPictureKit::names()) {
        const QString name = concrete(listed);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(CPictureKit::contains(name));
        const PictureInfo info = CPictureKit::info(name);
        ASSERT_TRUE(info.isValid());
        EXPECT_EQ(info.size.width() % info.columns, 0);
        EXPECT_EQ(info.size.height() % info.rows, 0);
        EXPECT_FALSE(info.family.isEmpty());
        for (const int ratio : {1, 2}) {
            const QPixmap pm = CPictureKit::picture(name, ratio);
            ASSERT_FALSE(pm.isNull());
            EXPECT_EQ(pm.size(), info.size * ratio);
            EXPECT_EQ(pm.deviceIndependentSize().toSize(), info.size);
            EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), ratio);
            if (ratio == 1 && !drawsNothingOnPurpose(name))
                EXPECT_TRUE(hasVisiblePixel(pm.toImage()));
        }
    }
}

TEST_F(PictureKitTest, TwiceTheRatioIsDrawnNotScaledUp)
{
    // The graph canvases: grid lines and captions on device pixels.
    for (const char* n : {"rx8c_slch_bak_equalizer_canvas.png", "rx8c_slch_bak_compgraph_canvas.png",
                          "rx8c_slch_bak_gategraph_canvas.png", "tarso_geq_greq_bak_graph.png",
                          "rx8c_tsh7_VEQGraphbackground.png", "rx8c_stin_mstr_bak_mix_eq_gr.png"}) {
        SCOPED_TRACE(n);
        const QString name = QString::fromLatin1(n);
        const QImage once = CPictureKit::picture(name, 1).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage twice = CPictureKit::picture(name, 2).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(twice.size(), once.size() * 2);
        // Not the 100 % picture with every pixel doubled ...
        EXPECT_NE(twice, once.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // ... but brought down to 100 % (each four device pixels averaged) it
        // is close to it: below two steps of 255 on average in each channel.
        const QImage down = twice.scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0.0;
        for (int y = 0; y < once.height(); ++y) {
            for (int x = 0; x < once.width(); ++x) {
                const QRgb a = once.pixel(x, y);
                const QRgb b = down.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                    + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        }
        difference /= 4.0 * once.width() * once.height();
        EXPECT_LT(difference, 2.0);
    }
}

TEST_F(PictureKitTest, FramesAreTheCellsTheWidgetsCut)
{
    struct Case
    {
        const char* name;
        QSize cell;
        int rows;
    };
    const Case cases[] = {
        {"rx8c_slch_nsw_on_orange.png", {41, 11}, 4},
        {"rx8c_slch_knb_mix_left.png", {33, 31}, 62},
        {"rx8c_slch_mix_dial_bak.png", {39, 51}, 2},
        {"tarso_geq_greq_bak_+12scale.png", {629, 103}, 4},
        {"rx8c_sscs_sscmp_VU_on.png", {127, 43}, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(CPictureKit::info(name).cellSize(), c.cell);
        EXPECT_EQ(CPictureKit::info(name).rows, c.rows);
        for (const int ratio : {1, 2}) {
            const QPixmap strip = CPictureKit::picture(name, ratio);
            const QImage whole = strip.toImage();
            for (const int row : {0, c.rows - 1}) {
                const QPixmap frame = CPictureKit::framePixmap(name, row, 0, ratio);
                ASSERT_FALSE(frame.isNull());
                EXPECT_EQ(frame.deviceIndependentSize().toSize(), c.cell);
                EXPECT_EQ(frame.size(), c.cell * ratio);
                // The frame is exactly the cell the widgets compute: W / columns by H / rows.
                const QImage expected =
                    whole.copy(0, row * c.cell.height() * ratio, c.cell.width() * ratio, c.cell.height() * ratio);
                EXPECT_EQ(frame.toImage().convertToFormat(expected.format()), expected);
            }
        }
        EXPECT_TRUE(CPictureKit::framePixmap(name, c.rows, 0).isNull());
        EXPECT_TRUE(CPictureKit::framePixmap(name, -1, 0).isNull());
        EXPECT_TRUE(CPictureKit::framePixmap(name, 0, 1).isNull());
    }
}

TEST_F(PictureKitTest, CacheHandsOutTheSamePixmapPerNameAndRatio)
{
    const QString name = QStringLiteral("rx8c_slch_nsw_cue.png");
    const QPixmap a = CPictureKit::picture(name, 1);
    const QPixmap b = CPictureKit::picture(name, 1);
    const QPixmap c = CPictureKit::picture(name, 2);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_NE(a.cacheKey(), c.cacheKey());
    EXPECT_EQ(CPictureKit::cacheSize(), 2);
    // A fractional ratio is drawn at the next whole one and shares its cache entry.
    EXPECT_EQ(CPictureKit::picture(name, 1.5).cacheKey(), c.cacheKey());
    EXPECT_EQ(CPictureKit::picture(QStringLiteral(":/pictures/rx8c_slch_nsw_cue.png"), 1).cacheKey(), a.cacheKey());
    // After clearing, the drawing comes back the same.
    CPictureKit::clearCache();
    const QPixmap again = CPictureKit::picture(name, 1);
    EXPECT_NE(again.cacheKey(), a.cacheKey());
    EXPECT_EQ(again.toImage(), a.toImage());
}

TEST_F(PictureKitTest, DrawingRatioIsAWholeNumber)
{
    EXPECT_EQ(CPictureKit::drawingRatio(1), 1);
    EXPECT_EQ(CPictureKit::drawingRatio(1.25), 2);
    EXPECT_EQ(CPictureKit::drawingRatio(2), 2);
    EXPECT_EQ(CPictureKit::drawingRatio(2.0001), 2);
    EXPECT_EQ(CPictureKit::drawingRatio(40), 4);
    EXPECT_EQ(CPictureKit::drawingRatio(0), CPictureKit::drawingRatio(CPictureKit::defaultDevicePixelRatio()));
    EXPECT_EQ(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_cue.png")).devicePixelRatio(),
              CPictureKit::drawingRatio(0));
}

TEST_F(PictureKitTest, UnknownNamesGiveNothing)
{
    for (const char* n : {"no_such_picture.png", "", "rx8c_07.png", "rx8c_slch_nsw_cue.jpg", "/"}) {
        SCOPED_TRACE(n);
        const QString name = QString::fromLatin1(n);
        EXPECT_FALSE(CPictureKit::contains(name));
        EXPECT_FALSE(CPictureKit::info(name).isValid());
        EXPECT_TRUE(CPictureKit::picture(name).isNull());
        EXPECT_TRUE(CPictureKit::framePixmap(name, 0).isNull());
        EXPECT_TRUE(CPictureKit::image(name).isNull());
    }
    EXPECT_EQ(CPictureKit::cacheSize(), 0);
}

TEST_F(PictureKitTest, PatternNamesDrawEachValue)
{
    // The effect-value pictures: value plus an image-set base of 0, 100 or 200.
    const QPixmap quarter = CPictureKit::picture(QStringLiteral("rx8c_009.png"), 1);
    const QPixmap eighth = CPictureKit::picture(QStringLiteral("rx8c_006.png"), 1);
    const QPixmap modulation = CPictureKit::picture(QStringLiteral("rx8c_107.png"), 1);
    ASSERT_FALSE(quarter.isNull());
    EXPECT_EQ(CPictureKit::info(QStringLiteral("rx8c_107.png")).name, "rx8c_%03d.png");
    EXPECT_EQ(quarter.size(), QSize(37, 9));
    EXPECT_NE(quarter.toImage(), eighth.toImage());
    // Delay note 9 and modulation note 7 both name a quarter note.
    EXPECT_EQ(quarter.toImage(), modulation.toImage());
    EXPECT_NE(quarter.cacheKey(), modulation.cacheKey());
    EXPECT_EQ(CPictureKit::cacheSize(), 3);
}

TEST_F(PictureKitTest, TwoTimesIsDrawnNotScaled)
{
    // A 2x strip carries detail of its own: it is not the 1x strip blown up pixel by pixel.
    for (const char* n : {"rx8c_slch_nsw_library.png", "rx8c_slch_knb_type_left.png", "tarso_pref_bgnd.png"}) {
        SCOPED_TRACE(n);
        const QImage one = CPictureKit::picture(QString::fromLatin1(n), 1).toImage();
        const QImage two = CPictureKit::picture(QString::fromLatin1(n), 2).toImage();
        const QImage blown = one.scaled(one.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(two.format());
        QImage twoPlain = two;
        twoPlain.setDevicePixelRatio(1);
        EXPECT_NE(twoPlain, blown);
    }
}

TEST_F(PictureKitTest, ImagesCanBeDrawnOnOtherThreads)
{
    const QStringList names{QStringLiteral("rx8c_slch_knb_mix_left.png"), QStringLiteral("tarso_pref_bgnd.png"),
                            QStringLiteral("rx8c_sscs_sscmp_VU_on.png"), QStringLiteral("rx8c_slch_nsw_cue.png")};
    QList<QImage> fromThread;
    std::thread worker([&] {
        for (const QString& n : names)
            fromThread.append(CPictureKit::image(n, 1));
    });
    QList<QImage> here;
    for (const QString& n : names)
        here.append(CPictureKit::image(n, 1));
    worker.join();
    ASSERT_EQ(fromThread.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(fromThread[i], here[i]) << names[i].toStdString();
}

// (How long drawing takes is a benchmark's question, not a test's.)
TEST_F(PictureKitTest, EveryPictureOfTheCatalogueDraws)
{
    for (const QString& n : CPictureKit::names())
        ASSERT_FALSE(CPictureKit::image(concrete(n), 1).isNull()) << n.toStdString();
}

// The send numbers of a send composite stand beside their bars and end with
// them: none reaches below its bar, not even the last one, whose bar closes
// the picture.
TEST_F(PictureKitTest, SendNumbersEndWithTheirBars)
{
    const char* const composites[] = {"rx8c_stin_layr_bak_ch_mixst_all.png", "rx8c_mtxl_mstr_bak_matrix_mix_all.png",
                                      "rx8c_mtxl_mstr_bak_matrix_stereo.png"};
    const auto numbers = [](const QString& text) {
        QList<int> list;
        for (const QString& n : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            list.append(n.toInt());
        return list;
    };
    for (const char* name : composites) {
        const auto* entry = picturekit::CPictureCatalogue::builtIn().find(QLatin1String(name));
        ASSERT_NE(entry, nullptr) << name;
        const int header = entry->style.value(QStringLiteral("header")).toInt();
        const int margin = entry->style.value(QStringLiteral("margin")).toInt();
        const int pitch = entry->style.value(QStringLiteral("pitch")).toInt();
        const int bar = entry->style.value(QStringLiteral("bar")).toInt();
        const QList<int> bands = numbers(entry->style.value(QStringLiteral("bands")));
        const QList<int> heads = numbers(entry->style.value(QStringLiteral("heads")));
        ASSERT_EQ(bands.size(), heads.size()) << name;
        for (int ratio : {1, 2}) {
            const QImage picture = CPictureKit::picture(QLatin1String(name), ratio).toImage();
            ASSERT_EQ(picture.height(), entry->height * ratio) << name;
            int y = header;
            int send = 1;
            for (int b = 0; b < bands.size(); ++b) {
                for (int k = 0; k < 4; ++k, ++send) {
                    const int by = y + heads[b] + k * pitch;
                    // The digits' lowest row, searched from the row above the
                    // bar to two rows below it (the next number starts
                    // lower).
                    int lowest = -1;
                    for (int row = (by - 1) * ratio; row < std::min((by + bar + 2) * ratio, picture.height()); ++row) {
                        // Any trace of a digit counts, the softened edges
                        // too: lighter than the ground beside the bar.
                        const int ground = picture.pixelColor((margin - 1) * ratio, row).lightness();
                        for (int x = ratio; x < (margin - 1) * ratio; ++x)
                            if (picture.pixelColor(x, row).lightness() > ground + 8)
                                lowest = row;
                    }
                    EXPECT_GE(lowest, 0) << name << " send " << send << " at " << ratio << "x";
                    EXPECT_LT(lowest, (by + bar) * ratio) << name << " send " << send << " at " << ratio << "x";
                }
                y += bands[b];
            }
        }
    }
}
