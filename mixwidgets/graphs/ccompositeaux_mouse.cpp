// CCompositeAux: the mouse. A press on a bar goes to its send (which takes
// the level under the mouse and follows the drag); a click on a send's label
// toggles the send's on parameter, with one undo step of its previous value.

#include "mixwidgets/graphs/ccompositeaux.h"

#include "parambind/tparamclipboard.h"

#include <QBuffer>
#include <QMouseEvent>

QRect CCompositeAux::labelRect(const CAuxChild* child) const { return child->rect().adjusted(-m_margin, 0, 0, 0); }

CAuxChild* CCompositeAux::hitTest(const QPoint& point, bool* label) const
{
    for (CAuxChild* child : sends()) {
        if (child->isHidden())
            continue;
        if (child->rect().contains(point)) {
            *label = false;
            return child;
        }
        if (labelRect(child).contains(point)) {
            *label = true;
            return child;
        }
    }
    return nullptr;
}

TMemProxy* CCompositeAux::realMemoryProxy(QMouseEvent* event)
{
    bool label = false;
    CAuxChild* child = event ? hitTest(event->position().toPoint(), &label) : nullptr;
    return child && !label ? child : nullptr;
}

void CCompositeAux::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_clicked = nullptr;
    m_labelHit = false;
    bool label = false;
    CAuxChild* child = hitTest(e->position().toPoint(), &label);
    m_clicked = child;
    m_labelHit = label;
    if (child && !label) {
        emit alternativeDisplayBegin();
        if (m_clicked)
            m_clicked->mousePressEvent(e);
    }
}

void CCompositeAux::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_clicked || m_labelHit)
        return;
    m_clicked->mouseMoveEvent(e);
    // While a bar is dragged it follows the mouse at once.
    updateErasePixmap(nullptr);
    update();
}

void CCompositeAux::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointer<CAuxChild> child = m_clicked;
    const bool label = m_labelHit;
    if (child && !label) {
        child->mouseReleaseEvent(e);
        emit alternativeDisplayEnd();
    } else if (child && label && labelRect(child).contains(e->position().toPoint()) && memAPI()) {
        toggleOn(child);
    }
    m_clicked = nullptr;
    m_labelHit = false;
}

void CCompositeAux::toggleOn(CAuxChild* child)
{
    IMemAPI* api = memAPI();
    if (!child->memAPIReady())
        return;
    const IMemAPI::TSingleBaseAddress on = child->onAddress();
    TParamInfo record;
    record.element = on.element;
    record.channel = on.channel;
    record.parameter = on.parameter;
    record.value = api->MAPI_getIndParam(on.element, on.parameter, on.channel, false, nullptr);
    if (QBuffer* buffer = api->MAPI_createUndoObject()) {
        buffer->setData(TParamClipboard::encodeRecords({record}));
        // The memory API takes the buffer over.
        if (api->MAPI_pushUndoObject(buffer) != kOk)
            delete buffer;
    }
    const int current = api->MAPI_getIndParam(on.element, on.parameter, on.channel, false, nullptr);
    api->MAPI_setIndParam(on.element, on.parameter, on.channel, current == 0 ? 1 : 0, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::ePostToConsole);
}
