// The dot matrix of the effect texts: every character the effect tables use
// has a glyph, texts are measured and fitted in whole dots, and a label
// that shows effect texts draws them dot by dot.
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/picturekit/dotmatrixfont.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using picturekit::DotMatrixFont;

namespace {

// Lit dots of a text drawn at pitch 1: one pixel each.
int litDots(const QString& text)
{
    const QSizeF size = DotMatrixFont::textSize(text, 1);
    QImage image(size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    DotMatrixFont::draw(p, QRectF(QPointF(0, 0), size), text, Qt::white, Qt::AlignLeft | Qt::AlignTop, 1);
    p.end();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == QColor(Qt::white);
    return n;
}

int bits(const DotMatrixFont::Glyph& g)
{
    int n = 0;
    for (auto column : g)
        n += __builtin_popcount(column);
    return n;
}

} // namespace

TEST(DotMatrixFont, EveryEffectCharacterHasAGlyph)
{
    // The printable characters and the console's infinity halves; the glyphs differ.
    QSet<QByteArray> seen;
    for (ushort u = 0x21; u <= 0x7E; ++u) {
        ASSERT_TRUE(DotMatrixFont::hasGlyph(QChar(u))) << u;
        const auto g = DotMatrixFont::glyph(QChar(u));
        EXPECT_GT(bits(g), 0) << u;
        const QByteArray key(reinterpret_cast<const char*>(g.data()), int(g.size()));
        EXPECT_FALSE(seen.contains(key)) << "character " << u << " looks like another";
        seen.insert(key);
        for (auto column : g)
            EXPECT_EQ(column & 0x80, 0) << u; // seven rows
    }
    EXPECT_EQ(bits(DotMatrixFont::glyph(QChar(' '))), 0);
    EXPECT_TRUE(DotMatrixFont::hasGlyph(QChar(0x10)));
    EXPECT_TRUE(DotMatrixFont::hasGlyph(QChar(0x221E)));
    EXPECT_FALSE(DotMatrixFont::hasGlyph(QChar(0x20AC)));
    EXPECT_GT(bits(DotMatrixFont::glyph(QChar(0x20AC))), 0); // an unknown character shows a box
}

TEST(DotMatrixFont, TextsAreDrawnDotByDot)
{
    EXPECT_EQ(DotMatrixFont::textSize(QStringLiteral("REV TIME"), 1), QSizeF(47, 7));
    EXPECT_EQ(DotMatrixFont::textSize(QStringLiteral("8"), 3), QSizeF(15, 21));
    // 8 characters of 6 columns less one, in a 43 x 14 value label: whole pixels.
    EXPECT_EQ(DotMatrixFont::fittingPitch(QStringLiteral("  2.6s"), QSizeF(43, 14)), 1);
    EXPECT_EQ(DotMatrixFont::fittingPitch(QStringLiteral("ON"), QSizeF(43, 14)), 2);
    for (const QString& text : {QStringLiteral("8"), QStringLiteral("REV TIME"), QStringLiteral(" -0.13dB")}) {
        int expected = 0;
        for (QChar c : text)
            expected += bits(DotMatrixFont::glyph(c));
        EXPECT_EQ(litDots(text), expected) << text.toStdString();
    }
}

// The infinity sign of a ratio takes the two cells of the console's glyph pair.
TEST(DotMatrixFont, InfinityTakesTwoCells)
{
    const QString sign = QString(QChar(0x221E));
    EXPECT_EQ(DotMatrixFont::textSize(sign, 1), DotMatrixFont::textSize(QStringLiteral("\x10\x11"), 1));
    EXPECT_EQ(litDots(sign), litDots(QStringLiteral("\x10\x11")));
    EXPECT_EQ(litDots(sign), bits(DotMatrixFont::glyph(QChar(0x10))) + bits(DotMatrixFont::glyph(QChar(0x11))));
}

// A sheet of effect texts and a label of the effect windows, at scale 1 and 2.
TEST(DotMatrixFont, EffectLabelLook)
{
    const QColor ink(236, 236, 236);
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QImage sheet(240 * scale, 120 * scale, QImage::Format_ARGB32);
        sheet.setDevicePixelRatio(scale);
        sheet.fill(QColor(20, 30, 49));
        QPainter p(&sheet);
        DotMatrixFont::draw(p, QRectF(4, 4, 232, 20), QStringLiteral("REV TIME   2.6s"), ink,
                            Qt::AlignLeft | Qt::AlignVCenter, 2, QColor(40, 52, 74));
        DotMatrixFont::draw(p, QRectF(4, 30, 232, 20), QStringLiteral("RATIO ") + QChar(0x221E) + QStringLiteral(":1"),
                            ink, Qt::AlignLeft | Qt::AlignVCenter, 2);
        DotMatrixFont::draw(p, QRectF(4, 50, 232, 14), QStringLiteral(" 1.00kHz 16.0 Hz  0.022ms"), ink,
                            Qt::AlignLeft | Qt::AlignVCenter, 1);
        DotMatrixFont::draw(p, QRectF(4, 64, 232, 52), QStringLiteral("-180.0dB"), QColor(120, 230, 140));
        p.end();
        EXPECT_TRUE(sheet.save(folder + QStringLiteral("/dotmatrix_sheet_x%1.png").arg(scale)));
    }

    CLabelDisplay label;
    label.resize(43, 14);
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, ink);
    pal.setColor(QPalette::Window, QColor(59, 80, 94));
    label.setPalette(pal);
    label.setAlignment(Qt::AlignCenter);
    label.setText(QStringLiteral("+12.0dB"));
    const QImage plain = label.grab().toImage();
    label.setDotMatrix(true);
    EXPECT_TRUE(label.dotMatrix());
    const QImage dots = label.grab().toImage();
    EXPECT_NE(plain, dots);
    // Every lit pixel of the dot label is the ink itself: no anti-aliased font edges.
    int lit = 0;
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x) {
            const QColor c = dots.pixelColor(x, y);
            if (c != QColor(59, 80, 94)) {
                EXPECT_EQ(c, ink) << x << "," << y;
                ++lit;
            }
        }
    int expected = 0;
    for (QChar c : QStringLiteral("+12.0dB"))
        expected += bits(DotMatrixFont::glyph(c));
    EXPECT_EQ(lit, expected);
    EXPECT_TRUE(dots.save(folder + QStringLiteral("/dotmatrix_label.png")));
    EXPECT_TRUE(label.setProperty("dotMatrix", false));
    EXPECT_FALSE(label.dotMatrix());
}
