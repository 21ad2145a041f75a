/*
 * Turns link states into display text and derives the shown state from the memory API's online
 * word, whether a port exists, and the state shown before.
 */
#include "host/linkstate.h"

namespace LinkStates {

bool isValid(int state)
{
    return state >= int(LinkState::Offline) && state <= int(LinkState::NotResponding);
}

QString text(LinkState state)
{
    switch (state) {
    case LinkState::Offline: return QStringLiteral("Offline");
    case LinkState::Waiting: return QStringLiteral("Waiting for the console");
    case LinkState::Online: return QStringLiteral("Online");
    case LinkState::NotResponding: return QStringLiteral("Not responding");
    }
    return {};
}

LinkState fromOnlineWord(unsigned int word, bool hasPort, LinkState previous)
{
    if (!hasPort || !(word & 1u))
        return LinkState::Offline;
    if (word & 2u)
        return LinkState::Online;
    // Bit 0 set and bit 1 clear: word 1 after Online or NotResponding gives NotResponding, while
    // word 1 after Offline or Waiting gives Waiting.
    if (previous == LinkState::Online || previous == LinkState::NotResponding)
        return LinkState::NotResponding;
    return LinkState::Waiting;
}

} // namespace LinkStates
