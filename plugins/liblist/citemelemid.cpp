#include "plugins/liblist/citemelemid.h"

#include <QRegularExpression>

namespace {

// A format that takes exactly one integer and nothing else ("%03d", "%d",
// "No.%3u"); any other would read arguments that are not there.
bool isIntegerFormat(const QString& format)
{
    static const QRegularExpression one(QStringLiteral("^(?:[^%]|%%)*%[-+ 0#]*[0-9]*[diouxX](?:[^%]|%%)*$"));
    return one.match(format).hasMatch();
}

} // namespace

CItemElemId::CItemElemId(int column, CBaseListItem& row, int number, QString propertyName, QString format)
    : CBaseListItemElem(column, row, std::move(propertyName)), m_format(std::move(format))
{
    m_itemNo = number;
}

CItemElemId::~CItemElemId() = default;

void CItemElemId::setId(int number)
{
    m_itemNo = number;
    m_text = isIntegerFormat(m_format) ? QString::asprintf(m_format.toLatin1().constData(), number)
                                       : QString::number(number);
}

bool CItemElemId::isText(int) const
{
    return true;
}

QString CItemElemId::getText(int)
{
    return m_text;
}

bool CItemElemId::doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&)
{
    return false;
}

void CItemElemId::getMemVal() {}
