#pragma once
// What the tests of the editor plug-ins share: the real memory API with the
// test console for a whole test program (windows of every test bind to it;
// each test deletes its windows itself, so no value outlives it), and the
// built module of a plug-in loaded as the host loads it.

#include "tests/common/waituntil.h"

#include "parambind/imemapi.h"
#include "platform/host/editorplugin.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace PluginTest {

inline ConsoleSession* g_programSession = nullptr;

class ProgramSessionEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete g_programSession;
        g_programSession = nullptr;
    }
};
inline ::testing::Environment* const g_programSessionEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramSessionEnvironment);

// Opened on first use, closed after the last test.
inline ConsoleSession& programSession()
{
    if (!g_programSession) {
        g_programSession = new ConsoleSession;
        const bool ok = g_programSession->open(QCoreApplication::applicationDirPath(), 10000);
        EXPECT_TRUE(ok) << g_programSession->errorString().toStdString();
    }
    return *g_programSession;
}

// The program session's memory: a value, an edit made in the editor (sent to
// the console), a change made on the console (true once the editor's memory
// holds it and the GUI thread has delivered it), and whether the console
// holds a value (the edit went out over the link).
inline int sessionMemory(short element, short parameter, short channel)
{
    return programSession().api()->MAPI_getIndParam(element, parameter, channel, false, nullptr);
}

inline HResult sessionWrite(short element, short parameter, short channel, int value)
{
    IMemAPI& api = *programSession().api();
    return api.MAPI_setIndParam(element, parameter, channel, value, api.MAPI_dirtyAllFlags(nullptr),
                                IMemAPI::ePostToConsole);
}

inline bool sessionChangeOnConsole(short element, short parameter, short channel, int value)
{
    if (!programSession().console().changeOnConsole(element, parameter, channel, value))
        return false;
    if (!TestWait::waitUntil([&] { return sessionMemory(element, parameter, channel) == value; }))
        return false;
    QCoreApplication::processEvents();
    return true;
}

inline bool sessionConsoleHolds(short element, short parameter, short channel, int value)
{
    return TestWait::waitUntil(
        [&] { return programSession().console().consoleValue(element, parameter, channel) == value; });
}

// The factory of the module at the path. The module stays loaded for the
// whole program: windows and add-ons of every test run its code.
inline Rx8c2FactoryFunction moduleFactory(const QString& path)
{
    static QLibrary* library = [&path] {
        auto* l = new QLibrary(path);
        EXPECT_TRUE(l->load()) << l->errorString().toStdString();
        return l;
    }();
    EXPECT_EQ(library->fileName(), path);
    return reinterpret_cast<Rx8c2FactoryFunction>(library->resolve(kEditorPluginFactoryName));
}

// A new add-on from the factory as its plug-in interface, with one use;
// null when the factory or the interface query fails.
inline IGenericEditorPluginInterface* newAddOn(Rx8c2FactoryFunction factory)
{
    IUnknown* unknown = factory ? factory() : nullptr;
    if (!unknown)
        return nullptr;
    void* out = nullptr;
    const HResult result = unknown->QueryInterface(CFUUIDBytes::fromUuid(IID_IGenericEditorPluginInterface), &out);
    unknown->Release();
    return result == kOk ? static_cast<IGenericEditorPluginInterface*>(out) : nullptr;
}

// The editor interface of a modeless window: the private-data calls answer
// as given and leave the state alone, the window does not run modally, and
// it names the add-on that made it.
inline void expectModelessWindow(IEditorExtensions* ext, IGenericEditorPluginInterface* addOn, HResult privateData)
{
    ASSERT_NE(ext, nullptr);
    QVariant state(42);
    EXPECT_EQ(ext->ppd_save(&state), privateData);
    EXPECT_EQ(ext->ppd_load(&state), privateData);
    EXPECT_EQ(state, QVariant(42));
    EXPECT_EQ(ext->EX_execute(), kNotImplemented);
    EXPECT_EQ(ext->EX_module(nullptr), kFailure);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(ext->EX_module(&module), kOk);
    EXPECT_EQ(module, addOn);
}

// What a plug-in says of its one editor; no menu path: no menu entry; an
// empty window code: the console cannot open it. anyIndex: the add-on
// answers every editor number with this description.
struct EditorRecord {
    QUuid editor;
    QString title;
    std::optional<QString> menuPath;
    int menuGroup = 0;
    int menuOrder = 0;
    int flags = 0;
    QByteArray winCtrlName;
    bool anyIndex = false;
};

