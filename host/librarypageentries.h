#pragma once
// The host's own menu entries of two library-list pages. The plug-in's page
// descriptions carry no menu path (the library manager and the console's
// keys open its pages), so the host adds Windows > Library > "Scene Memory"
// and "Event List" from a table of its own. The entries only go to the
// menus: they carry no window code and flags that keep them out of
// Windows > All Editors.

#include "host/editorinfo.h"

#include <QList>

namespace LibraryPageEntries {

// The table's entries when the library-list plug-in is among the loaded
// editors (named by its plug-in there); none otherwise.
QList<EditorInfo> entries(const QList<EditorInfo>& loaded);

// The loaded editors and the table's entries, as the menus are built.
QList<EditorInfo> withEntries(const QList<EditorInfo>& loaded);

} // namespace LibraryPageEntries
