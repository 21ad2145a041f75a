#pragma once
// CItemElemDate: the date column of the scene list: the entry's time stamp
// as "MM/dd/yyyy hh:mm:ss". It cannot be edited in the list.

#include "plugins/liblist/citemelemsring.h"

class CItemElemDate : public CItemElemSring {
public:
    // Column, row, property name.
    CItemElemDate(int column, CBaseListItem& row, QString propertyName);
    ~CItemElemDate() override;

    // The time stamp as text; a null text and false for one without a valid
    // date and time; false, text unchanged, for a property without value.
    bool getMemVal(QString& text) override;
    using CItemElemSring::getMemVal;
    // Writes the text read in the toolkit's textual date form ("Fri Mar 7
    // 14:05:09 2008"); the property write's answer.
    bool setMemVal(const QString& text) override;
    using CItemElemSring::setMemVal;
    // Nothing opens: false.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
};
