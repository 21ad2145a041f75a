/*
 * Draws a gate's static transfer curve over an optional background picture, reading its settings
 * from the memory API and never writing back. connectMemAPI follows threshold, range and type;
 * process copies their values and limits into m_settings on refresh and schedules a repaint;
 * repaintScreenPrimitive clamps those settings before gateSegments turns them into the drawn
 * lines.
 */
#include "mixwidgets/graphs/cgatecurve.h"

#include "mixwidgets/graphs/ccompcurve.h"

#include <QPainter>

using namespace NS_DynamicsCurve;

CGateCurve::CGateCurve(QWidget* parent, const char* name) : CFixedBackgroundGraph(parent, name)
{
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CGateCurve::~CGateCurve() { leaveFollowed(); }

QSize CGateCurve::sizeHint() const
{
    return m_pixmap.isNull() ? QSize(40, 30) : m_pixmap.deviceIndependentSize().toSize();
}

void CGateCurve::connectMemAPI()
{
    if (!memAPI() || !memAPIReady())
        return;
    // Drops earlier follows first, so a rebinding does not keep following the old address too.
    leaveFollowed();
    for (int p : {int(parameter), kGateRange, kGateType})
        follow(element, p, channel);
}

void CGateCurve::process(const quint8*, int operation, quint32)
{
    if (operation != eRefresh || !readyToDraw())
        return;
    readLimits(parameter, m_settings.thresholdMin, m_settings.thresholdMax);
    m_settings.threshold = static_cast<qint16>(read(parameter));
    readLimits(kGateRange, m_settings.rangeMin, m_settings.rangeMax);
    m_settings.range = static_cast<qint16>(read(kGateRange));
    m_settings.type = static_cast<qint16>(read(kGateType));
    updateErasePixmap(nullptr);
    update();
}

void CGateCurve::repaintScreenPrimitive(QPainter& painter)
{
    // Clamping here also stores the clamped values, which settings() then returns.
    m_settings = clampedGate(m_settings);
    if (!m_pixmap.isNull())
        painter.drawPixmap(0, 0, m_pixmap);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(QPen(CCompCurve::curveColour(), 1, Qt::SolidLine, Qt::SquareCap));
    drawSegments(painter, gateSegments(m_settings, size()));
}
