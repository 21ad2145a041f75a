#pragma once
// What the tests of the editor plug-ins share: the real memory API with the
// test console for a whole test program (windows of every test bind to it;
// each test deletes its windows itself, so no value outlives it), and the
// built module of a plug-in loaded as the host loads it.

#include "platform/host/editorplugin.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPointer>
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
