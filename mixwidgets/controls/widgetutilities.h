#pragma once
// Utility services the controls need beside those of deskutil's
// nsutilities.h: grey transformation of disabled looks, cutting a cell from a
// picture strip, time steps counted in samples, the modifier state,
// the repaint-when-visible template, the platform font correction, the
// user-confirmation interface and the number-entry field.

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace NS_Utilities {

// A greyed image of the same size (luminance kept, alpha kept); a null image
// for a null pixmap.
QImage applyGreyTransformation(const QPixmap& pixmap);

// One cell (column, row) of a strip cut into a grid of columns x rows, at
// the strip's device-pixel ratio; a null pixmap for a null strip or an empty
// grid.
QPixmap stripCell(const QPixmap& strip, const QPoint& cell, const QSize& grid);

// The time step of a value counted in samples, at samplesPerUnit samples a
// unit of time: the value rounded to tenths of the unit, moved by step
// tenths, kept within int. The value itself when there are not even 0.1
// samples a unit.
int timeStep(int value, int step, double samplesPerUnit);

// Keyboard modifiers in the old button-state bits: Shift 0x100, Control
// 0x200, Alt 0x400, Meta 0x800.
constexpr int kShiftButton = 0x100;
constexpr int kControlButton = 0x200;
constexpr int kAltButton = 0x400;
constexpr int kMetaButton = 0x800;
int buttonState(Qt::KeyboardModifiers modifiers);
// The current keyboard modifiers in those bits.
int modifierState();

// The point size to use on this platform (unchanged here).
int adjustFontSizeForMac(int pointSize);

// Repaints a visible widget after its strip or grid changed; answers whether
// it did.
template <class T>
bool geometry_change(T* widget)
{
    if (!widget || !widget->isVisible())
        return false;
    widget->update();
    return true;
}

// Asked before a change the user made is applied.
class IConfirmUserAction {
public:
    virtual ~IConfirmUserAction() = default;
    // 0 accepts the change; any other answer refuses it.
    virtual int CUA_accept(QWidget* widget, int oldValue, int newValue) = 0;
};

// A number-entry field laid over its parent, preset with a text.
class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    CNumEdit(QWidget* parent, const char* name = nullptr);
    // Opens the field with the text (its number formatted with the printf
    // format when the text reads as a number); answers the entry widget, or
    // null when there is no parent to lay it over.
    QWidget* doEdit(const QString& text, const QString& format);

public slots:
    // Accepts what is typed: a number proposes it and ends the entry;
    // anything else aborts.
    void acceptInput();

signals:
    void numberProposed(double number);
    void inputAccepted(double number);
    void inputAborted(double number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void abort();
    bool m_open = false;
};

} // namespace NS_Utilities
