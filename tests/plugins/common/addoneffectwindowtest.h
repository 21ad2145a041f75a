#pragma once
// An add-on effect plug-in's add-on of the test program's own (the template
// and the form compiled in) over the program's memory API, and the windows
// it makes, opened as the host opens them: made, bound, turned to a unit
// and, when asked, shown.

#include "plugins/common/addoneffectaddon.h"
#include "tests/plugins/common/addoneffecttestsupport.h"
#include "tests/common/timermark.h"

#include <QList>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace AddOnEffectTest {

template <class AddOn>
class AddOnWindowTest : public ::testing::Test {
protected:
    using Window = typename AddOn::Window;

    void SetUp() override
    {
        ASSERT_NE(session().api(), nullptr);
        addOn = new AddOn;
        ASSERT_EQ(addOn->GP_initialize(&api(), nullptr), kOk);
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& w : std::as_const(windows))
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(addOn->Release(), 0);
        // What a test changed goes back, and no window is left to see it.
        write(kNumActiveFx, 0, 0, 8);
    }

    // Editor subId's window: made, bound, turned to unit subId - 1; null
    // when it closed itself on being shown.
    Window* open(int subId, bool show = true)
    {
        long error = -1;
        QWidget* made = addOn->GP_create(subId, &error);
        EXPECT_EQ(error, kOk);
        auto* window = dynamic_cast<Window*>(made);
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        windows.append(window);
        EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
        EXPECT_EQ(addOn->GP_selectSubId(window, subId), kOk);
        QPointer<Window> guard(window);
        if (show) {
            window->show();
            EXPECT_TRUE(TestWait::waitUntil([&] {
                return guard.isNull() || (guard->windowHandle() && guard->windowHandle()->isExposed());
            }));
        }
        settle();
        return guard.data();
    }

    // Runs what is due: the 5 ms check started before, marshalled calls,
    // deferred deletes.
    static void settle()
    {
        EXPECT_TRUE(TestWait::waitPast(5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Waits until the window is gone.
    static bool closes(const QPointer<Window>& window)
    {
        return TestWait::waitUntil([&] { return window.isNull(); });
    }

    template <class Widget>
    static Widget* find(QWidget* window, const char* name)
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    AddOn* addOn = nullptr;
    QList<QPointer<QWidget>> windows;
};

} // namespace AddOnEffectTest
