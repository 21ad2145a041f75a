// CVEQGraph: picking a band handle and dragging it. The pick and the drag
// work on a grid one pixel larger than the drawing's, as the console's
// editor does.

#include "mixwidgets/graphs/cveqgraph.h"

#include "mixwidgets/graphs/filters/cveq.h"

#include <QMouseEvent>

#include <cmath>

int CVEQGraph::pickDistance(const QPoint& at, double frequency, double level) const
{
    const QRect& a = m_graphArea;
    const int nW = a.right() - a.left() + 1;
    const int nH = a.bottom() - a.top() + 1;
    const int dx = (at.x() - a.left()) - FreqToBin(frequency, m_fLow, m_fHigh, nW);
    const int dy = (at.y() - a.top()) - LevToBin(level, m_levTop, m_levBottom, nH);
    return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void CVEQGraph::SearchPoint(const QPoint& at, qint16 band)
{
    if (m_model->GetEqSwValue(band) == 0)
        return;
    const double frequency = m_model->GetEqFreqValue(band);
    // The band's stored gain, also where its handle is drawn at 0 dB.
    const double level = m_model->GetEqLevValue(band);
    const int distance = pickDistance(at, frequency, level);
    const int limit = m_pickFreqTag < 0 ? distance + 1 : pickDistance(at, m_pickFreq, m_pickLevel);
    if (distance >= limit)
        return;
    m_pickFreqTag = GetFreqTag(band);
    m_pickLevTag = GetLevTag(band);
    m_pickQTag = GetQTag(band);
    m_selectedBand = static_cast<quint16>(band);
    m_pickFreq = static_cast<float>(frequency);
    m_pickLevel = static_cast<float>(level);
    m_pickQ = static_cast<float>(m_model->GetEqQValue(band));
}

void CVEQGraph::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !m_graphArea.contains(at))
        return;
    m_dragging = true;
    m_press = at;
    SetVolatileData(-1, 0.0f);
    m_pickQTag = m_pickFreqTag = m_pickLevTag = -1;
    m_selectedBand = 0;
    for (qint16 b = 1; b <= 6; ++b)
        SearchPoint(at, b);
    if (m_pickFreqTag < 0)
        return; // nothing picked: the moves of this press write nothing
    m_levelDraggable = !((m_selectedBand == 1 && !m_g1Enabled) || (m_selectedBand == 6 && !m_g6Enabled));
    SetVolatileData(m_pickFreqTag, m_pickFreq);
    m_pressFreq = m_pickFreq;
    m_pressLevel = m_pickLevel;
    m_pressQ = m_pickQ;
    const QRect& a = m_graphArea;
    if (at.x() > a.left() && at.x() < a.right() && at.y() > a.top() && at.y() < a.bottom())
        repaint();
}

void CVEQGraph::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || m_pickFreqTag < 0)
        return;
    const QPoint at = event->position().toPoint();
    const QRect& a = m_graphArea;
    const int nW = a.right() - a.left() + 1;
    const int nH = a.bottom() - a.top() + 1;
    if (m_levelDraggable) {
        const int bin = LevToBin(m_pressLevel, m_levTop, m_levBottom, nH) + (at.y() - m_press.y());
        m_pickLevel = static_cast<float>(BinToLev(bin, m_levTop, m_levBottom, nH));
        SetVolatileData(m_pickLevTag, m_pickLevel);
        valueChanged();
    }
    const int bin = FreqToBin(m_pressFreq, m_fLow, m_fHigh, nW) + (at.x() - m_press.x());
    m_pickFreq = static_cast<float>(BinToFreq(bin, m_fLow, m_fHigh, nW));
    SetVolatileData(m_pickFreqTag, m_pickFreq);
    valueChanged();
}

void CVEQGraph::mouseReleaseEvent(QMouseEvent*)
{
    m_selectedBand = 0;
    m_dragging = false;
    SetVolatileData(-1, 0.0f);
    update();
}
