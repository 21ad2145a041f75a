#include "host/librarywindow.h"

#include "platform/host/editorids.h"

#include <limits>

namespace LibraryWindow {

bool isOneWindowEditor(const QUuid& editor)
{
    return editor == libraryManagerEditorGuid;
}

bool isHostedPageRequest(const QUuid& editor, int flag)
{
    return flag == 0 && editor == libraryListEditorGuid;
}

int shownSubId(const QVariant& state)
{
    if (state.metaType().id() != QMetaType::UInt)
        return 0;
    // The state of a window without a tab is the largest number.
    const unsigned int tab = state.toUInt();
    return tab < unsigned(std::numeric_limits<int>::max()) ? int(tab) + 1 : 0;
}

} // namespace LibraryWindow
