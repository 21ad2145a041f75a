// CVEQGraph: axis maps, scales, curves and handles.

#include "mixwidgets/graphs/cveqgraph.h"

#include "mixwidgets/graphs/devicepixels.h"
#include "mixwidgets/graphs/filters/cveq.h"
#include "platform/deskutil/nsutilities.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

const QColor kScaleColour(103, 119, 132);

// A bin truncated toward zero and kept in 16 bits; a value that is not a
// number lies far below the graph.
qint16 bin16(double v)
{
    if (std::isnan(v))
        return 32767;
    return static_cast<qint16>(std::clamp(v, -32768.0, 32767.0));
}

// [v]: trunc(v + 0.5).
long rounded(double v) { return static_cast<long>(std::trunc(v + 0.5)); }

// The scales' font: Arial at 7 points; where the machine has no Arial, DejaVu
// Sans at 7 pixels in its regular face (Arial has no light face, so the
// light weight asked for drew regular strokes; DejaVu's light face is far
// thinner).
QFont scaleFont()
{
    QFont font(QStringLiteral("Arial"));
    if (QFontDatabase::hasFamily(QStringLiteral("Arial"))) {
        font.setWeight(QFont::Light);
    } else {
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setWeight(QFont::Normal);
    }
    font.setPixelSize(7);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString levelLabel(double level, double top, double bottom)
{
    if (bottom > -10.0 && top < 10.0) {
        if (level <= -0.05)
            return QString::asprintf("%2.1f", level);
        if (level < 0.05)
            return QStringLiteral("0dB");
        return QString::asprintf("+%2.1f", level);
    }
    if (level <= -0.5)
        return QString::asprintf("%d", static_cast<int>(std::trunc(level - 0.5)));
    if (level < 0.5)
        return QStringLiteral("0dB");
    return QString::asprintf("+%d", static_cast<int>(std::trunc(level + 0.5)));
}

struct FrequencyTick {
    long f;
    bool major;
    QString label;
};

// The ticks from [fLow] to [fHigh]: every step of the current decade, a
// label at 1, 2, 5 and 10 times the step and at the top.
QList<FrequencyTick> frequencyTicks(double fLow, double fHigh)
{
    QList<FrequencyTick> ticks;
    const long low = rounded(fLow);
    const long high = rounded(fHigh);
    if (low <= 0)
        return ticks;
    long step = std::max(1L, static_cast<long>(std::pow(10.0, rounded(std::log10(static_cast<double>(low))))));
    for (long f = low; f <= high; f += step) {
        const long multiple = f / step;
        const bool major = multiple == 1 || multiple == 2 || multiple == 5 || multiple == 10 || f == high;
        QString label;
        if (major)
            label = f <= 999 ? QString::asprintf("%ld", f) : QString::asprintf("%ldk", f / 1000);
        ticks.append({f, major, label});
        if (f >= 10 * step)
            step *= 10;
    }
    return ticks;
}

} // namespace

// ---------------------------------------------------------------------------
// Axis maps

qint16 CVEQGraph::FreqToBin(double f, double low, double high, int n)
{
    return bin16(n * std::log10(f / low) / std::log10(high / low));
}

double CVEQGraph::BinToFreq(int bin, double low, double high, int n)
{
    return low * std::pow(10.0, bin * std::log10(high / low) / n);
}

qint16 CVEQGraph::LevToBin(double level, double top, double bottom, int n)
{
    return bin16(n * (top - level) / (top - bottom));
}

double CVEQGraph::BinToLev(int bin, double top, double bottom, int n)
{
    return top - (top - bottom) * bin / n;
}

QStringList CVEQGraph::verticalLabels() const
{
    QStringList labels;
    for (int i = 0; i <= 8; ++i)
        labels << levelLabel(BinToLev(i, m_levTop, m_levBottom, 8), m_levTop, m_levBottom);
    return labels;
}

QStringList CVEQGraph::horizontalLabels() const
{
    QStringList labels;
    for (const FrequencyTick& t : frequencyTicks(m_fLow, m_fHigh))
        if (t.major)
            labels << t.label;
    return labels;
}

double CVEQGraph::handleLevel(int band) const
{
    if ((band == 1 && !m_g1Enabled) || (band == 6 && !m_g6Enabled))
        return 0.0;
    return m_model->GetEqLevValue(static_cast<short>(band));
}

QPoint CVEQGraph::handlePosition(int band) const
{
    const QRect& a = m_graphArea;
    const int nW = a.right() - a.left();
    const int nH = a.bottom() - a.top();
    return {a.left() + 1 + FreqToBin(m_model->GetEqFreqValue(static_cast<short>(band)), m_fLow, m_fHigh, nW),
            a.top() + 1 + LevToBin(handleLevel(band), m_levTop, m_levBottom, nH)};
}

