#include "plugins/liblist/citemelempixno.h"

CItemElemPixNo::CItemElemPixNo(int column, CBaseListItem& row, QString propertyName)
    : CItemElemPix(column, row, std::move(propertyName), true)
{
}

CItemElemPixNo::~CItemElemPixNo() = default;

void CItemElemPixNo::getMemVal()
{
    int value = 0;
    if (CBaseListItemElem::getMemVal(value))
        m_state = value;
}

void CItemElemPixNo::setMemVal()
{
    const int value = m_state;
    CBaseListItemElem::setMemVal(value);
}

bool CItemElemPixNo::doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&)
{
    // A value without a picture of its own (shown as the first picture)
    // steps to 0, as the last one does.
    if (m_state < 0 || m_state + 1 >= m_pixFiles.size())
        m_state = 0;
    else
        ++m_state;
    setMemVal();
    return true;
}
