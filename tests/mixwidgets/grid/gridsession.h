#pragma once
// A grid bound to the real memory API with the test console attached: one
// session for all tests of a suite, a fresh window and grid for each test.

#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapixtnd.h"
#include "tests/common/workerscan.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Element 51 kInputMute (64 channels), parameter 0 kMuteAssign (0..255).
inline constexpr short kInputMute = 51;
// Element 74 kMixGroup (24 channels), parameter 0 kMuteAssign.
inline constexpr short kMixGroup = 74;
// Element 120 kRemoteOn (4 channels), parameters 0..27 on/off.
inline constexpr short kRemoteOn = 120;
inline constexpr short kMuteAssign = 0;

class GridOnConsole : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_session = new ConsoleSession;
        s_opened = s_session->open(QCoreApplication::applicationDirPath());
        if (!s_opened)
            s_error = s_session->errorString().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_session;
        s_session = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_opened) << s_error;
        api = s_session->api();
        api->MAPI_flushUndoBuffers();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
    }
    void TearDown() override
    {
        window.reset(); // the grid goes before the next test's writes
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A grid of rows x cols on the named address, bound at position 0 after
    // configure ran; the window is shown.
    template <typename Configure>
    CGrid* makeGrid(const QString& address, int rows, int cols, Configure configure)
    {
        auto* g = new CGrid(window.get());
        g->setHorCount(rows);
        g->setVerCount(cols);
        configure(*g);
        g->setNamedAddress(address);
        window->show();
        EXPECT_EQ(api->MAPI_assignServer(window.get(), 0), kOk);
        EXPECT_TRUE(g->memAPIReady());
        return g;
    }
    CGrid* makeMuteGrid(int rows = 8, int cols = 16)
    {
        return makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), rows, cols, [](CGrid&) {});
    }

    void write(short e, short p, short c, int v)
    {
        ASSERT_GE(api->MAPI_setIndParam(e, p, c, v, 0x1FFF, IMemAPI::ePostToConsole), 0);
    }
    bool hasUndo() { return api->MAPI_xtndInterface(nullptr)->MAPI_hasUndoData(); }
    int read(short e, short p, short c) const { return api->MAPI_getIndParam(e, p, c, false, nullptr); }
    // Waits until the console holds the value.
    bool consoleHas(short e, short p, short c, int v)
    {
        return TestWait::waitUntil([&] { return s_session->console().consoleValue(e, p, c) == v; });
    }
    // The centre of a cell (column, row) in the grid's pixels.
    static QPoint centre(const CGrid& g, int col, int row)
    {
        QRect r;
        g.index2PixelRect(QPoint(col, row), r);
        return r.center();
    }

    static inline ConsoleSession* s_session = nullptr;
    static inline bool s_opened = false;
    static inline std::string s_error;
    IMemAPI* api = nullptr;
    std::unique_ptr<QWidget> window;
};
