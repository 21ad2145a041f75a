/*
 * Picture columns whose state is the last yes property in a ";"-separated list. getPixmap works
 * the state out again on each call, then takes the normal or selected half of that state's picture
 * from the shared cache. A double click on an editable column clears the current state's property,
 * steps the state on, wrapping at the number of pictures, and sets the new state's property.
 */
#include "plugins/liblist/citemelempix.h"

#include "plugins/liblist/cbaselistitem.h"

namespace {

const QLatin1String kNone("None");

} // namespace

// This single static cache is shared by every picture column.
CItemElemPix::CItemElemPixCache CItemElemPix::m_sPixCache;

CItemElemPix::CItemElemPix(int column, CBaseListItem& row, QString propertyList, bool editable)
    : CBaseListItemElem(column, row, std::move(propertyList)), m_editable(editable)
{
}

CItemElemPix::~CItemElemPix() = default;

bool CItemElemPix::isText(int) const
{
    return false;
}

QStringList CItemElemPix::properties() const
{
    return m_propertyName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString CItemElemPix::pixFileOf(int state) const
{
    if (m_pixFiles.isEmpty())
        return QString();
    // A state outside the list falls back to the first picture, so with three pictures state 5
    // shows picture 0.
    return state >= 0 && state < m_pixFiles.size() ? m_pixFiles.at(state) : m_pixFiles.first();
}

void CItemElemPix::getMemVal()
{
    const QStringList names = properties();
    m_state = 0;
    // The last yes wins. For example, with "None;Protect;Lock" and both flags yes, the state is 2;
    // "None" entries are never read.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i) != kNone && readFlag(names.at(i)))
            m_state = i;
}

void CItemElemPix::setMemVal(bool on)
{
    const QStringList names = properties();
    // State 0 writes nothing, so stepping out of state 0 clears no property.
    if (m_state <= 0 || m_state >= names.size())
        return;
    const QString& name = names.at(m_state);
    if (name == kNone)
        return;
    writeProperty(name, QVariant(on ? 1 : 0));
}

bool CItemElemPix::isReadOnly() const
{
    // This uses the state from the last getMemVal, unlike isProtected, which works it out again.
    return m_state == 2;
}

bool CItemElemPix::isProtected()
{
    getMemVal();
    return m_state == 1;
}

void CItemElemPix::setPixFiles(QStringList files)
{
    m_pixFiles = std::move(files);
}

QPixmap CItemElemPix::getPixmap(bool selected)
{
    if (!m_row.isValid())
        return QPixmap();
    getMemVal();
    getPixmap(m_lastPixmap, pixFileOf(m_state), selected);
    return m_lastPixmap;
}

bool CItemElemPix::getPixmap(QPixmap& out, const QString& name, bool selected) const
{
    // A null name, which means no pictures, gives an empty picture without asking the cache.
    out = name.isNull() ? QPixmap() : m_sPixCache.getPix(name, selected);
    return true;
}

bool CItemElemPix::doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&)
{
    if (!m_editable)
        return false;
    setMemVal(false);
    // The wrap follows the picture count, not the property count. With three pictures the state
    // runs 0, 1, 2 and then back to 0.
    ++m_state;
    if (m_state < 0 || m_state >= m_pixFiles.size())
        m_state = 0;
    setMemVal(true);
    return true;
}
