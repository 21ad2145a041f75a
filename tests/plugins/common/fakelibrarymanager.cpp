// A stand-in for the library manager's plug-in, for the tests of the windows
// that open it: the library manager's identifier, one window per page asked
// for, named "FakeLibraryManager" with the page in its property "page".
#include "plugins/common/ceditoraddon.h"
#include "plugins/common/ceditorwindowextensions.h"

#include <QWidget>

namespace {

const EditorDescription kEditors[] = {
    {.title = "Fake Library Manager"},
};

class PageWindow : public QWidget, public CEditorWindowExtensions {
public:
    PageWindow(IGenericEditorPluginInterface* addOn, int page)
        : QWidget(nullptr)
        , CEditorWindowExtensions(this, addOn)
    {
        setObjectName(QStringLiteral("FakeLibraryManager"));
        setProperty("page", page);
        resize(200, 100);
    }
};

class FakeLibraryManager : public CEditorAddOn {
public:
    // 2180E9EA-0D61-4604-BE33-6FCC71E6F521
    FakeLibraryManager()
        : CEditorAddOn("FakeLibraryManager",
                       Vx_GUID {0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5, 0x21}, kEditors)
    {
    }

protected:
    // The pages are the manager's sub-identifiers 1 to 12.
    QWidget* createWindow(int page) override { return page >= 1 && page <= 12 ? new PageWindow(this, page) : nullptr; }
};

} // namespace

RX8C_EDITOR_PLUGIN(FakeLibraryManager);
