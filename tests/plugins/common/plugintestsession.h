#pragma once
// What the tests of an editor plug-in share: the real memory API with the
// test console (one session for the whole test program: windows of every
// test bind to it), parameter access, the cells of a grid, and the built
// module of a plug-in with its add-on.

#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "platform/host/editorplugin.h"
#include "tests/common/waituntil.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace PluginTest {

// The memory API and the test console, opened on first use and closed after
// the last test (every test deletes its windows itself, so no observer
// outlives the memory API).
inline ConsoleSession* g_session = nullptr;

class SessionEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete g_session;
        g_session = nullptr;
    }
};
inline ::testing::Environment* const g_sessionEnvironment =
    ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

inline ConsoleSession& session()
{
    if (!g_session) {
        g_session = new ConsoleSession;
        const bool ok = g_session->open(QCoreApplication::applicationDirPath(), 10000);
        EXPECT_TRUE(ok) << g_session->errorString().toStdString();
    }
    return *g_session;
}

inline IMemAPI& api()
{
    return *session().api();
}

inline int value(short element, short parameter, short channel)
{
    return api().MAPI_getIndParam(element, parameter, channel, false, nullptr);
}

// A write as a control makes it: all dirty flags, sent to the console.
inline void write(short element, short parameter, short channel, int v)
{
    ASSERT_EQ(api().MAPI_setIndParam(element, parameter, channel, v, api().MAPI_dirtyAllFlags(nullptr),
                                     IMemAPI::ePostToConsole),
              kOk);
}

// Waits until the console holds the value.
inline bool consoleHolds(short element, short parameter, short channel, int v)
{
    return TestWait::waitUntil(
        [&] { return session().console().consoleValue(element, parameter, channel) == v; });
}

// The centre of a grid cell, in the grid's own pixels.
inline QPoint cellCentre(const CGrid& grid, int column, int row)
{
    QRect cell;
    grid.index2PixelRect(QPoint(column, row), cell);
    return cell.center();
}

inline void clickCell(CGrid& grid, int column, int row)
{
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, column, row));
}

// The factory of a built plug-in module. The module stays loaded for the
// whole program: windows and add-ons of every test run its code.
inline Rx8c2FactoryFunction pluginFactory(const QString& path)
{
    // Never destroyed: the modules outlive every static of the program.
    static auto* const modules = new QHash<QString, QLibrary*>;
    QLibrary*& module = (*modules)[path];
    if (!module) {
        module = new QLibrary(path);
        EXPECT_TRUE(module->load()) << module->errorString().toStdString();
    }
    return reinterpret_cast<Rx8c2FactoryFunction>(module->resolve(kEditorPluginFactoryName));
}

// A new add-on of the module, as the host holds it: its plug-in interface,
// with the one reference the caller releases.
inline IGenericEditorPluginInterface* makeAddOn(const QString& path)
{
    const Rx8c2FactoryFunction factory = pluginFactory(path);
    IUnknown* unknown = factory ? factory() : nullptr;
    if (!unknown)
        return nullptr;
    void* out = nullptr;
    const HResult query = unknown->QueryInterface(CFUUIDBytes::fromUuid(IID_IGenericEditorPluginInterface), &out);
    unknown->Release();
    return query == kOk ? static_cast<IGenericEditorPluginInterface*>(out) : nullptr;
}

// A test that holds a new add-on of the module and the window it made: the
// window goes first, then the add-on with its last reference.
class AddOnTest : public ::testing::Test {
protected:
    explicit AddOnTest(QString module)
        : m_module(std::move(module))
    {
    }
    void SetUp() override
    {
        addOn = makeAddOn(m_module);
        ASSERT_NE(addOn, nullptr);
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (addOn)
            EXPECT_EQ(addOn->Release(), 0);
    }

    IGenericEditorPluginInterface* addOn = nullptr;
    QPointer<QWidget> window;

private:
    QString m_module;
};

} // namespace PluginTest
