/*
 * Connects an editor window's library button to the host's editor-opening service.
 * createAndConnect stores the services, button and page kind on a new helper and connects the
 * button's click to doLibrary. doLibrary announces the page, asks the host to open the library
 * manager on kind, then releases the button.
 */
#include "plugins/common/libhelper.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "platform/host/editorids.h"
#include "platform/host/hostinterfaces.h"

#include <QPointer>

namespace NSLibraryCommon {

libHelper::libHelper(QObject* parent) : QObject(parent) {}

libHelper* libHelper::createAndConnect(QObject* parent, IClientServices* services, COnOffButton* button,
                                       unsigned char kind)
{
    auto* helper = new libHelper(parent);
    helper->services = services;
    helper->button = button;
    helper->kind = kind;
    if (button)
        connect(button, SIGNAL(clicked()), helper, SLOT(doLibrary()));
    return helper;
}

void libHelper::doLibrary()
{
    // Opening the manager may close the window (and this helper) first.
    const QPointer<libHelper> self(this);
    const QPointer<COnOffButton> pressed(button);
    if (services) {
        emit aboutToShowPage(this);
        // An aboutToShowPage receiver may delete the helper or clear services, so both are checked
        // again before the open request.
        if (self && services) {
            QWidget* window = nullptr;
            services->CS_startWidget(&libraryManagerEditorGuid, kind, &window, 0, 1);
        }
    }
    if (pressed)
        pressed->setDown(false);
}

} // namespace NSLibraryCommon
