#include "mixcore/link/linkworker.h"

#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/functionlink.h"

TLinkWorker::TLinkWorker(CorvoIMemAPI& api)
    : MemAPITask(&api)
    , m_link(api)
{
}

void TLinkWorker::scanBegins()
{
    if (TFunctionLink* link = m_link.functionLink())
        link->writeWaitingChanges();
}

void TLinkWorker::takeConsoleChange(ConsoleChange& change)
{
    m_link.takeChangeForConsole(change.element, change.parameter, change.channel, change.marked, change.message,
                                change.generation);
}

HResult TLinkWorker::sendConsoleChange(const ConsoleChange& change)
{
    // Nothing left to send when the function link took the change over.
    if (change.message.isEmpty())
        return kOk;
    return m_link.writeTakenChange(
        change.message, TConsoleSend::change(change.generation, change.element, change.channel, change.marked));
}

void TLinkWorker::keepUnsent(const ConsoleChange&)
{
    // The port's gate handed what it or the port refused to the memory
    // API's decision already.
}
