/*
 * Draws a compressor transfer curve from five parameters of one element and channel. connectMemAPI
 * follows them and, on the GUI thread, draws once. On a refresh, process reads the values and
 * limits into a TCompressorSettings and redraws the off-screen picture only when it differs from
 * the last. repaintScreenPrimitive lays down the cached background, then the segments that
 * compressorSegments computes for the widget size.
 */
#include "mixwidgets/graphs/ccompcurve.h"

#include <QPainter>

using namespace NS_DynamicsCurve;

const QColor& CCompCurve::curveColour()
{
    // A function-local static builds the colour once and keeps the returned reference valid.
    static const QColor colour(139, 183, 212);
    return colour;
}

CCompCurve::CCompCurve(QWidget* parent, const char* name) : CFixedBackgroundGraph(parent, name)
{
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CCompCurve::~CCompCurve() { leaveFollowed(); }

QSize CCompCurve::sizeHint() const
{
    const QPixmap picture = paletteBackgroundPicture();
    return picture.isNull() ? QSize(40, 30) : picture.deviceIndependentSize().toSize();
}

void CCompCurve::connectMemAPI()
{
    if (!memAPI() || !memAPIReady())
        return;
    leaveFollowed();
    // The bound parameter is the threshold; the other four are fixed parameter numbers of the same
    // element.
    for (int p : {int(parameter), kCompGain, kCompKnee, kCompRatio, kCompType})
        follow(element, p, channel);
    // Off the GUI thread no picture is drawn here.
    if (onGuiThread()) {
        updateErasePixmap(nullptr);
        update();
    }
}

void CCompCurve::process(const quint8*, int operation, quint32)
{
    if (operation != eRefresh || !readyToDraw())
        return;
    TCompressorSettings s;
    readLimits(parameter, s.thresholdMin, s.thresholdMax);
    readLimits(kCompGain, s.gainMin, s.gainMax);
    readLimits(kCompKnee, s.kneeMin, s.kneeMax);
    readLimits(kCompRatio, s.ratioMin, s.ratioMax);
    s.threshold = static_cast<qint16>(read(parameter));
    s.gain = static_cast<qint16>(read(kCompGain));
    s.knee = static_cast<qint16>(read(kCompKnee));
    s.ratio = static_cast<qint16>(read(kCompRatio));
    s.type = static_cast<qint16>(read(kCompType));
    // Equal settings skip the redraw, so repeated refreshes cost only the reads.
    if (s == m_settings)
        return;
    m_settings = s;
    updateErasePixmap(nullptr);
    update();
}

void CCompCurve::repaintScreenPrimitive(QPainter& painter)
{
    // The background is built on the first draw and reused by every later one.
    if (m_cache.isNull()) {
        const QPixmap picture = paletteBackgroundPicture();
        if (!picture.isNull()) {
            m_cache = picture;
        } else {
            const qreal ratio = devicePixelRatioF();
            // Without a palette picture, a pixmap of the widget's size and ratio is filled with
            // the background colour.
            m_cache = QPixmap(size() * ratio);
            m_cache.setDevicePixelRatio(ratio);
            m_cache.fill(palette().color(backgroundRole()));
        }
    }
    painter.drawPixmap(0, 0, m_cache);
    // A pen one logical pixel wide, plotted on every device pixel.
    painter.setPen(QPen(curveColour(), 1, Qt::SolidLine, Qt::SquareCap));
    drawSegments(painter, compressorSegments(m_settings, size()));
}
