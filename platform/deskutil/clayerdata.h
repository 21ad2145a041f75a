#pragma once
// CLayerData: the layers of one strip, top to bottom: the section widget of
// each, its menu name (null when it has none) and whether it can be
// collapsed. Append i fills entry i of the lists and bit i of the mask.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace NS_Utilities {

class CLayerData {
public:
    // Appends a layer. A name of null is kept as a null string. Layers past
    // the 32nd are listed but cannot be collapsed (the mask has 32 bits).
    void appendUILayer(QWidget* section, bool collapsible, const char* name);

    int count() const { return int(m_sections.size()); }
    QWidget* section(int i) const { return i >= 0 && i < count() ? m_sections.at(i) : nullptr; }
    const QList<QWidget*>& sections() const { return m_sections; }
    const QStringList& names() const { return m_names; }
    unsigned int collapsibleMask() const { return m_collapsible; }

private:
    QList<QWidget*> m_sections;
    QStringList m_names;
    unsigned int m_collapsible = 0;
};

} // namespace NS_Utilities
