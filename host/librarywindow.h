#pragma once
// The host's rules for the one Library window (the library manager) and the
// library pages it hosts.
//
// The library manager's eleven editors are the tabs of one window: while it
// is open, every request for the manager (a menu entry, Ctrl+4, a library
// button, the console's "LIBRARY_" key) finds that window. A request for the
// tab it shows hands the window back as it is (the console's window control
// then closes it when it is the active window); a request for another tab,
// or while it shows none yet, turns it to that tab and raises it, and hands
// back no window, so that switching tabs closes nothing.
//
// The manager asks for its pages with flag 0: each such page is made anew
// and handed back neither shown nor kept by the host, which hands the
// manager the page to own.

#include <QUuid>
#include <QVariant>

namespace LibraryWindow {

// Whether requests for the editor all find its one window.
bool isOneWindowEditor(const QUuid& editor);

// Whether a request for the editor with the flag asks for a page that
// another window hosts.
bool isHostedPageRequest(const QUuid& editor, int flag);

// The sub-identifier the Library window shows, from its saved state (its
// current tab): tab + 1; 0 while it shows no tab (or for a state that names
// none).
int shownSubId(const QVariant& state);

} // namespace LibraryWindow
