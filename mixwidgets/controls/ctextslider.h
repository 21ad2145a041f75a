/*
 * Declares CTextSlider, a QWidget that is also a TMemProxy, with properties for range, steps,
 * display format, table lookup, editing and interaction. setValue and setRange act at once and
 * redraw; most other setters only store a field, which takes effect the next time the text is
 * built, the widget renders or an event reads it. The property names serve forms that set these
 * values by name.
 */
#pragma once
// CTextSlider: a bound value shown as a formatted text that the user
// changes by dragging vertically over it, by clicking its upper or lower
// half, by the wheel and the keys, or by typing a number.

#include "parambind/tmemproxy.h"

#include <QString>
#include <QWidget>

namespace NS_Utilities {
class CNumEdit;
}

class CTextSlider : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
    Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
    Q_PROPERTY(QString matchLabel READ matchLabel WRITE setMatchLabel)
    Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool clickStepping READ clickStepping WRITE setClickStepping)
    Q_PROPERTY(int matchValue READ matchValue WRITE setMatchValue)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)

public:
    using LookupFunc = bool (*)(QString&, int);

    // The name argument is not used.
    explicit CTextSlider(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CTextSlider() override;

    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;

    bool tracking() const { return m_tracking; }
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    int lineStep() const { return m_lineStep; }
    int pageStep() const { return m_pageStep; }
    int value() const { return m_value; }
    QString valueLabel() const { return m_valueLabel; }
    QString formatLabel() const { return m_formatLabel; }
    QString matchLabel() const { return m_matchLabel; }
    int rangeDiv() const { return m_rangeDiv; }
    int tableId() const { return m_tableId; }
    bool useTableId() const { return m_useTableId; }
    bool editable() const { return m_editable; }
    QString editFormat() const { return m_editFormat; }
    bool clickStepping() const { return m_clickStepping; }
    int matchValue() const { return m_matchValue; }
    bool enableFocusRect() const { return m_enableFocusRect; }
    bool greyOnDisable() const { return m_greyOnDisable; }

    // Raising the minimum past the maximum drags the maximum along: 0..99 with minimum 120 becomes
    // 120..120.
    void setMinValue(int v) { setRange(v, qMax(v, m_max)); }
    // Lowering the maximum under the minimum drags the minimum down with it.
    void setMaxValue(int v) { setRange(qMin(m_min, v), v); }
    void setLineStep(int v) { m_lineStep = v; }
    void setPageStep(int v) { m_pageStep = v; }
    void setRange(int minValue, int maxValue);
    void setClickStepping(bool on);
    // A null function returns stringForValue to its table, match and format rules.
    void setLookupFunc(LookupFunc func) { m_lookup = func; }
    // Re-reads the bound parameter and redraws even when the value is unchanged; without an API it
    // does nothing.
    void forceUpdate();

    // The shown text, and the text of a value.
    QString text() const { return m_text; }
    QString stringForValue(int value) const;
    // The value after a page step of the given sign, counted in samples when
    // a memory API is set.
    int pagedValue(int sign) const;
    // The cached rendering that paintEvent draws; null while the widget has an empty size.
    const QPixmap& background() const { return m_background; }
    NS_Utilities::CNumEdit* numEdit() const { return m_numEdit; }

    // A fixed small size, the same for the hint and the minimum.
    QSize sizeHint() const override { return {33, 14}; }
    QSize minimumSizeHint() const override { return {33, 14}; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    virtual void setValue(int value);
    virtual void setTracking(bool on) { m_tracking = on; }
    // Line steps are plain values, while page steps are counted in samples when the frequency
    // allows it.
    void addLine() { setValue(m_value + m_lineStep); }
    void subtractLine() { setValue(m_value - m_lineStep); }
    void addPage() { setValue(pagedValue(1)); }
    void subtractPage() { setValue(pagedValue(-1)); }
    // Sets the shown text without redrawing; with an API set the next value change replaces it.
    void setValueText(const QString& text) { m_text = text; }
    void acceptNum(double number);
    void setValueLabel(const QString& text);
    void setFormatLabel(const QString& text);
    void setMatchLabel(const QString& text);
    void setRangeDiv(int divisor);
    void setTableId(int id) { m_tableId = id; }
    void setUseTableId(bool on) { m_useTableId = on; }
    void setEditable(bool on) { m_editable = on; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    void setMatchValue(int v) { m_matchValue = v; }
    void setEnableFocusRect(bool on) { m_enableFocusRect = on; }
    void setGreyOnDisable(bool on) { m_greyOnDisable = on; }

signals:
    void valueChanged(int value);
    void dialPressed();
    void dialMoved(int value);
    void dialReleased();

protected:
    virtual void valueChange();
    // Range changes only schedule a repaint; setRange re-clamps the value itself.
    virtual void rangeChange() { update(); }
    virtual void repaintScreen(const QRect* rect = nullptr);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void setValueFromPoint(int y);
    double frequency() const;

    // Range control.
    int m_min = 0;
    // The value always lies between m_min and m_max, kept so by setValue and setRange.
    int m_max = 99;
    int m_lineStep = 1;
    int m_pageStep = 10;
    int m_value = 0;

    QString m_text;

    // Interaction.
    bool m_clickStepping = false;
    bool m_tracking = true;
    bool m_pressed = false;
    // The value when the button went down; drags move away from it rather than from the current
    // value.
    int m_baseValue = 0;
    // How far above the centre the press was; its sign picks the direction of a click step.
    int m_pressOffset = 0;
    // Pixels per step before the range-based scaling in setValueFromPoint.
    int m_pixelsPerStep = 2;
    // Read once at the press, so pressing or releasing Shift mid-drag does not change the scaling.
    bool m_shiftAtPress = false;
    // Compared with the release height to tell a click from a drag.
    int m_pressY = 0;

    // Display.
    QString m_valueLabel;
    // A format that is not a single floating-point conversion is replaced by this default when the
    // text is built.
    QString m_formatLabel = QStringLiteral("%0.1f");
    // Null by default, which turns matching off.
    QString m_matchLabel;
    // Values below 1 make the display and typed input use the frequency instead.
    int m_rangeDiv = 10;
    int m_tableId = 5;
    int m_matchValue = 0;
    // When set, the text comes from table m_tableId and typed numbers are converted through the
    // same table.
    bool m_useTableId = false;
    bool m_editable = false;
    // Null means "%.1f" is given to the number editor.
    QString m_editFormat;
    bool m_enableFocusRect = false;
    bool m_greyOnDisable = false;
    // Created on the first double click of an editable slider.
    NS_Utilities::CNumEdit* m_numEdit = nullptr;
    // Last pointer height during a click-stepping drag, used to point the arrow cursor; reset to 0
    // on release.
    int m_lastY = 0;
    LookupFunc m_lookup = nullptr;

    QPixmap m_background;
};
