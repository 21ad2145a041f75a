#pragma once
// The state of the link to the console as the host shows it.

#include <QString>

enum class LinkState : int {
    Offline = 0,        // no console port, or the link is switched off
    Waiting = 1,        // the link is on, the console has not answered yet
    Online = 2,         // the console answers
    NotResponding = 3,  // the console answered before and has gone quiet
};

namespace LinkStates {

// Valid states are 0 to 3.
bool isValid(int state);

QString text(LinkState state);

// The state that follows from the memory API's online word (bit 0 the link
// is enabled, bit 1 the console answers), whether the host has a console
// port, and the state shown so far (to tell a console that has gone quiet
// from one that never answered).
LinkState fromOnlineWord(unsigned int word, bool hasPort, LinkState previous);

} // namespace LinkStates