// ---------------------------------------------------------------------------
// Painting

void CVEQGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_pixmap.width() > 0)
        painter.drawPixmap(0, 0, m_pixmap);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setFont(scaleFont());
    painter.setPen(QPen(kScaleColour, 1, Qt::SolidLine));
    const QRect& a = m_graphArea;
    // The frame on the area's edge pixels.
    painter.drawRect(QRect(a.left(), a.top(), a.right() - a.left(), a.bottom() - a.top()));
    drawVerticalScale(painter, a);
    drawHorizontalScale(painter, a);
    drawGraph(painter, a);
}

void CVEQGraph::drawVerticalScale(QPainter& painter, const QRect& area)
{
    const int x1 = area.left();
    const int n = area.bottom() - area.top() - 1;
    const QStringList labels = verticalLabels();
    for (int i = 0; i <= 8; ++i) {
        const int y = area.top() + 1 + std::clamp(static_cast<int>(n * 0.125 * i), 0, n);
        painter.drawLine(x1 - 2, y, x1 + 1, y);
        painter.drawText(QRect(x1 - 26, y - 5, 20, 10), Qt::AlignRight | Qt::AlignVCenter, labels.at(i));
    }
}

void CVEQGraph::drawHorizontalScale(QPainter& painter, const QRect& area)
{
    const int y2 = area.bottom();
    const int n = area.right() - area.left() - 1;
    for (const FrequencyTick& t : frequencyTicks(m_fLow, m_fHigh)) {
        const int x = area.left() + 1 + std::clamp(static_cast<int>(FreqToBin(t.f, m_fLow, m_fHigh, n)), 0, n);
        if (t.major) {
            painter.drawText(QRect(x - 10, y2 + 6, 20, 10), Qt::AlignCenter, t.label);
            painter.drawLine(x, y2, x, y2 + 4);
        } else {
            painter.drawLine(x, y2, x, y2 + 2);
        }
    }
}

void CVEQGraph::drawBandCurve(QPainter& painter, int band, const QColor& colour, int width, int height)
{
    // One point per device pixel, the level unrounded and drawn smoothly, so
    // that gentle slopes show no steps at any scale; a level far off the
    // graph (or not a number) is held just outside it.
    const double decades = std::log10(m_fHigh / m_fLow);
    const QPolygonF curve = NS_DevicePixels::sampledCurve(
        NS_DevicePixels::TColumns(0.0, width, NS_DevicePixels::ratio(painter)), [&](double x) {
            const double f = m_fLow * std::pow(10.0, x * decades / width);
            const double power = m_model->filterPower(f, static_cast<short>(band));
            const double y = height * (m_levTop - power) / (m_levTop - m_levBottom);
            return std::isnan(y) ? height + 2.0 : std::clamp(y, -2.0, height + 2.0);
        });
    painter.save();
    painter.setClipRect(QRect(0, 0, width - 1, height - 1), Qt::IntersectClip); // inside the frame
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    painter.drawPolyline(curve);
    painter.restore();
}

void CVEQGraph::drawGraph(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.left() + 1, area.top() + 1);
    const int nW = area.right() - area.left();
    const int nH = area.bottom() - area.top();
    const int y0 = LevToBin(0.0, m_levTop, m_levBottom, nH);
    painter.drawLine(0, y0, nW, y0);

    // The bands in their normal colours, the selected one left for the top;
    // the whole equalizer last.
    for (int b = 6; b >= 0; --b) {
        if (b != 0 && b == m_selectedBand)
            continue;
        if (m_model->GetEqSwValue(static_cast<short>(b)) == 0)
            continue;
        drawBandCurve(painter, b, b == 0 ? kColours[0] : kColours[2 * b + 1], nW, nH);
    }
    if (m_selectedBand >= 1 && m_selectedBand <= 6 && m_model->GetEqSwValue(static_cast<short>(m_selectedBand)) != 0)
        drawBandCurve(painter, m_selectedBand, kColours[2 * m_selectedBand], nW, nH);

    const QSize picture = m_pointerPixmap.deviceIndependentSize().toSize();
    const int w = picture.width();
    const int rh = picture.height() / kPointerRows;
    for (int b = 1; b <= 6; ++b) {
        if (m_model->GetEqSwValue(static_cast<short>(b)) <= 0)
            continue;
        const int row = b - 1 + (b == m_selectedBand ? 6 : 0);
        const int fx = FreqToBin(m_model->GetEqFreqValue(static_cast<short>(b)), m_fLow, m_fHigh, nW);
        const int ly = LevToBin(handleLevel(b), m_levTop, m_levBottom, nH);
        const QPoint at(fx - w / 2, ly - rh / 2);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, row), m_pointerPixmap, QSize(1, kPointerRows), &at);
    }
    painter.restore();
}
