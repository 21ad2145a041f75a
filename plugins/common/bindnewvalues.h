#pragma once
// Binding what a window adds after its first binding. A window binds its
// form once, as a whole (MAPI_assignServer of the window); what it makes
// afterwards (pages inside it, notifiers, name observers) is bound with
// bindNewValues, which binds each bound value that has no memory API yet and
// leaves every value bound before alone. So no value is bound twice, and one
// change of a parameter refreshes each value that shows it once.
//
// GUI thread only.

class IMemAPI;
class QObject;

namespace NS_Binding {

// Binds, with MAPI_assignServer at the position, every bound value among the
// root and its descendants that has no memory API yet (parents before their
// children; a value bound together with its parent is not bound again).
// Answers the number of values bound here.
int bindNewValues(const IMemAPI& api, QObject* root, int position);

} // namespace NS_Binding
