/*
 * Gathers helpers for the controls: a faded grey copy of a pixmap, one cell cut from an image
 * strip, and a time value moved on a rounded grid. It also turns modifier keys into button-state
 * bits and provides CNumEdit, a hidden line edit laid over its parent for typing a number. doEdit
 * opens the edit; acceptInput then emits the parsed number, or abort hides it. Escape, losing
 * focus and text that is not a number all abort, and m_open makes each close happen once.
 */
#include "mixwidgets/controls/widgetutilities.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace NS_Utilities {

QImage applyGreyTransformation(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Lighter grey, so a disabled look reads as faded.
            const int grey = (qGray(c) + 128) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    image.setDevicePixelRatio(pixmap.devicePixelRatio());
    return image;
}

QPixmap stripCell(const QPixmap& strip, const QPoint& cell, const QSize& grid)
{
    if (strip.isNull() || grid.width() < 1 || grid.height() < 1)
        return {};
    // A 32x128 strip on a 1x4 grid gives 32x32 cells, and cell (0,2) starts at y 64; any remainder
    // of the division is dropped.
    const int w = strip.width() / grid.width();
    const int h = strip.height() / grid.height();
    QPixmap piece = strip.copy(cell.x() * w, cell.y() * h, w, h);
    piece.setDevicePixelRatio(strip.devicePixelRatio());
    return piece;
}

int timeStep(int value, int step, double samplesPerUnit)
{
    // Samples per tenth of a unit, truncated; zero or less leaves the value unchanged.
    const std::int64_t perTenth = static_cast<std::int64_t>(std::trunc(samplesPerUnit * 10));
    if (perTenth <= 0)
        return value;
    // 64-bit: a value counted in samples times 10000 leaves 32 bits after a
    // few seconds.
    const std::int64_t t = (static_cast<std::int64_t>(value) * 10000) / perTenth;
    // The value is rounded to the nearest tenth of a unit, then moved by step tenths. With 48000
    // per unit and value 100000, t is 2083 and q is 21. Step 1 then gives 22 tenths, which is
    // 105600.
    const std::int64_t q = (t + 50) / 100;
    const std::int64_t result = ((q + step) * static_cast<std::int64_t>(std::trunc(samplesPerUnit * 1000))) / 10000;
    // Clamped, so an out-of-range result saturates instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX));
}

int buttonState(Qt::KeyboardModifiers mods)
{
    int state = 0;
    if (mods & Qt::ShiftModifier)
        state |= kShiftButton;
    if (mods & Qt::ControlModifier)
        state |= kControlButton;
    if (mods & Qt::AltModifier)
        state |= kAltButton;
    if (mods & Qt::MetaModifier)
        state |= kMetaButton;
    return state;
}

int modifierState()
{
    return buttonState(QApplication::keyboardModifiers());
}

int adjustFontSizeForMac(int pointSize)
{
    return pointSize;
}

CNumEdit::CNumEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Starts hidden; only doEdit shows it.
    hide();
    connect(this, &QLineEdit::returnPressed, this, &CNumEdit::acceptInput);
}

QWidget* CNumEdit::doEdit(const QString& text, const QString& format)
{
    QWidget* over = parentWidget();
    if (!over)
        return nullptr;
    QString shown = text.trimmed();
    bool ok = false;
    // The shown text may carry a unit after the number.
    const double number = shown.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    if (ok && !format.isEmpty())
        shown = QString::asprintf(format.toLatin1().constData(), number);
    setText(shown);
    // Covers the whole parent, so the edit sits exactly over the control.
    setGeometry(over->rect());
    selectAll();
    m_open = true;
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    return this;
}

void CNumEdit::acceptInput()
{
    if (!m_open)
        return;
    bool ok = false;
    const double number = text().trimmed().toDouble(&ok);
    // Text that is not a number closes the edit as aborted rather than leaving it open.
    if (!ok) {
        abort();
        return;
    }
    // Cleared before hide, since hiding can move the focus away; focusOutEvent would then abort
    // the same edit a second time.
    m_open = false;
    hide();
    emit numberProposed(number);
    emit inputAccepted(number);
}

void CNumEdit::abort()
{
    if (!m_open)
        return;
    m_open = false;
    hide();
    emit inputAborted(text().toDouble());
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        abort();
        return;
    }
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        acceptInput();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    // Losing focus, for example by clicking elsewhere, abandons the typed number.
    QLineEdit::focusOutEvent(event);
    abort();
}

} // namespace NS_Utilities
