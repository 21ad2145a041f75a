/*
 * Reads a text column's property as a string and puts the substitute in its place when the text
 * equals the match text or the row has no entry. A double click hands the current cell text to the
 * list's line editor, which takes at most m_maxLength characters.
 */
#include "plugins/liblist/citemelemsring.h"

#include "mixwidgets/list/clistwidge.h"

namespace {

// Text equality under which a null text equals only a null text (an empty
// text that was stored is not the same as no text at all).
bool sameText(const QString& a, const QString& b)
{
    // Example: a null match text against an empty but stored text gives false, so the empty text
    // is shown as it is.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

} // namespace

CItemElemSring::CItemElemSring(int column, CBaseListItem& row, const QString& propertyName, int maxLength,
                               QString substitute, QString matchText, QString)
    : CBaseListItemElem(column, row, propertyName), m_substitute(std::move(substitute)),
      m_matchText(std::move(matchText)), m_maxLength(maxLength)
{
}

CItemElemSring::~CItemElemSring() = default;

bool CItemElemSring::isText(int) const
{
    return true;
}

bool CItemElemSring::getMemVal(QString& text)
{
    if (!m_inUse || m_propertyName.isNull()) {
        text = QString();
        return true;
    }
    // Without an entry the caller gets the substitute, and false tells it that no value was read.
    if (!entry()) {
        text = m_substitute;
        return false;
    }
    const QVariant v = readProperty(m_propertyName);
    // A property without a value leaves text as it was and answers false.
    if (!v.isValid())
        return false;
    const QString s = v.toString();
    text = sameText(s, m_matchText) ? m_substitute : s;
    return true;
}

bool CItemElemSring::doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI*, const QPoint&)
{
    QString text = getText(0);
    list.doEditBox(&row, m_column, text, rect, m_maxLength);
    return true;
}

void CItemElemSring::setInUse(bool inUse)
{
    CBaseListItemElem::setInUse(inUse);
}
