/*
 * Builds the numbered-text columns on names(), which splits the property list: the first name
 * holds the number, and the second holds the text that goes with it. CItemElemStringNo shows the
 * text, reads and writes the number, and opens the string-table chooser from the current number.
 * CItemElemStringVariable makes its own cell text from the number. While its list sub-column is
 * expanded, it adds the linked title, read through its named getMemVal.
 */
#include "plugins/liblist/citemelemstringno.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/cbaselistitem.h"

#include <QRect>
#include <QSize>

namespace {

// The transport commands' table needs the wider choices.
constexpr int kTransportTable = 259;
constexpr int kTransportWidth = 100;
constexpr int kChoiceWidth = 40;

// The number the linked entry answers when it cannot be read.
constexpr int kUnreadable = -2;

const QString kJoin = QStringLiteral(" - ");
const QString kNoData = QStringLiteral(" - [NO DATA!]");

// A text's decimal value; a text that is no number counts as 0.
int numberOf(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are dropped first: " 12 " gives 12, while "12a" and an empty text give 0.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

CItemElemStringNo::CItemElemStringNo(int column, int listColumn, int subColumn, CBaseListItem& row, QString properties,
                                     bool expandedText, const QString& substitute, const QString& popupLayout)
    : CItemElemSring(column, row, std::move(properties), 0, substitute, QString(), QString()),
      m_expandedText(expandedText), m_popupLayout(popupLayout), m_listColumn(listColumn), m_subColumn(subColumn)
{
}

CItemElemStringNo::~CItemElemStringNo() = default;

QStringList CItemElemStringNo::names() const
{
    // Example: "lib_transport;;lib_transport_string" gives two names; an empty property list gives
    // none, and each reader below then falls back.
    return m_propertyName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool CItemElemStringNo::getMemVal(int& value)
{
    const QStringList n = names();
    if (n.isEmpty())
        return false;
    const QVariant v = readProperty(n[0]);
    if (!v.isValid())
        return false;
    value = v.toInt();
    return true;
}

bool CItemElemStringNo::getMemVal(QString& text)
{
    const QStringList n = names();
    // Without a second name, or with a second name that has no value, the cell shows the
    // substitute.
    const QVariant v = n.size() > 1 ? readProperty(n[1]) : QVariant();
    text = v.isValid() ? v.toString() : m_substitute;
    return true;
}

bool CItemElemStringNo::setMemVal(const int& value)
{
    const QStringList n = names();
    // Without a number name nothing is written and the answer is false.
    return !n.isEmpty() && writeProperty(n[0], QVariant(value));
}

bool CItemElemStringNo::setMemVal(const QString&)
{
    return false;
}

bool CItemElemStringNo::doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                                      const QPoint&)
{
    int current = 0;
    // Without a readable number the chooser is not opened, yet the click still counts as handled.
    if (!getMemVal(current))
        return true;
    // The chooser's label is 100 pixels wide for the transport table and 40 for every other table,
    // at the row's height.
    const QSize labelSize(m_tableId == kTransportTable ? kTransportWidth : kChoiceWidth, row.height());
    list.doPopup(&row, m_column, current, rect, m_tableId, memApi, 0, labelSize, m_popupLayout, nullptr);
    return true;
}

// A non-null separator turns the expanded text on. The base gets a null substitute, so a name
// without a value reads as a null text.
CItemElemStringVariable::CItemElemStringVariable(int column, int listColumn, int subColumn, CBaseListItem& row,
                                                 QString properties, bool, QString separator)
    : CItemElemStringNo(column, listColumn, subColumn, row, std::move(properties), !separator.isNull(), QString(),
                        QString())
{
}

CItemElemStringVariable::~CItemElemStringVariable() = default;

bool CItemElemStringVariable::getMemVal(QString& text, const QString& name)
{
    const QVariant v = readProperty(name);
    if (!v.isValid()) {
        text = m_substitute;
        return false;
    }
    text = v.toString();
    return true;
}

QString CItemElemStringVariable::getText(int)
{
    // The expanded state is fetched again on each call, so the text follows the list's sub-column
    // without any notification.
    m_expanded = m_row.getExpanded(m_listColumn, m_subColumn);
    const QStringList n = names();
    QString number;
    if (n.isEmpty() || !getMemVal(number, n[0]))
        return kJoin;
    if (m_expanded && n.size() >= 2) {
        // Example: number "5" with title "Stage" gives "5 - Stage" while expanded. Number "-2"
        // gives " - [NO DATA!]" while expanded and " - " while collapsed.
        if (numberOf(number) == kUnreadable)
            return kNoData;
        QString title;
        if (getMemVal(title, n[1]))
            return number + kJoin + title;
        return kNoData;
    }
    return numberOf(number) == kUnreadable ? kJoin : number;
}
