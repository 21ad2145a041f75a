#include "mixwidgets/controls/widgetutilities.h"

#include <QApplication>
#include <QKeyEvent>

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

int modifierState()
{
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    int state = 0;
    if (mods & Qt::ShiftModifier)
        state |= kShiftButton;
    if (mods & Qt::ControlModifier)
        state |= kControlButton;
    if (mods & Qt::AltModifier)
        state |= kAltButton;
    if (mods & Qt::MetaModifier)
        state |= 0x800;
    return state;
}

int adjustFontSizeForMac(int pointSize)
{
    return pointSize;
}

CNumEdit::CNumEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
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
    if (!ok) {
        abort();
        return;
    }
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
    QLineEdit::focusOutEvent(event);
    abort();
}

} // namespace NS_Utilities
