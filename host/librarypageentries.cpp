/*
 * Builds the host's two extra Library menu entries by copying a fixed table into editor records
 * that reuse the loaded library-list plug-in, then appends them to the loaded editors. entries()
 * finds that plug-in first; without it the table yields nothing, so withEntries() returns the
 * loaded list unchanged.
 */
#include "host/librarypageentries.h"

#include "host/editormenus.h"
#include "platform/host/editorids.h"
#include "platform/host/editorplugin.h"

#include <algorithm>
#include <array>

namespace LibraryPageEntries {

namespace {

// One table row: the sub-identifier that becomes the entry's number, its menu title, and its place
// in the Windows menu group.
struct Entry {
    int subId;
    const char* title;
    quint16 order;
};

// The scene memory page and the time-code event list, around the library
// manager's eleven entries (orders 401 to 411).
constexpr std::array<Entry, 2> kEntries = {{{1, "Scene Memory", 400}, {13, "Event List", 412}}};

} // namespace

QList<EditorInfo> entries(const QList<EditorInfo>& loaded)
{
    // The first loaded record naming the library-list editor supplies the plug-in pointer shared
    // by both entries.
    const auto plugin = std::find_if(loaded.cbegin(), loaded.cend(),
                                     [](const EditorInfo& e) { return e.editor == libraryListEditorGuid; });
    if (plugin == loaded.cend())
        return {};
    QList<EditorInfo> out;
    for (const Entry& e : kEntries) {
        EditorInfo editor;
        editor.editor = libraryListEditorGuid;
        editor.number = e.subId;
        editor.title = QString::fromLatin1(e.title);
        // For the first row this gives "&Windows", separator, "Library", separator, "Scene
        // Memory".
        editor.menuPath = QStringLiteral("&Windows") + QLatin1String(kEditorMenuSeparator) + QStringLiteral("Library")
            + QLatin1String(kEditorMenuSeparator) + editor.title;
        editor.menuGroup = kEditorMenuGroupWindows;
        editor.menuOrder = e.order;
        editor.plugin = plugin->plugin;
        out.append(editor);
    }
    return out;
}

QList<EditorInfo> withEntries(const QList<EditorInfo>& loaded)
{
    return loaded + entries(loaded);
}

} // namespace LibraryPageEntries
