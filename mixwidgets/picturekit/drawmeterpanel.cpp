// The backgrounds of the meter windows: the window's panel with, for each
// row of meter strips, the channel numbers over the strips, a scale beside
// the meters and a well behind each meter; the row captions and titles are
// the picture's placed texts.
//
// Style keys (coordinates in the picture):
//   x0      the left edge of the strips
//   rows    the top of each strip row
//   meter   the top of the meter in its strip and its height
//   kinds   per row: chN (24 channel strips numbered from N, 25 pixels a
//           strip, 8 more after every eighth), stN (N strips at that pitch
//           numbered 1L, 1R, 2L ...), pairs (16 strips in pairs, 30 pixels
//           a strip, 10 more between pairs, the second eight 71 further on,
//           numbered 1L .. 4R twice)
//   ticks   the scale: label,y pairs separated by "/", y from the meter's top
//   frames  outlines around controls: x,y,w,h separated by "/"
#include "mixwidgets/picturekit/paintkit.h"

#include <cmath>

namespace picturekit {

namespace {

constexpr int kStripWidth = 20;
constexpr int kMeterLeft = 5;
constexpr int kMeterWidth = 11;

struct StripPlace {
    int x;
    QString number;
};

QList<StripPlace> rowStrips(const QString& kind)
{
    QList<StripPlace> out;
    if (kind.startsWith(QLatin1String("ch"))) {
        const int first = kind.mid(2).toInt();
        for (int d = 0; d < 24; ++d)
            out.append({25 * d + 8 * (d / 8), QString::number(first + d)});
    } else if (kind.startsWith(QLatin1String("st"))) {
        const int count = kind.mid(2).toInt();
        for (int d = 0; d < count; ++d)
            out.append({25 * d + 8 * (d / 8), QStringLiteral("%1%2").arg(d / 2 + 1).arg(d % 2 ? 'R' : 'L')});
    } else if (kind == QLatin1String("pairs")) {
        for (int d = 0; d < 16; ++d)
            out.append({30 * d + 10 * (d / 2) + (d > 7 ? 71 : 0),
                        QStringLiteral("%1%2").arg(d % 8 / 2 + 1).arg(d % 2 ? 'R' : 'L')});
    }
    return out;
}

} // namespace

void drawMeterPanel(QPainter& p, const PictureJob& job)
{
    const QSizeF size(job.entry().width, job.entry().height);
    const QColor window = job.theme(QStringLiteral("window"));
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, window.lighter(112));
    g.setColorAt(0.08, window);
    g.setColorAt(1, window.darker(112));
    p.fillRect(QRectF(QPointF(0, 0), size), g);
    grain(p, QRectF(QPointF(0, 0), size), 5, 2);
    bevelRect(p, QRectF(QPointF(0, 0), size), Qt::transparent, job.theme(QStringLiteral("light")),
              job.theme(QStringLiteral("edge")));

    const int x0 = job.intParam(QStringLiteral("x0"));
    const QList<int> rows = job.intList(QStringLiteral("rows"));
    const QList<int> meter = job.intList(QStringLiteral("meter"));
    const int meterTop = meter.value(0), meterHeight = meter.value(1);
    const QStringList kinds = job.list(QStringLiteral("kinds"));
    const QColor label = job.theme(QStringLiteral("label"));
    const QColor text = job.theme(QStringLiteral("text"));

    QList<QPair<QString, int>> ticks;
    for (const QString& t : job.param(QStringLiteral("ticks")).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QStringList v = t.split(QLatin1Char(','));
        if (v.size() == 2)
            ticks.append({v[0], v[1].toInt()});
    }

    for (int r = 0; r < rows.size() && r < kinds.size(); ++r) {
        const int top = rows[r] + meterTop;
        const QList<StripPlace> strips = rowStrips(kinds[r]);
        for (const StripPlace& s : strips) {
            const qreal x = x0 + s.x;
            // A sunken well behind the meter, the number over the strip.
            wellRect(p, QRectF(x + kMeterLeft - 1, top - 1, kMeterWidth + 2, meterHeight + 2), QColor(8, 8, 10),
                     job.theme(QStringLiteral("edge")), job.theme(QStringLiteral("light")));
            drawFittedText(p, QRectF(x - 2, rows[r] - 10, kStripWidth + 4, 8), s.number, text, 8, Qt::AlignCenter,
                           false);
        }
        // The scale left of the row, its marks reaching to the first meter.
        for (const auto& [name, y] : ticks) {
            const qreal ty = std::floor(top + y) + 0.5;
            p.setPen(QPen(withAlpha(label, 170), 1));
            p.drawLine(QPointF(x0 - 5, ty), QPointF(x0 + 3, ty));
            drawFittedText(p, QRectF(x0 - 27, ty - 4, 21, 8), name, label, 7, Qt::AlignRight | Qt::AlignVCenter,
                           false);
        }
    }
    for (const QString& f : job.param(QStringLiteral("frames")).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QStringList v = f.split(QLatin1Char(','));
        if (v.size() != 4)
            continue;
        const QRectF r(v[0].toDouble() + 0.5, v[1].toDouble() + 0.5, v[2].toDouble() - 1, v[3].toDouble() - 1);
        p.setPen(QPen(job.theme(QStringLiteral("edge")), 1));
        p.setBrush(job.theme(QStringLiteral("panel")));
        p.drawRoundedRect(r, 3, 3);
        p.setPen(QPen(withAlpha(job.theme(QStringLiteral("light")), 120), 1));
        p.drawLine(QPointF(r.left() + 3, r.bottom() + 1), QPointF(r.right() - 3, r.bottom() + 1));
    }
    drawPlacedTexts(p, job, 0, 8);
}

} // namespace picturekit
