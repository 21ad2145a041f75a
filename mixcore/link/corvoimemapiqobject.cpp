#include "mixcore/link/corvoimemapiqobject.h"

#include "mixcore/link/corvoimemapi.h"
#include "platform/deskutil/nsutilities.h"

CorvoIMemAPIQObject::CorvoIMemAPIQObject(CorvoIMemAPI* api)
    : m_api(api)
{
}

CorvoIMemAPIQObject::~CorvoIMemAPIQObject() = default;

void CorvoIMemAPIQObject::terminate()
{
    if (m_terminated || !NS_Utilities::mainThreadRunning())
        return;
    m_terminated = 1;
    m_api = nullptr;
}

void CorvoIMemAPIQObject::toggleBlinkOnOffState()
{
    if (m_api)
        m_api->toggleBlinkPhase();
}

void CorvoIMemAPIQObject::startSelectiveBulkReception()
{
    // The hand-over of the selective-recall requests comes with selective recall.
}