// The description is the record's, without a shortcut; released.
inline void expectDescription(IGenericEditorPluginInterface* addOn, TGP_Information* info,
                              const EditorRecord& expected)
{
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->editorId(), expected.editor);
    ASSERT_NE(info->title, nullptr);
    EXPECT_EQ(*info->title, expected.title);
    EXPECT_EQ(info->shortcut, nullptr);
    if (expected.menuPath) {
        ASSERT_NE(info->menuPath, nullptr);
        EXPECT_EQ(*info->menuPath, *expected.menuPath);
    } else {
        EXPECT_EQ(info->menuPath, nullptr);
    }
    EXPECT_EQ(info->menuGroup, expected.menuGroup);
    EXPECT_EQ(info->menuOrder, expected.menuOrder);
    EXPECT_EQ(info->flags, expected.flags);
    EXPECT_STREQ(info->winCtrlName, expected.winCtrlName.constData());
    EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);
}

// The add-on describes one editor as the record says, through both
// description calls; other editor numbers fail (or, with anyIndex, give the
// same description).
inline void expectOneEditor(IGenericEditorPluginInterface* addOn, const EditorRecord& expected)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 1);
    EXPECT_EQ(error, kOk);
    for (auto describe :
         {&IGenericEditorPluginInterface::GP_inforamtion, &IGenericEditorPluginInterface::GP_rawInformation}) {
        error = -1;
        TGP_Information* info = (addOn->*describe)(1, &error);
        EXPECT_EQ(error, kOk);
        expectDescription(addOn, info, expected);
    }
    for (int editor : {0, 2, -1}) {
        error = -1;
        TGP_Information* info = addOn->GP_inforamtion(editor, &error);
        if (expected.anyIndex) {
            EXPECT_EQ(error, kOk) << editor;
            expectDescription(addOn, info, expected);
        } else {
            EXPECT_EQ(info, nullptr) << editor;
            EXPECT_EQ(error, kFailure) << editor;
        }
    }
    if (!expected.anyIndex)
        EXPECT_EQ(addOn->GP_inforamtion(2, nullptr), nullptr);
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kFailure);
}

// The add-on makes its window (of the title) also for an editor number it
// does not describe.
inline void expectWindowForOtherIndex(IGenericEditorPluginInterface* addOn, int editor, const QString& title)
{
    long error = -1;
    QWidget* other = addOn->GP_create(editor, &error);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(other->windowTitle(), title);
    delete other;
}

// A test of one plug-in module: a new add-on for each test, released after
// it (the last release deletes it), and the window the test made from it,
// deleted after it.
class AddOnTest : public ::testing::Test {
protected:
    explicit AddOnTest(const QString& module)
        : m_module(module)
    {
    }
    void SetUp() override
    {
        addOn = newAddOn(moduleFactory(m_module));
        ASSERT_NE(addOn, nullptr);
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (addOn)
            EXPECT_EQ(addOn->Release(), 0);
    }

    IEditorExtensions* extensions() { return addOn->GP_extension(window, nullptr); }
    // Editor 1's window; bound to the program's memory API when asked, after
    // resetMemory() has put back what the tests change.
    QWidget* open(bool bind)
    {
        long error = -1;
        window = addOn->GP_create(1, &error);
        EXPECT_EQ(error, kOk);
        if (window && bind) {
            IMemAPI* api = programSession().api();
            EXPECT_NE(api, nullptr);
            resetMemory();
            EXPECT_EQ(extensions()->EX_postInitialize(api), kOk);
        }
        return window;
    }
    virtual void resetMemory() {}
    // The window made is a layer window of the size, deleted on close and
    // unnamed, with the strips ChannelStrip1..strips; its editor interface
    // saves every layer shown and does not run modally.
    void expectStripWindow(QSize size, int strips)
    {
        ASSERT_NE(window, nullptr);
        EXPECT_NE(qobject_cast<QScrollArea*>(window), nullptr);
        EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(window->objectName().isEmpty());
        EXPECT_EQ(window->size(), size);
        for (int s = 1; s <= strips; ++s)
            EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("ChannelStrip%1").arg(s)), nullptr) << s;
        IEditorExtensions* ext = extensions();
        ASSERT_NE(ext, nullptr);
        QVariant state;
        EXPECT_EQ(ext->ppd_save(&state), kOk);
        EXPECT_EQ(state.toUInt(), 0xFFFFFFFFu);
        EXPECT_EQ(ext->EX_execute(), kNotImplemented);
    }
    // The window's child of the name (a failure when there is none).
    template <class T>
    T* child(const char* name)
    {
        T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    IGenericEditorPluginInterface* addOn = nullptr;
    QPointer<QWidget> window;

private:
    QString m_module;
};

} // namespace PluginTest
