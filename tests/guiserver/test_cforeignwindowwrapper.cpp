// The foreign window wrapper: detached, inside a toolkit widget, hosted in a
// native window; re-hosting and keys.
#include "guiserver/cforeignwindowwrapper.h"

#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A host window the toolkit knows only as a native window, not as a widget.
struct NativeHost {
    // create() gives the window a native handle without showing it; handle() narrows winId to int,
    // the type the wrapper takes.
    NativeHost() { window.create(); }
    int handle() const { return int(window.winId()); }
    QWindow window;
};

// Accepting each key stops it at this widget, so the list holds only the keys that reached it.
class KeyCatcher : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys << event->key();
        event->accept();
    }
};

class ForeignWindowWrapperTest : public ::testing::Test {
protected:
    // Through the QPointer, data() is null once a test has deleted the wrapper itself, and
    // deleting null does nothing.
    void TearDown() override { delete wrapper.data(); }
    QPointer<CForeignWindowWrapper> wrapper;
};

TEST_F(ForeignWindowWrapperTest, WithoutAHostItIsADetachedFramelessWindow)
{
    // Handle 0 means no host, and a null position and size are allowed.
    wrapper = new CForeignWindowWrapper(0, nullptr, nullptr);
    EXPECT_EQ(wrapper->hostHandle(), 0);
    EXPECT_EQ(wrapper->innerWindow(), nullptr);
    EXPECT_EQ(wrapper->parentWidget(), nullptr);
    EXPECT_TRUE(wrapper->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(wrapper->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(wrapper->acceptDrops());
}

TEST_F(ForeignWindowWrapperTest, AHostWindowGetsAnInnerWindowThatHoldsTheWrapper)
{
    NativeHost host;
    const QPoint pos(12, 34);
    const QSize size(320, 200);
    // The position and size are passed by pointer; both given here, the wrapper's geometry becomes
    // exactly that rectangle and the inner window takes the size.
    wrapper = new CForeignWindowWrapper(host.handle(), &pos, &size);
    EXPECT_EQ(wrapper->hostHandle(), host.handle());
    QMainWindow* inner = wrapper->innerWindow();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(wrapper->parentWidget(), inner);
    EXPECT_EQ(wrapper->geometry(), QRect(pos, size));
    EXPECT_EQ(inner->size(), size);
    EXPECT_FALSE(wrapper->isHidden());

    // The same handle changes nothing, whatever position and size say.
    const QPoint elsewhere(1, 1);
    const QSize smaller(10, 10);
    wrapper->mySetParent(host.handle(), &elsewhere, &smaller, false);
    EXPECT_EQ(wrapper->innerWindow(), inner);
    EXPECT_EQ(wrapper->geometry(), QRect(pos, size));

    // A resize takes the inner window along.
    wrapper->resize(QSize(400, 300));
    EXPECT_EQ(wrapper->size(), QSize(400, 300));
    EXPECT_EQ(inner->size(), QSize(400, 300));
}

TEST_F(ForeignWindowWrapperTest, RehostingReplacesTheInnerWindowAndHandleZeroDetaches)
{
    NativeHost first;
    NativeHost second;
    const QSize size(100, 80);
    // A null position is accepted; only the size is given.
    wrapper = new CForeignWindowWrapper(first.handle(), nullptr, &size);
    QPointer<QMainWindow> firstInner = wrapper->innerWindow();
    ASSERT_TRUE(firstInner);

    // The wrapper sat inside the first inner window, so the wrapper still existing after that
    // window is gone shows it was moved out before the deletion.
    wrapper->mySetParent(second.handle(), nullptr, &size, false);
    ASSERT_TRUE(wrapper) << "the wrapper must survive its old inner window";
    EXPECT_TRUE(firstInner.isNull());
    QPointer<QMainWindow> secondInner = wrapper->innerWindow();
    ASSERT_TRUE(secondInner);
    EXPECT_EQ(wrapper->parentWidget(), secondInner.data());
    EXPECT_EQ(wrapper->hostHandle(), second.handle());

    // Handle 0 deletes the current inner window and makes the wrapper a frameless top-level window
    // again.
    wrapper->mySetParent(0, nullptr, nullptr, false);
    ASSERT_TRUE(wrapper);
    EXPECT_TRUE(secondInner.isNull());
    EXPECT_EQ(wrapper->innerWindow(), nullptr);
    EXPECT_EQ(wrapper->parentWidget(), nullptr);
    EXPECT_EQ(wrapper->hostHandle(), 0);
    EXPECT_TRUE(wrapper->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(ForeignWindowWrapperTest, AHandleOfAToolkitWidgetTakesTheWrapperIntoIt)
{
    NativeHost host;
    const QSize size(100, 80);
    wrapper = new CForeignWindowWrapper(host.handle(), nullptr, &size);
    QPointer<QMainWindow> inner = wrapper->innerWindow();

    QWidget target;
    // winId() gives the plain widget a native handle, which the wrapper recognises as belonging to
    // a toolkit widget rather than a foreign window.
    const int targetHandle = int(target.winId());
    wrapper->mySetParent(targetHandle, nullptr, nullptr, false);
    // Inside a widget the wrapper reports host handle 0, sits at the origin and stays hidden.
    EXPECT_EQ(wrapper->parentWidget(), &target);
    EXPECT_EQ(wrapper->hostHandle(), 0);
    EXPECT_EQ(wrapper->pos(), QPoint(0, 0));
    EXPECT_TRUE(wrapper->isHidden());
    // The inner window waits for the next re-hosting.
    EXPECT_FALSE(inner.isNull());
    // Only this next re-hosting into a native window deletes the inner window that was kept.
    wrapper->mySetParent(host.handle(), nullptr, &size, false);
    EXPECT_TRUE(inner.isNull());

    // Its own handle is no widget to go into.
    wrapper->mySetParent(0, nullptr, nullptr, false);
    wrapper->mySetParent(int(wrapper->winId()), nullptr, nullptr, false);
    EXPECT_NE(wrapper->parentWidget(), wrapper.data());
    delete wrapper.data(); // before the target it may sit in
}

TEST_F(ForeignWindowWrapperTest, KeyPressesTravelOnToTheParent)
{
    KeyCatcher parent;
    wrapper = new CForeignWindowWrapper(0, nullptr, nullptr);
    wrapper->mySetParent(int(parent.winId()), nullptr, nullptr, false);
    ASSERT_EQ(wrapper->parentWidget(), &parent);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // The event goes straight to the wrapper, so the key in the parent's list can only have been
    // passed on by the wrapper.
    QCoreApplication::sendEvent(wrapper.data(), &press);
    EXPECT_EQ(parent.keys, QList<int> {Qt::Key_F5});
    delete wrapper.data();
}

TEST_F(ForeignWindowWrapperTest, HidingAnnouncesItself)
{
    wrapper = new CForeignWindowWrapper(0, nullptr, nullptr);
    wrapper->show();
    // The spy is made after show(), so the one signal it counts comes from hide().
    QSignalSpy spy(wrapper.data(), &CForeignWindowWrapper::aboutToHide);
    wrapper->hide();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(wrapper->isHidden());
}

} // namespace
