#include "plugins/matrix/matrixieditorextensions.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cstatedisplaymulti.h"

#include <QCoreApplication>
#include <QEvent>

MatrixIEditorExtensions::MatrixIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                 const char* name, Qt::WindowFlags flags)
    : TLayerEditorWindow<MatrixChannelStrip>(addOn, parent, name, flags, 8, QStringLiteral("MATRIX"), 1, {0, 1})
{
    // The strips were made, and the window measured them (which polishes
    // their controls), before the window was this cache. The controls that
    // share their prepared pictures look for the cache when they are
    // polished: those polished already look again now.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->testAttribute(Qt::WA_WState_Polished))
            continue;
        if (qobject_cast<COnOffButton*>(widget) || qobject_cast<CStateDisplayMulti*>(widget)) {
            QEvent polish(QEvent::Polish);
            QCoreApplication::sendEvent(widget, &polish);
        }
    }
}

MatrixIEditorExtensions::~MatrixIEditorExtensions() = default;

QList<MatrixChannelStrip*> MatrixIEditorExtensions::strips() const
{
    return stripGroup() ? stripGroup()->strips() : QList<MatrixChannelStrip*>();
}
