/*
 * Opens a host editor window when a hot-spot label is double-clicked. The constructor ties the
 * label's int-carrying double-click signal to openAnEditor(int). That slot checks the button
 * state, reaches the client services through the proxy's memory API and starts the editor by its
 * id and sub-id. It then tags the window with the proxy's channel plus the offset and shows it.
 */
#include "mixwidgets/controls/editoropener.h"

#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "parambind/tmemproxy.h"

#include <QVariant>
#include <QWidget>

EditorOpener::EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const QUuid& editor, int subId, int buttonState,
                           int channelOffset)
    : QObject(label), m_editor(editor), m_subId(subId), m_buttonState(buttonState), m_proxy(proxy),
      m_channelOffset(channelOffset)
{
    // One connection only: the label announces a double click twice (with
    // and without the state), and answering both would ask the host twice.
    if (label && proxy)
        connect(label, qOverload<int>(&CHotspotLabel::hotspotDoubleClicked), this,
                qOverload<int>(&EditorOpener::openAnEditor));
}

void EditorOpener::openAnEditor() { openAnEditor(NS_Utilities::modifierState()); }

void EditorOpener::openAnEditor(int state)
{
    // kAnyState (-1) accepts every state; with a stored state of 2, only state 2 opens the editor.
    if (state != m_buttonState && m_buttonState != kAnyState)
        return;
    if (!m_proxy || !m_proxy->memAPI())
        return;
    IClientServices* services = m_proxy->memAPI()->MAPI_cs();
    if (!services)
        return;
    QWidget* window = nullptr;
    // A nonzero result or a null window means the host opened nothing to tag or show.
    if (services->CS_startWidget(&m_editor, m_subId, &window, 0, 0) != 0 || !window)
        return;
    window->setProperty("channel", static_cast<int>(m_proxy->channel) + m_channelOffset);
    window->show();
    window->setFocus();
}
