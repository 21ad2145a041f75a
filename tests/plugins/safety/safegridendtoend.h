#pragma once
// The steps the end-to-end tests of the safe-grid windows repeat: opening an
// editor through the host's client services, a click of the first input
// row's channel switch that reaches the test console, a lived-in state
// written at once, and pictures of the window kept at 100 % and 200 %.

#include "tests/plugins/safety/safetytestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QDir>
#include <QPixmap>
#include <QPointer>

#include <initializer_list>

namespace SafetyTest {

// Editor 1 of a safe-grid plug-in, made by the add-on after GP_initialize
// with client services: a top-level window of the object name, caption and
// size, deleted when it closes, modeless and keeping no state; the add-on
// answers GP_extension with the error word 0 for every widget. Closing it
// deletes it.
inline void expectModelessSafeGridWindow(IGenericEditorPluginInterface* addOn, const char* name, const char* caption,
                                         QSize size)
{
    NullClientServices services;
    ASSERT_EQ(addOn->GP_initialize(nullptr, &services), kOk);
    long error = -1;
    QPointer<QWidget> window = addOn->GP_create(1, &error);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(window->objectName(), QLatin1String(name));
    EXPECT_EQ(window->windowTitle(), QLatin1String(caption));
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));

    QWidget unrelated;
    for (QWidget* widget : {static_cast<QWidget*>(nullptr), &unrelated}) {
        error = -1;
        EXPECT_EQ(addOn->GP_extension(widget, &error), nullptr);
        EXPECT_EQ(error, kOk);
    }
    error = -1;
    PluginTest::expectModelessWindow(addOn->GP_extension(window, &error), addOn, kOk);
    EXPECT_EQ(error, kOk);
    EXPECT_FALSE(window->isVisible());

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    delete window.data();
}

// The visible window of the editor (of the object name), opened as a menu
// of the host opens it; null on failure.
inline QWidget* openThroughHost(PluginTest::PluginHost& host, const QUuid& editor, const char* objectName)
{
    QWidget* window = nullptr;
    EXPECT_EQ(host.services.CS_startWidget(&editor, 1, &window, 0, 1), kOk);
    if (!window)
        return nullptr;
    EXPECT_EQ(window->objectName(), QLatin1String(objectName));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.main));
    // The plug-ins refuse GP_selectSubId (they have no pages); the host goes
    // on without a word.
    EXPECT_TRUE(host.logged.isEmpty()) << host.logged.join('\n').toStdString();
    return window;
}

// A click on "chsafe_onoff_1" of the input rows switches channel 0 of the
// element on, in the memory and on the console.
inline void expectFirstInputSwitchReachesTheConsole(QWidget& window, short element)
{
    auto* labels = window.findChild<QWidget*>(QStringLiteral("input_labels_frame"));
    ASSERT_NE(labels, nullptr);
    auto* first = labels->findChild<COnOffButton*>(QStringLiteral("chsafe_onoff_1"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    const int received = session().console().receivedCount();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(value(element, kRecallSafeOn, 0), 1);
    EXPECT_TRUE(consoleHolds(element, kRecallSafeOn, 0, 1));
    EXPECT_GT(session().console().receivedCount(), received);
}

struct Setting {
    short element;
    short parameter;
    short channel;
    int v;
};
inline void writeAll(std::initializer_list<Setting> settings)
{
    for (const Setting& s : settings)
        write(s.element, s.parameter, s.channel, s.v);
}

// The window at its starting size (its workspace frame resized to give it),
// rendered at 100 % and 200 % into folder/name@1.png and name@2.png.
inline void keepPictures(QWidget& window, QSize startSize, const QString& folder, const QString& name)
{
    if (QWidget* frame = window.parentWidget())
        frame->resize(frame->size() + startSize - window.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), startSize);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window.size() * scale);
        picture.setDevicePixelRatio(scale);
        window.render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/%1@%2.png").arg(name).arg(scale)));
    }
}

} // namespace SafetyTest
