#pragma once
// What the mute-group assign tests share: the parameters the window shows,
// the real memory API with the test console (one session for the whole test
// program: windows of every test bind to it), memory access and the cells of
// a grid.

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "tests/common/gridcells.h"
#include "tests/common/waituntil.h"
#include "tools/gallery/consolesession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace MuteTest {

// Element numbers of the parameters the window shows; parameter 0 each.
enum Element : short {
    kSceneMuteMaster = 27,
    kInputMute = 51,
    kMixGroup = 74,
    kMatrixGroup = 88,
    kStereoGroup = 107,
    kSetupPairMode = 148,
    kMuteSafeInput = 225,
    kMuteSafeMix = 226,
    kMuteSafeMatrix = 227,
    kMuteSafeStereo = 228,
};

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

inline int value(short element, short channel)
{
    return api().MAPI_getIndParam(element, 0, channel, false, nullptr);
}

// A write as a control makes it: all dirty flags, sent to the console.
inline void write(short element, short channel, int v)
{
    ASSERT_EQ(api().MAPI_setIndParam(element, 0, channel, v, api().MAPI_dirtyAllFlags(nullptr),
                                     IMemAPI::ePostToConsole),
              kOk);
}

// Zero in every channel of the assign words, the masters and the mute-safe
// switches, so that each test starts from the same memory.
inline void clearMuteMemory()
{
    const struct {
        short element;
        short channels;
    } words[] = {{kInputMute, 64},    {kMixGroup, 24},      {kMatrixGroup, 8},     {kStereoGroup, 4},
                 {kSceneMuteMaster, 8}, {kMuteSafeInput, 64}, {kMuteSafeMix, 24},   {kMuteSafeMatrix, 8},
                 {kMuteSafeStereo, 4},  {kSetupPairMode, 1}};
    for (const auto& w : words)
        for (short c = 0; c < w.channels; ++c)
            if (value(w.element, c) != 0)
                write(w.element, c, 0);
}

// Waits until the console holds the value.
inline bool consoleHolds(short element, short channel, int v)
{
    return TestWait::waitUntil([&] { return session().console().consoleValue(element, 0, channel) == v; });
}

using TestGrid::cellCentre;
using TestGrid::clickCell;

// Answers the next modal question box and records what it asked: No by the
// Escape key, Yes by its button.
struct QuestionAnswer {
    QString caption;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    bool asked = false;
    QTimer poll;

    void answerNext(QMessageBox::StandardButton answer)
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            asked = true;
            caption = box->windowTitle();
            text = box->text();
            defaultButton = box->standardButton(box->defaultButton());
            escapeButton = box->standardButton(qobject_cast<QAbstractButton*>(box->escapeButton()));
            if (answer == QMessageBox::No)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (QAbstractButton* button = box->button(answer))
                button->click();
        });
        poll.start(10);
    }
};

// A clicked button shows its tracking look for a moment; then its state's.
inline bool trackingLookEnded(const COnOffButton& button)
{
    return TestWait::waitUntil([&] { return !button.isClicked(); });
}

// What the button paints (without the background it shows through) is its
// On picture.
inline bool showsItsOnLook(COnOffButton& button)
{
    const QImage on = button.privateRecord()->onImage.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage shown(on.size(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(on.devicePixelRatio());
    shown.fill(Qt::transparent);
    button.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    return !on.isNull() && shown == on;
}

} // namespace MuteTest
