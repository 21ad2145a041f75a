/*
 * Appends a layer's section and name in step, setting bit i of the mask when it is collapsible.
 */
#include "platform/deskutil/clayerdata.h"

namespace NS_Utilities {

void CLayerData::appendUILayer(QWidget* section, bool collapsible, const char* name)
{
    const int i = count();
    m_sections.append(section);
    m_names.append(name ? QString::fromLatin1(name) : QString());
    if (collapsible && i < 32)
        m_collapsible |= 1u << i;
}

} // namespace NS_Utilities
