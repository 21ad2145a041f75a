/*
 * Builds the DCA layer window on TLayerEditorWindow and answers its strips, or an empty list while
 * there is no strip group.
 */
#include "plugins/dcamaster/masterdcaieditorextensions.h"

MasterDCAIEditorExtensions::MasterDCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                       const char* name, Qt::WindowFlags flags)
    : TLayerEditorWindow<CMasterDCA>(addOn, parent, name, flags, 8, QStringLiteral("DCA"), 1, {0, 1})
{
}

QList<CMasterDCA*> MasterDCAIEditorExtensions::strips() const
{
    return stripGroup() ? stripGroup()->strips() : QList<CMasterDCA*>();
}
