#pragma once
// What the tests of the patch grid windows share: the pointer over a grid,
// the library manager's identifier, client services that record what a
// window asks of the host, and the running host with the test console.

#include "tests/host/testconsolehost.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/patchtestsupport.h"
#include "tests/plugins/common/plugintestsession.h"

#include "host/mainwindow.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/grid/cgrid.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "parambind/tmemproxy.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <utility>
#include <vector>

namespace PatchWindowTest {

// The grid follows the pointer: its cursor moves to the cell under it.
inline void moveMouse(CGrid& grid, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &event);
}

// Runs act (a click that asks a question) while the user closes the window
// at the question: the question deletes frame and answers yes. Returns
// whether the question came.
template <typename Act>
bool closedWhileAsking(QWidget* frame, Act act)
{
    bool asked = false;
    NS_Utilities::QuestionFunction previous =
        NS_Utilities::setQuestionFunction([&](QWidget*, const QString&, const QString&) {
            asked = true;
            delete frame;
            return true;
        });
    act();
    NS_Utilities::setQuestionFunction(std::move(previous));
    return asked;
}

// The columns of a patch grid whose label in the column-header picture
// does not stand on the column: below the group titles the header shows its
// plain ground in the middle of each column and a line where the grid
// (13-pixel cells, lines of 1 and 2 pixels) draws one.
inline QStringList misplacedColumnLabels(const QString& picture, int columns)
{
    QWidget parent;
    CGrid grid(&parent);
    grid.setVerCount(columns);
    grid.setHorCount(1);
    const QImage header = CPictureKit::image(picture);
    QStringList wrong;
    if (header.width() != grid.gridWidth())
        wrong << QStringLiteral("width %1, grid %2").arg(header.width()).arg(grid.gridWidth());
    constexpr int kBelowTitles = 20;
    const QColor ground = header.pixelColor((grid.cellLeft(0) + grid.cellRight(0)) / 2, kBelowTitles);
    for (int column = 0; column < columns; ++column) {
        if (header.pixelColor((grid.cellLeft(column) + grid.cellRight(column)) / 2, kBelowTitles) != ground)
            wrong << QStringLiteral("column %1").arg(column);
        if (column < columns - 1 && header.pixelColor(grid.cellRight(column), kBelowTitles) == ground)
            wrong << QStringLiteral("line after %1").arg(column);
    }
    return wrong;
}


const QUuid kLibraryManager(0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5, 0x21);

// Client services that record the editors a window asks the host to open
// and answer a chosen window as the active editor.
class RecordingClientServices : public NullClientServices {
public:
    std::vector<std::pair<QUuid, int>> started;
    QWidget* active = nullptr;

    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int, int) override
    {
        if (window)
            *window = nullptr;
        if (editor)
            started.emplace_back(*editor, subId);
        return kFailure;
    }
    HResult CS_activeWidget(QWidget** window) override
    {
        if (!window)
            return kNullPointer;
        *window = active;
        return active ? kOk : kFailure;
    }
};

// The add-on of a patch plug-in's module, initialised with client services
// that record; open() makes editor 1, unbound. The window goes before the
// add-on ends.
class PatchPluginTest : public PluginTest::AddOnTest {
protected:
    explicit PatchPluginTest(const QString& module)
        : AddOnTest(module)
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AddOnTest::SetUp());
        ASSERT_EQ(addOn->GP_initialize(nullptr, &services), kOk);
    }
    void TearDown() override
    {
        delete window.data();
        if (addOn)
            EXPECT_EQ(addOn->GP_terminate(), kOk);
        AddOnTest::TearDown();
    }

    QWidget* open()
    {
        long error = -1;
        window = addOn->GP_create(1, &error);
        EXPECT_EQ(error, kOk);
        return window;
    }

    // The window keeps no per-window state, is not modal and answers its
    // add-on.
    void expectStatelessModelessWindow()
    {
        IEditorExtensions* extensions = addOn->GP_extension(window, nullptr);
        ASSERT_NE(extensions, nullptr);
        QVariant state(7);
        EXPECT_EQ(extensions->ppd_save(&state), kNotImplemented);
        EXPECT_EQ(extensions->ppd_load(&state), kNotImplemented);
        EXPECT_EQ(state, QVariant(7));
        EXPECT_EQ(extensions->EX_execute(), kNotImplemented);
        IGenericEditorPluginInterface* module = nullptr;
        EXPECT_EQ(extensions->EX_module(&module), kOk);
        EXPECT_EQ(module, addOn);
        EXPECT_EQ(extensions->EX_module(nullptr), kFailure);
    }
    // A click on the window's library button asks the host for the library
    // manager's page, once, and the button springs back.
    void expectLibraryPage(int page)
    {
        auto* library = window->findChild<COnOffButton*>(QStringLiteral("libraryButton"));
        ASSERT_NE(library, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(library, Qt::LeftButton, {}, QPoint(20, 7));
        ASSERT_EQ(services.started.size(), 1u);
        EXPECT_EQ(services.started.front().first, kLibraryManager);
        EXPECT_EQ(services.started.front().second, page);
        EXPECT_FALSE(library->isDown());
    }

    RecordingClientServices services;
};

// A second memory API that binds every control of a window to itself.
class BindingMemAPI : public FakeMemAPI {
public:
    HResult MAPI_assignServer(QObject* window, int position) const override
    {
        FakeMemAPI::MAPI_assignServer(window, position);
        for (QObject* object : window->findChildren<QObject*>()) {
            if (auto* proxy = dynamic_cast<TMemProxy*>(object)) {
                proxy->disconnectMemAPI();
                proxy->setMemAPI(const_cast<BindingMemAPI*>(this));
            }
        }
        return kOk;
    }
};

// The host with the test console, started for each test and stopped after
// it, its main window shown large enough for the editor.
class PatchHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        host.session()->mainWindow()->resize(1100, 760);
        host.session()->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.session()->mainWindow()));
    }
    void TearDown() override { host.stop(); }

    // An edit made in the editor: all dirty flags, sent to the console.
    void write(short element, short parameter, short channel, int value)
    {
        ASSERT_EQ(host.api->MAPI_setIndParam(element, parameter, channel, value,
                                             host.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
                  kOk);
    }

    TestConsoleHost host;
};

} // namespace PatchWindowTest
