/*
 * Checks the link-state rule as a table. LinkStates::fromOnlineWord takes the online word, whether
 * a port exists and the previous state, and gives the next state.
 */
#include "host/linkstate.h"

#include <gtest/gtest.h>

namespace {

TEST(HostLinkState, FollowsTheOnlineWord)
{
    struct Case {
        unsigned int word;
        bool hasPort;
        LinkState previous;
        LinkState expected;
    };
    // Without a port, or with word 0 or 2, the link is Offline. Word 1 gives Waiting until the
    // link has been Online and NotResponding after. Word 3 brings it Online from either of those.
    const Case cases[] = {
        {1, false, LinkState::Offline, LinkState::Offline},         // no port
        {3, false, LinkState::Online, LinkState::Offline},
        {0, true, LinkState::Online, LinkState::Offline},           // link switched off
        {2, true, LinkState::Online, LinkState::Offline},
        {1, true, LinkState::Offline, LinkState::Waiting},          // never answered
        {1, true, LinkState::Waiting, LinkState::Waiting},
        {3, true, LinkState::Waiting, LinkState::Online},
        {1, true, LinkState::Online, LinkState::NotResponding},     // went quiet
        {1, true, LinkState::NotResponding, LinkState::NotResponding},
        {3, true, LinkState::NotResponding, LinkState::Online},
    };
    // The inputs are printed with each failure, since the table row alone is not reported.
    for (const Case& c : cases)
        EXPECT_EQ(LinkStates::fromOnlineWord(c.word, c.hasPort, c.previous), c.expected)
            << "word " << c.word << " port " << c.hasPort << " previous " << int(c.previous);
}

} // namespace
