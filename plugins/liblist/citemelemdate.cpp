/*
 * Shows an entry's time-stamp property in the list as "MM/dd/yyyy hh:mm:ss" and writes text back
 * to it as a date. getMemVal and setMemVal use different text forms.
 */
#include "plugins/liblist/citemelemdate.h"

#include <QDateTime>

CItemElemDate::CItemElemDate(int column, CBaseListItem& row, QString propertyName)
    : CItemElemSring(column, row, std::move(propertyName), 0, QString(), QString(), QString())
{
}

CItemElemDate::~CItemElemDate() = default;

bool CItemElemDate::getMemVal(QString& text)
{
    const QVariant v = readProperty(m_propertyName);
    if (!v.isValid())
        return false;
    const QDateTime d = v.toDateTime();
    // A date-time whose date and time are both null, or either of them invalid, clears the text
    // and answers false.
    if ((d.date().isNull() && d.time().isNull()) || !d.date().isValid() || !d.time().isValid()) {
        text = QString();
        return false;
    }
    text = d.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    return true;
}

bool CItemElemDate::setMemVal(const QString& text)
{
    // Text that is not in the textual date form parses to an invalid date-time, and that value is
    // still written.
    return writeProperty(m_propertyName, QDateTime::fromString(text, Qt::TextDate));
}

bool CItemElemDate::doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&)
{
    return false;
}
