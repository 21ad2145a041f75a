/*
 * A label that draws its own look into a cached pixmap: a background, either a plain colour or one
 * row of a strip, with the text on top as plain text or dot matrix. Painting only blits that
 * pixmap, redrawing it first when QLabel's text or alignment changed without passing through this
 * class. Text is kept in a current slot, and the alternative display shows m_alternative until a
 * delayed end restores the slot's text. Double clicking an editable label opens a number entry
 * whose accepted number comes back as valueChanged.
 */
#include "mixwidgets/controls/clabeldisplay.h"

#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/picturekit/dotmatrixfont.h"
#include "parambind/tmemproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAlignment((alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter);
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
}

CLabelDisplay::~CLabelDisplay() { delete m_preprocessor; }

void CLabelDisplay::setEditTextPreprocessor(CEditTextPreprocessor* preprocessor)
{
    // The label owns its preprocessor: a replaced one is freed here rather
    // than leaked.
    if (preprocessor == m_preprocessor)
        return;
    delete m_preprocessor;
    m_preprocessor = preprocessor;
}

void CLabelDisplay::setText(const QString& text)
{
    // Whatever QLabel shows now is adopted first, so a text set behind this class's back is
    // compared correctly.
    adoptShownText();
    QString& slot = currentSlot();
    if (m_textSet && slot == text)
        return;
    slot = text;
    showText(text);
}

// Drops the last two characters, so "12dB" becomes "12"; shorter strings become empty.
void CLabelDisplay::setTextNoUnit(const QString& text) { setText(text.left(qMax(0, text.size() - 2))); }

void CLabelDisplay::adoptShownText()
{
    QString& slot = currentSlot();
    const QString shown = QLabel::text();
    if (slot == shown)
        return;
    slot = shown;
    m_textSet = true;
}

void CLabelDisplay::showText(const QString& text)
{
    m_textSet = true;
    QLabel::setText(text);
    render();
}

void CLabelDisplay::altDisplayBegin()
{
    // Only acts on the GUI thread. Begins nest: each one raises m_altCount.
    if (!TMemProxy::onGuiThread())
        return;
    adoptShownText();
    ++m_altCount;
    showText(m_alternative);
}

void CLabelDisplay::altDisplayEnd()
{
    if (!TMemProxy::onGuiThread())
        return;
    // The end only schedules the restore, kAltDisplayDelayMs later, and only when a begin is still
    // counted.
    if (m_altCount > 0)
        QTimer::singleShot(kAltDisplayDelayMs, this, &CLabelDisplay::handle_altDisplayEnd);
}

void CLabelDisplay::handle_altDisplayEnd()
{
    // Guards against more scheduled ends than begins.
    if (m_altCount <= 0)
        return;
    adoptShownText();
    --m_altCount;
    showText(currentSlot());
}

// The colour is ignored; the only effect is to take strong focus.
void CLabelDisplay::setFocusColor(const QColor&) { setFocusPolicy(Qt::StrongFocus); }

void CLabelDisplay::acceptNum(double number)
{
    setFocus();
    emit valueChanged(number);
}

void CLabelDisplay::updateErasePixmap(QPixmap* pixmap)
{
    if (pixmap) {
        m_fixedBackground = true;
        m_background = *pixmap;
        update();
        return;
    }
    m_fixedBackground = false;
    drawLook();
    update();
}

void CLabelDisplay::drawLook()
{
    m_drawnText = QLabel::text();
    m_drawnAlignment = alignment();
    const QSize size = this->size();
    if (size.isEmpty()) {
        m_background = QPixmap();
        return;
    }
    // Drawn at the screen's pixel ratio, so that the text stays sharp at 200 %.
    const qreal dpr = devicePixelRatioF();
    QPixmap look((QSizeF(size) * dpr).toSize());
    look.setDevicePixelRatio(dpr);
    look.fill(Qt::transparent);
    const QRect area(QPoint(0, 0), size);
    QPainter painter(&look);
    const bool enabled = isEnabled();
    // A plain fill is used when there is no strip, no rows, or a one-row strip while disabled,
    // since that strip has no separate disabled row. Otherwise an enabled label uses row 0 and a
    // disabled one the last row; with 2 rows that is row 1.
    if (m_strip.isNull() || m_rows < 1 || (m_rows <= 1 && !enabled)) {
        painter.fillRect(area, enabled ? palette().color(backgroundRole()) : QColor(52, 54, 63));
    } else {
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, enabled ? 0 : m_rows - 1), m_strip, QSize(1, m_rows));
    }
    // A disabled label draws its text only with m_greyOnDisable, and then in grey.
    if (enabled || m_greyOnDisable) {
        const QColor ink = enabled ? palette().color(foregroundRole()) : QColor(128, 128, 128);
        if (m_dotMatrix) {
            picturekit::DotMatrixFont::draw(painter, area, m_drawnText, ink, m_drawnAlignment);
        } else {
            painter.setFont(font());
            painter.setPen(ink);
            painter.drawText(area, static_cast<int>(m_drawnAlignment), m_drawnText);
        }
    }
    painter.end();
    m_background = look;
}

void CLabelDisplay::setDotMatrix(bool on)
{
    if (on == m_dotMatrix)
        return;
    m_dotMatrix = on;
    render();
}

void CLabelDisplay::render()
{
    // With a fixed background in place nothing is redrawn.
    if (!m_fixedBackground)
        updateErasePixmap(nullptr);
}

void CLabelDisplay::paintEvent(QPaintEvent*)
{
    // QLabel's own setters change the text or the alignment without passing
    // through this class; they ask for this paint, which draws what they set.
    if (!m_fixedBackground && (QLabel::text() != m_drawnText || alignment() != m_drawnAlignment)) {
        adoptShownText();
        drawLook();
    }
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void CLabelDisplay::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        render();
}

void CLabelDisplay::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    render();
}

void CLabelDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_editable) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    openNumberEntry();
}

void CLabelDisplay::openNumberEntry()
{
    if (!m_numEdit) {
        m_numEdit = new NS_Utilities::CNumEdit(this);
        connect(m_numEdit, &NS_Utilities::CNumEdit::numberProposed, this, &CLabelDisplay::acceptNum);
    }
    QString text = QLabel::text();
    QString format = m_editFormat;
    // The preprocessor may rewrite both text and format. Only a null format falls back to "%.1f";
    // an empty but non-null one is passed on unchanged.
    if (m_preprocessor)
        m_preprocessor->preprocess(text, format);
    m_numEdit->doEdit(text, format.isNull() ? QStringLiteral("%.1f") : format);
}
