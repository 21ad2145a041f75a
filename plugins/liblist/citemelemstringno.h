#pragma once
// The numbered-text columns of the scene list. Their value is a number that
// the user picks from a memory-API string table; the property list names
// the number property and, after a ";", the text property that belongs to
// it.
//
// CItemElemStringNo (remote, transport) shows the text property.
// CItemElemStringVariable (the input-patch, output-patch and HA library
// links) shows the number, and the number joined with the linked title
// while its sub-column of the list is expanded.

#include "plugins/liblist/citemelemsring.h"

#include <QStringList>

class CItemElemStringNo : public CItemElemSring {
public:
    // Column, list column and sub-column whose expanded state the column
    // follows, row, property list ("lib_transport;lib_transport_string"),
    // expanded-text flag, substitute for a text property without value, the
    // chooser's group layout ("2;5;5;5;5"; empty for one group).
    CItemElemStringNo(int column, int listColumn, int subColumn, CBaseListItem& row, QString properties,
                      bool expandedText, const QString& substitute, const QString& popupLayout);
    ~CItemElemStringNo() override;

    // The number property; false, value unchanged, without one.
    bool getMemVal(int& value) override;
    // The text property, or the substitute; always true.
    bool getMemVal(QString& text) override;
    // Writes the number property; the write's answer.
    bool setMemVal(const int& value) override;
    // The text is never written: false.
    bool setMemVal(const QString& text) override;
    // Opens the chooser of string table m_tableId over the cell with the
    // current number shown; no chooser without a number. True.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;

    const QString& popupLayout() const { return m_popupLayout; }

protected:
    // The property list split at ";", empty parts dropped.
    QStringList names() const;

    bool m_expandedText;
    QString m_popupLayout;
    int m_listColumn;
    int m_subColumn;
};

class CItemElemStringVariable : public CItemElemStringNo {
public:
    // Column, list column, sub-column, row, property list, a flag that is not
    // kept, separator text (a null separator keeps the number alone; the
    // joined text always uses " - ").
    CItemElemStringVariable(int column, int listColumn, int subColumn, CBaseListItem& row, QString properties,
                            bool unused, QString separator);
    ~CItemElemStringVariable() override;

    // The number, or number, " - " and title while expanded (see the .cpp).
    QString getText(int sub) override;
    // The property named as text into text; false, with the substitute, when
    // it has no value.
    virtual bool getMemVal(QString& text, const QString& name);
    using CItemElemStringNo::getMemVal;

private:
    bool m_expanded = false;
};
