#pragma once
// CItemElemPixGroup: an on/off picture column whose "on" picture depends on
// a second property (the recall-safe column: blank while off, the safe
// picture while on, the recall picture while on and "lib_recallorsafe" is
// yes). A double click toggles the first property and never writes the
// second.

#include "plugins/liblist/citemelempix.h"

class CItemElemPixGroup : public CItemElemPix {
public:
    // Column, row, property list, name of the second property; always
    // editable.
    CItemElemPixGroup(int column, CBaseListItem& row, QString propertyList, QString groupProperty);
    ~CItemElemPixGroup() override;

    // The picture of the state, one further on while the state is on and the
    // second property is yes; the name argument is not used.
    bool getPixmap(QPixmap& out, const QString& name, bool selected) const override;
    using CItemElemPix::getPixmap;
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;

private:
    QString m_groupProperty;
};
