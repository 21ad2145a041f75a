#pragma once
// TLinkWorker: the memory API's worker, whose changes for the console take
// their place among the console link's messages in the hold of the API lock
// that takes their marks (TFunctionLink::takeTurn): a change taken while a
// library function waits to leave follows that function, and one taken
// while nothing waits leaves at once, from the worker's thread.

#include "parambind/memapitask.h"

class CorvoIMemAPI;

class TLinkWorker : public MemAPITask {
public:
    explicit TLinkWorker(CorvoIMemAPI& api);

protected:
    // The changes whose turn has come while the function link's sender
    // awaits a reply leave from here.
    void scanBegins() override;
    void takeConsoleChange(ConsoleChange& change) override;
    HResult sendConsoleChange(const ConsoleChange& change) override;
    // Nothing: a change not written went to the memory API's decision
    // (CorvoIMemAPI::notDelivered) from the port's gate.
    void keepUnsent(const ConsoleChange& change) override;

private:
    CorvoIMemAPI& m_link;
};
