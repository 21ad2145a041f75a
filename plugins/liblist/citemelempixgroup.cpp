/*
 * Picks the column's picture from its state, one step further while the state is on and the group
 * property's flag is set. A double click toggles the state between 0 and 1, calling
 * setMemVal(false) before the change and setMemVal(true) after it.
 */
#include "plugins/liblist/citemelempixgroup.h"

CItemElemPixGroup::CItemElemPixGroup(int column, CBaseListItem& row, QString propertyList, QString groupProperty)
    : CItemElemPix(column, row, std::move(propertyList), true), m_groupProperty(std::move(groupProperty))
{
}

CItemElemPixGroup::~CItemElemPixGroup() = default;

bool CItemElemPixGroup::getPixmap(QPixmap& out, const QString&, bool selected) const
{
    int extra = 0;
    const QStringList names = properties();
    // Both property names must be set and the list needs a second name; otherwise the stored state
    // alone picks the picture.
    if (!m_groupProperty.isNull() && !m_propertyName.isNull() && names.size() > 1) {
        const QVariant v = readProperty(names.at(1));
        if (v.isValid() && v.toBool()) {
            m_state = 1;
            extra = readFlag(m_groupProperty) ? 1 : 0;
        }
    }
    // Example: state 1 with the group flag set picks picture file 2; state 0 picks file 0 whatever
    // the flag.
    return CItemElemPix::getPixmap(out, pixFileOf(m_state + extra), selected);
}

bool CItemElemPixGroup::doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&)
{
    if (!m_editable)
        return false;
    setMemVal(false);
    // 0 becomes 1; 1, any larger value and any negative value become 0.
    m_state = m_state >= 1 || m_state < 0 ? 0 : m_state + 1;
    setMemVal(true);
    return true;
}
