// The look of the console's effect display: every effect text (parameter
// names, value texts, limits) is drawn in a 5 x 7 dot matrix, one column of
// dots between characters, as the console's display shows it. The font the
// forms name for it is not on the machine, so the effect windows draw their
// texts with this matrix instead; every other text keeps the DejaVu
// fall-back of the picture kit.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>

namespace picturekit {

class DotMatrixFont {
public:
    static constexpr int kColumns = 5;  // dots across a character
    static constexpr int kRows = 7;     // dots down a character
    static constexpr int kAdvance = 6;  // columns from one character to the next

    // The columns of a character, bit 0 the top row. Characters outside the
    // font show as a hollow box. The console's glyph bytes 0x10 and 0x11 are
    // the two halves of its infinity sign; U+221E is drawn as that pair and
    // takes two character cells.
    using Glyph = std::array<std::uint8_t, kColumns>;
    static Glyph glyph(QChar c);
    static bool hasGlyph(QChar c);

    // The size of a text whose dots stand `pitch` pixels apart.
    static QSizeF textSize(const QString& text, qreal pitch);
    // The largest pitch (whole pixels, at least 1) at which the text fits the box.
    static qreal fittingPitch(const QString& text, const QSizeF& box);

    // Draws the text's lit dots in `on` (and its unlit dots in `off`, unless
    // transparent) aligned in the box; pitch 0 fits the text to the box.
    static void draw(QPainter& painter, const QRectF& box, const QString& text, const QColor& on,
                     Qt::Alignment alignment = Qt::AlignCenter, qreal pitch = 0,
                     const QColor& off = QColor(Qt::transparent));
};

} // namespace picturekit
