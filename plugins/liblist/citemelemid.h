#pragma once
// CItemElemId: the number column of a library row. It shows the entry
// number in its printf-style format ("%03d" shows 7 as "007") and keeps the
// number that the row's getItemNo answers. It never reads its property, and
// a double click changes nothing.

#include "plugins/liblist/cbaselistitemelem.h"

class CItemElemId : public CBaseListItemElem {
public:
    // Column, row, number, property name (not read), format of the number.
    CItemElemId(int column, CBaseListItem& row, int number, QString propertyName, QString format);
    ~CItemElemId() override;

    // The number, and the cell text formatted from it.
    void setId(int number);
    int getId() const { return m_itemNo; }

    bool isText(int sub) const override;
    // The formatted number; empty until setId.
    QString getText(int sub) override;
    // Nothing happens: false.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
    using CBaseListItemElem::getMemVal;
    // The number column reads no property: nothing.
    virtual void getMemVal();

private:
    QString m_text;
    QString m_format;
};
