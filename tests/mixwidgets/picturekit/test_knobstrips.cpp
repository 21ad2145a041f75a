// Knob strips: one frame per value, the pointer turning from -135 to +135 degrees in
// frame order, and a disabled frame where the strip has one.
#include "mixwidgets/picturekit/cpicturekit.h"
#include "mixwidgets/picturekit/picturecatalogue.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

// The pointer is the only bright neutral-white thing on a knob: its centroid's clock angle
// (clockwise from twelve o'clock) around the cell centre, or NaN when there is none.
double pointerAngle(const QImage& frame)
{
    const QImage img = frame.convertToFormat(QImage::Format_ARGB32);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const int lo = qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
            const int hi = qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
            if (qAlpha(c) > 200 && lo > 200 && hi - lo < 24) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    if (n == 0)
        return std::nan("");
    const double dx = sx / n - img.width() / 2.0;
    const double dy = sy / n - img.height() / 2.0;
    return std::atan2(dx, -dy) * 180.0 / 3.14159265358979323846;
}

} // namespace

TEST(KnobStrips, PointerTurnsFromMinusToPlus135InFrameOrder)
{
    int knobs = 0;
    for (const QString& name : CPictureKit::names()) {
        const auto* e = picturekit::CPictureCatalogue::builtIn().find(name);
        if (!e || e->family != QLatin1String("knob"))
            continue;
        ++knobs;
        SCOPED_TRACE(name.toStdString());
        const int frames = e->style.value(QStringLiteral("frames")).toInt();
        const bool hasDisabled = e->style.contains(QStringLiteral("disabled"));
        // One frame per value, plus the disabled frame.
        ASSERT_EQ(frames + (hasDisabled ? 1 : 0), e->rows);
        for (const int ratio : {1, 2}) {
            double previous = -1000;
            for (int row = 0; row < frames; ++row) {
                const double a = pointerAngle(CPictureKit::framePixmap(name, row, 0, ratio).toImage());
                ASSERT_FALSE(std::isnan(a)) << "frame " << row;
                if (row == 0)
                    EXPECT_NEAR(a, -135, 12);
                if (row == frames - 1)
                    EXPECT_NEAR(a, 135, 12);
                EXPECT_GT(a, previous - 0.5) << "frame " << row;
                previous = a;
            }
        }
        if (hasDisabled) {
            const int d = e->style.value(QStringLiteral("disabled")).toInt();
            const QImage disabled = CPictureKit::framePixmap(name, d, 0, 1).toImage();
            EXPECT_TRUE(std::isnan(pointerAngle(disabled)));   // no bright pointer on the disabled look
            EXPECT_NE(disabled, CPictureKit::framePixmap(name, 0, 0, 1).toImage());
        }
    }
    EXPECT_EQ(knobs, 46);
}

TEST(KnobStrips, SteppedSelectorsStopAtEachPosition)
{
    // A four-position selector: the pointer stands at -135, -45, +45 and +135 degrees.
    const QString name = QStringLiteral("rx8c_tsh7_VEQVo_LC.png");
    ASSERT_EQ(CPictureKit::info(name).rows, 4);
    const double expected[] = {-135, -45, 45, 135};
    for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(pointerAngle(CPictureKit::framePixmap(name, row, 0, 2).toImage()), expected[row], 8) << row;
}
