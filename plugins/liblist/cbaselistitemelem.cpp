/*
 * Gives every cell its default behaviour: each read and write goes by property name, as Latin-1,
 * to the entry object that the row looks up again at every call. Reads report failure and leave
 * their output untouched, and the edit and pop-up hooks just write the property.
 */
#include "plugins/liblist/cbaselistitemelem.h"

#include "plugins/liblist/cbaselistitem.h"

#include <QObject>

CBaseListItemElem::CBaseListItemElem(int column, CBaseListItem& row, QString propertyName)
    : m_column(column), m_propertyName(std::move(propertyName)), m_row(row)
{
}

CBaseListItemElem::~CBaseListItemElem() = default;

QObject* CBaseListItemElem::entry() const
{
    // Asking the row each time lets a cell follow the row when its entry number changes, as when
    // an event row is pointed at another scene.
    return m_row.getLibInfo();
}

QVariant CBaseListItemElem::readProperty(const QString& name) const
{
    if (name.isEmpty())
        return QVariant();
    QObject* object = entry();
    return object ? object->property(name.toLatin1().constData()) : QVariant();
}

bool CBaseListItemElem::writeProperty(const QString& name, const QVariant& value) const
{
    if (name.isEmpty())
        return false;
    QObject* object = entry();
    return object && object->setProperty(name.toLatin1().constData(), value);
}

bool CBaseListItemElem::readFlag(const QString& name) const
{
    const QVariant v = readProperty(name);
    return v.isValid() && v.toBool();
}

bool CBaseListItemElem::getMemVal(int& value)
{
    const QVariant v = readProperty(m_propertyName);
    if (!v.isValid())
        return false;
    bool ok = false;
    const int number = v.toInt(&ok);
    // A value that will not convert, such as non-numeric text, counts as no value.
    if (!ok)
        return false;
    value = number;
    return true;
}

bool CBaseListItemElem::getMemVal(QString& text)
{
    if (m_propertyName.isNull())
        return false;
    const QVariant v = readProperty(m_propertyName);
    if (!v.isValid())
        return false;
    text = v.toString();
    return true;
}

bool CBaseListItemElem::setMemVal(const int& value)
{
    return writeProperty(m_propertyName, QVariant(value));
}

bool CBaseListItemElem::setMemVal(const QString& text)
{
    return writeProperty(m_propertyName, QVariant(text));
}

QString CBaseListItemElem::getText(int)
{
    QString text;
    // The answer is ignored: with no value the cell shows an empty text.
    getMemVal(text);
    return text;
}

QPixmap CBaseListItemElem::getPixmap(bool)
{
    return m_emptyPixmap;
}

void CBaseListItemElem::setVal(const QString& text)
{
    setMemVal(text);
}

void CBaseListItemElem::setVal(int value, int)
{
    setMemVal(value);
}

void CBaseListItemElem::dataUpdate(int) {}

void CBaseListItemElem::setInUse(bool inUse)
{
    m_inUse = inUse;
}
