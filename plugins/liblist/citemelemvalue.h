#pragma once
// CItemElemValue: a column that shows an integer property as a decimal
// number with a unit and takes a typed number: the scene list's MIDI delay
// ("lib_midi_delay", "%.1fs", stored in tenths of a second). It is live only
// while the scene's delay is switched on ("lib_midi_delay_enable");
// otherwise it shows "----" and ignores double clicks.
//
// The list's number editor reports the number the user accepts through a
// toolkit signal; the column's CItemElemValueBridge, held by value, takes it.

#include "plugins/liblist/citemelemsring.h"

#include <QObject>

class CItemElemValue;

class CItemElemValueBridge : public QObject {
    Q_OBJECT
public:
    explicit CItemElemValueBridge(CItemElemValue& owner);
    ~CItemElemValueBridge() override;

public slots:
    // Hands the number to the column.
    virtual void acceptNum(double number);

private:
    CItemElemValue& m_owner;
};

class CItemElemValue : public CItemElemSring {
public:
    // Column, row, property name, smallest and largest value accepted,
    // stored units per shown unit, printf-style format of the shown value.
    CItemElemValue(int column, CBaseListItem& row, const QString& propertyName, double minimum, double maximum,
                   int divisor, const QString& valueFormat);
    ~CItemElemValue() override;

    // The cell text: the value in its format, "----" while the delay is off;
    // false, text unchanged, for a row without valid data, and false with a
    // null text for a property without value.
    bool getMemVal(QString& text) override;
    using CItemElemSring::getMemVal;
    // Opens the list's number editor over the cell, starting from the cell's
    // text, while the delay is on. Always false: the click itself changes
    // nothing; the number is stored when the user accepts it.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;

    // The entry's "lib_midi_delay_enable"; no value counts as off.
    bool isEnabledMidiDelay() const;
    // Stores a number from the editor, clamped to the range (a value that is
    // no number counts as the largest), times the divisor truncated toward
    // zero; a change of the stored value marks the row's library file
    // modified.
    void acceptNum(double number);

    CItemElemValueBridge& bridge() { return m_bridge; }
    double value() const { return m_value; }

private:
    double m_value = 0.0;
    CItemElemValueBridge m_bridge;
    double m_minimum;
    double m_maximum;
    int m_divisor;
    QString m_valueFormat;
};
