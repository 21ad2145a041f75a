// A small editor plug-in for the tests of the protocol and of the host's
// plug-in loading: five editors (two under one "&Windows" sub-menu, one under
// "&File", two without a menu entry, the last a modal dialog that accepts
// itself as soon as it is shown) and a plain modeless window that counts its
// bindings. It reports how many add-ons it has destroyed.
#include "plugins/common/ceditoraddon.h"
#include "plugins/common/ceditorwindowextensions.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>

namespace {

std::atomic<int> g_destroyed {0};

const EditorDescription kEditors[] = {
    {.title = "Test Main",
     .shortcut = "Ctrl+7",
     .menuPath = "&Windows[/]Test Editors[/]&Main View",
     .menuGroup = 300,
     .menuOrder = 20,
     .flags = 0x8080,
     .winCtrlName = "TEST_MN_"},
    {.title = "Test Hidden"},
    {.title = "Test Export", .menuPath = "&File[/]Test &Export", .menuGroup = 100, .menuOrder = 5},
    {.title = "Test Second",
     .menuPath = "&Windows[/]Test Editors[/]&Second View",
     .menuGroup = 300,
     .menuOrder = 10,
     .winCtrlName = "A_WINDOW_CODE_TOO_LONG"},
    {.title = "Test Dialog", .shortcut = "Ctrl+Shift+7"},
};

class TestWindow : public QWidget, public CEditorWindowExtensions {
public:
    TestWindow(IGenericEditorPluginInterface* addOn, int editor)
        : QWidget(nullptr)
        , CEditorWindowExtensions(this, addOn)
    {
        setObjectName(QStringLiteral("TestWindow%1").arg(editor));
        setProperty("editor", editor);
        setProperty("postInitializeCount", 0);
    }

protected:
    void onPostInitialize(IMemAPI&) override
    {
        setProperty("postInitializeCount", property("postInitializeCount").toInt() + 1);
    }
};

class TestDialog : public QDialog, public CEditorWindowExtensions {
public:
    TestDialog(IGenericEditorPluginInterface* addOn, QWidget* parent)
        : QDialog(parent)
        , CEditorWindowExtensions(this, addOn)
    {
        setObjectName(QStringLiteral("TestDialog"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class TestEditorAddOn : public CEditorAddOn {
public:
    static const Vx_GUID guid;

    TestEditorAddOn()
        : CEditorAddOn("TestEditorAddOn", guid, kEditors)
    {
    }

    HResult GP_initialize(IMemAPI*, IClientServices* services) override
    {
        m_services = services;
        return kOk;
    }

protected:
    ~TestEditorAddOn() override { ++g_destroyed; }

    QWidget* createWindow(int editor) override
    {
        if (editor == 5) {
            // A modal dialog takes the host's main window as parent.
            QWidget* mainWindow = nullptr;
            if (m_services)
                m_services->CS_mainWindow(&mainWindow);
            return new TestDialog(this, mainWindow);
        }
        if (editor < 1 || editor > int(std::size(kEditors)))
            return nullptr;
        return new TestWindow(this, editor);
    }

private:
    IClientServices* m_services = nullptr;
};

// 3B0F8D5E-51C2-4E6A-9F1D-0C7A2B4E9D13
const Vx_GUID TestEditorAddOn::guid {0x3B0F8D5E, 0x51C2, 0x4E6A, 0x9F, 0x1D, 0x0C, 0x7A, 0x2B, 0x4E, 0x9D, 0x13};

} // namespace

RX8C_EDITOR_PLUGIN(TestEditorAddOn);

extern "C" __attribute__((visibility("default"))) int rx8c_test_addons_destroyed()
{
    return g_destroyed.load();
}
