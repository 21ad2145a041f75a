#pragma once
// What the graph tests use to compare a graph drawn at 100 % with the same
// graph drawn at 200 %: a picture drawn at a device-pixel ratio, how much of
// a 200 % picture lies between whole logical rows, and whether the two
// mark the same places.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace RatioPictures {

// draw's picture of a logical size at a ratio, on opaque black.
inline QImage render(const QSize& size, int ratio, const std::function<void(QPainter&)>& draw)
{
    QImage picture(size * ratio, QImage::Format_ARGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    draw(painter);
    painter.end();
    return picture.convertToFormat(QImage::Format_RGB32);
}

// What a test looks for in a picture: the pixel at (x, y), device pixels,
// of colour c belongs to the graph's curve, area or bars.
using TMarked = std::function<bool(int x, int y, QRgb c)>;

// Of the device columns of a 200 % picture, those whose topmost marked pixel
// lies on an odd row or those where it lies on an even row, whichever are
// fewer: how often the picture's top edge lies between two logical rows. A
// 100 % picture scaled up, wherever its pens put the edge, keeps one parity.
inline int intermediateRows(const QImage& twice, const TMarked& marked)
{
    int odd = 0;
    int even = 0;
    for (int x = 0; x < twice.width(); ++x) {
        for (int y = 0; y < twice.height(); ++y) {
            if (marked(x, y, twice.pixel(x, y))) {
                (y % 2 != 0 ? odd : even) += 1;
                break;
            }
        }
    }
    return std::min(odd, even);
}

// The picture brought down to logical pixels: a logical pixel is marked
// where any of its device pixels is.
inline QImage marks(const QImage& picture, const TMarked& marked)
{
    const int ratio = static_cast<int>(picture.devicePixelRatio());
    QImage out(picture.size() / ratio, QImage::Format_Mono);
    out.fill(0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (marked(x, y, picture.pixel(x, y)))
                out.setPixel(x / ratio, y / ratio, 1);
    return out;
}

// The marked pixels of a that lie further than one pixel (either way) from
// every marked pixel of b.
inline int strayMarks(const QImage& a, const QImage& b)
{
    int stray = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixelIndex(x, y) == 0)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && b.pixelIndex(x + dx, y + dy) != 0;
            stray += near ? 0 : 1;
        }
    }
    return stray;
}

// The number of marked pixels.
inline int markCount(const QImage& m)
{
    int n = 0;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            n += m.pixelIndex(x, y) != 0 ? 1 : 0;
    return n;
}

// A graph drawn at 100 % (once) and at 200 % (twice): the 200 % picture
// has its top edge between two logical rows in at least `least` device
// columns, and each picture marks (nearly) only places within one pixel of
// a mark of the other. Leaves both pictures in the test build's artefacts as name.png
// and name@2x.png.
inline void expectSharpAtTwice(const QString& name, const QImage& once, const QImage& twice, const TMarked& marked,
                               int least)
{
#ifdef RX8C_ARTEFACT_DIR
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    if (QDir().mkpath(folder)) {
        once.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        twice.save(folder + QLatin1Char('/') + name + QStringLiteral("@2x.png"));
    }
#endif
    ASSERT_EQ(twice.size(), once.size() * 2) << name.toStdString();
    EXPECT_GE(intermediateRows(twice, marked), least) << name.toStdString();
    const QImage a = marks(once, marked);
    const QImage b = marks(twice, marked);
    EXPECT_GT(markCount(a), 0) << name.toStdString();
    // Values of less than a logical pixel, which 100 % rounds away, may show
    // as a device pixel of their own: one in a hundred at most.
    EXPECT_LE(strayMarks(a, b), markCount(a) / 100) << name.toStdString() << ": drawn at 100 % only";
    EXPECT_LE(strayMarks(b, a), markCount(b) / 100) << name.toStdString() << ": drawn at 200 % only";
}

} // namespace RatioPictures
