#pragma once
// CItemElemPixNo: a picture column whose state is the integer value of one
// entry property (a GPI output: 0 to 4). A double click steps the state to
// the next picture, and from the last (or from a value that has no picture)
// to 0, and writes it.

#include "plugins/liblist/citemelempix.h"

class CItemElemPixNo : public CItemElemPix {
public:
    // Column, row, property name; always editable.
    CItemElemPixNo(int column, CBaseListItem& row, QString propertyName);
    ~CItemElemPixNo() override;

    // The state is the property's value; a property without value leaves it.
    void getMemVal() override;
    using CItemElemPix::getMemVal;
    // Writes the state to the property.
    void setMemVal();
    using CItemElemPix::setMemVal;
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
};
