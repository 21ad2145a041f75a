// Fader caps and the grooves with their scale behind the graphic-EQ faders.
#include "mixwidgets/picturekit/paintkit.h"

#include <QLinearGradient>

#include <cmath>

namespace picturekit {

void drawFaderCap(QPainter& p, const PictureJob& job)
{
    // Rows named "disabled" in the "rows" list get a face mixed towards dark grey.
    // QStringList::value returns an empty string past the end of the list, so rows without an
    // entry keep the plain base colour.
    const QColor base = job.colour(QStringLiteral("colour"), QColor(200, 200, 204));
    const QStringList roles = job.list(QStringLiteral("rows"));
    const bool small = job.flag(QStringLiteral("small"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        const bool disabled = roles.value(row) == QLatin1String("disabled");
        const QColor face = disabled ? mix(base, QColor(60, 60, 66), 0.7) : base;
        // Inset by half a pixel so the one-pixel outline falls on pixel centres and stays crisp.
        const QRectF body(0.5, 0.5, cell.width() - 1, cell.height() - 1);
        // Concave cap: light at both ends, darker towards the middle line.
        QLinearGradient g(0, 0, 0, cell.height());
        g.setColorAt(0, face.lighter(125));
        g.setColorAt(0.45, face.darker(160));
        g.setColorAt(0.5, face.darker(190));
        g.setColorAt(0.55, face.darker(160));
        g.setColorAt(1, face.lighter(110));
        p.setPen(QPen(QColor(10, 10, 12), 1.0));
        p.setBrush(g);
        p.drawRoundedRect(body, small ? 1.5 : 2.5, small ? 1.5 : 2.5);
        // Grip ridges.
        if (!small) {
            // Ridges are drawn every 3 px from y = 3.5, and any within 3 px of the middle are
            // skipped so they do not run into the centre line. For a 14 px cap the loop tries 3.5,
            // 6.5 and 9.5; the middle is 7, so 6.5 and 9.5 are skipped and only 3.5 is drawn.
            for (qreal y = 3.5; y < cell.height() - 3; y += 3) {
                if (qAbs(y - cell.height() / 2) < 3)
                    continue;
                p.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
                p.drawLine(QPointF(2, y), QPointF(cell.width() - 2, y));
                p.setPen(QPen(QColor(255, 255, 255, 50), 1.0));
                p.drawLine(QPointF(2, y + 1), QPointF(cell.width() - 2, y + 1));
            }
        }
        // Centre line.
        const qreal mid = std::floor(cell.height() / 2) + 0.5;
        p.setPen(QPen(disabled ? QColor(150, 150, 150) : QColor(255, 255, 255), 1.0));
        p.drawLine(QPointF(1.5, mid), QPointF(cell.width() - 1.5, mid));
        p.setPen(QPen(QColor(0, 0, 0, 180), 1.0));
        p.drawLine(QPointF(1.5, mid + 1), QPointF(cell.width() - 1.5, mid + 1));
    });
}

// Each cell gets the panel fill, a dB scale for that row's range, one dark slot per fader and the
// band labels above. The numbers are pixel positions of the fader cells; their defaults describe
// 31 faders 19 px apart.
void drawGroove(QPainter& p, const PictureJob& job)
{
    const int count = job.intParam(QStringLiteral("count"), 31);
    const int x0 = job.intParam(QStringLiteral("x0"), 25);
    const int pitch = job.intParam(QStringLiteral("pitch"), 19);
    const int y0 = job.intParam(QStringLiteral("y0"), 22);
    const int fw = job.intParam(QStringLiteral("fw"), 16);
    const int fh = job.intParam(QStringLiteral("fh"), 79);
    const int capH = job.intParam(QStringLiteral("capH"), 14);
    const QList<int> ranges = job.intList(QStringLiteral("ranges"));
    static const char* bands[] = {"20",   "25",   "31.5", "40",   "50",  "63",   "80",  "100", "125", "160", "200",
                                  "250",  "315",  "400",  "500",  "630", "800",  "1k",  "1.25k", "1.6k", "2k", "2.5k",
                                  "3.15k", "4k",  "5k",   "6.3k", "8k",  "10k",  "12.5k", "16k", "20k"};
    const QColor label = job.theme(QStringLiteral("label"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        p.fillRect(QRectF(QPointF(0, 0), cell), job.theme(QStringLiteral("panel")));
        // The scale spans the travel of the cap's centre, from half a cap below y0 to half a cap
        // above the fader's bottom. With the defaults that is 29 .. 94.
        const qreal top = y0 + capH / 2.0;
        const qreal bottom = y0 + fh - capH / 2.0;
        const int range = ranges.value(row, 15);
        // A positive range gives a symmetric scale from +range to -range. Any other value puts 0
        // dB at the top and the range below it, for a cut-only scale. For example, -12 gives 0 ..
        // -12.
        const qreal hi = range > 0 ? range : 0;
        const qreal lo = range > 0 ? -range : range;
        // Linear mapping from dB to y, with hi at the top and lo at the bottom. With the defaults
        // and range 15, 0 dB lands at 29 + 15 / 30 * 65 = 61.5.
        const auto yOf = [&](qreal db) { return top + (hi - db) / (hi - lo) * (bottom - top); };
        // Scale lines at the extremes, halves and 0 dB.
        QList<qreal> marks;
        if (range > 0)
            marks = {hi, hi / 2, 0, lo / 2, lo};
        else
            marks = {0, lo / 4, lo / 2, 3 * lo / 4, lo};
        // The right edge of the last fader: 25 + 19 * 30 + 16 = 611 with the defaults. The
        // right-hand labels start just past it.
        const qreal right = x0 + pitch * (count - 1) + fw;
        for (const qreal m : marks) {
            const qreal y = std::floor(yOf(m)) + 0.5;
            p.setPen(QPen(m == 0 ? withAlpha(label, 140) : withAlpha(label, 60), 1.0));
            p.drawLine(QPointF(x0 - 3, y), QPointF(right + 2, y));
            // Only positive marks get an explicit plus sign. QString::number already prints "0"
            // and a minus sign, and fractional halves appear as, for example, "7.5".
            const QString t = m > 0 ? QStringLiteral("+%1").arg(m) : QString::number(m);
            drawFittedText(p, QRectF(0, y - 4, x0 - 4, 8), t, label, 7, Qt::AlignRight | Qt::AlignVCenter, false);
            drawFittedText(p, QRectF(right + 3, y - 4, cell.width() - right - 3, 8), t, label, 7,
                           Qt::AlignLeft | Qt::AlignVCenter, false);
        }
        for (int i = 0; i < count; ++i) {
            const qreal cx = x0 + pitch * i + fw / 2.0;
            const QRectF slot(cx - 1.5, top - 2, 3, bottom - top + 4);
            p.fillRect(slot, QColor(6, 6, 8));
            p.fillRect(QRectF(slot.right(), slot.top(), 0.8, slot.height()), withAlpha(job.theme(QStringLiteral("light")), 160));
            // Labels are drawn only while i is inside the bands table. Every third band (20, 40,
            // 80, ...) uses the title colour and a true last argument.
            if (i < int(sizeof bands / sizeof bands[0]))
                drawFittedText(p, QRectF(cx - pitch / 2.0, 3, pitch, 10), QString::fromLatin1(bands[i]),
                               i % 3 == 0 ? job.theme(QStringLiteral("title")) : label, 7, Qt::AlignCenter, i % 3 == 0);
        }
    });
}

} // namespace picturekit
