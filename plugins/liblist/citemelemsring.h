#pragma once
// CItemElemSring: a text column of a library row (the title, the comment),
// edited in place by the list's line editor. A substitute text stands in
// for the property's text when that text equals the match text (a null
// match text matches only an entry that gives no text at all) and when the
// row has no entry object; the title column so shows "[NO DATA!]" for an
// entry without a title, and an empty stored title as an empty cell.

#include "plugins/liblist/cbaselistitemelem.h"

class CItemElemSring : public CBaseListItemElem {
public:
    // Column, row, property name, the most characters the editor takes,
    // substitute text, match text, and a last text that is not kept.
    CItemElemSring(int column, CBaseListItem& row, const QString& propertyName, int maxLength, QString substitute,
                   QString matchText, QString unused);
    ~CItemElemSring() override;

    bool isText(int sub) const override;
    // The property's text, or the substitute; a null text while the entry is
    // not in use or the column has no property.
    bool getMemVal(QString& text) override;
    using CBaseListItemElem::getMemVal;
    // Opens the list's line editor over the cell with the cell's text; the
    // edited text comes back through setVal(QString). True.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
    void setInUse(bool inUse) override;

    int maxLength() const { return m_maxLength; }

protected:
    QString m_substitute;
    QString m_matchText;
    int m_maxLength;
};
