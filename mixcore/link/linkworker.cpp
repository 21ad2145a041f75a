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
    TConsoleSend as;
    as.kind = TConsoleSend::Kind::Change;
    as.generation = change.generation;
    as.element = change.element;
    as.channel = change.channel;
    as.marked = change.marked;
    return m_link.writeTakenChange(change.message, as);
}

void TLinkWorker::keepUnsent(const ConsoleChange&)
{
    // The port's gate handed what it or the port refused to the memory
    // API's decision already.
}
