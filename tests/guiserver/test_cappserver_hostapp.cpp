// The application server inside a host that has its own toolkit application
// (the test main's).
#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The test main already made an application, so the server adopts it: s_application stays null
// because the server owns none, and releases only count down.
TEST(AppServerHostApp, UsesTheHostApplicationAndQuitsNothing)
{
    ASSERT_EQ(CAppServer::s_singleton, nullptr);
    QCoreApplication* hostApp = QCoreApplication::instance();

    CAppServer* first = CAppServer::Instance();
    EXPECT_EQ(first->usageCount(), 1);
    EXPECT_EQ(CAppServer::s_application, nullptr);
    EXPECT_EQ(first->app(), hostApp);
    ASSERT_NE(CAppServer::s_marshallDispatcher, nullptr);
    CMarshallDispatcher* dispatcher = CAppServer::s_marshallDispatcher;

    CAppServer* second = CAppServer::Instance();
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->usageCount(), 2);
    EXPECT_EQ(CAppServer::s_marshallDispatcher, dispatcher);

    second->release();
    EXPECT_EQ(CAppServer::s_singleton, first);
    first->release();
    EXPECT_EQ(CAppServer::s_singleton, nullptr);

    // The host's application and the dispatcher live on.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QCoreApplication::instance(), hostApp);
    EXPECT_EQ(CAppServer::s_marshallDispatcher, dispatcher);
}

// A release on a thread other than the application's thread lowers the count but keeps the
// instance; the next Instance reuses it from a count of 0.
TEST(AppServerHostApp, LastReleaseOffTheMainThreadKeepsTheInstance)
{
    CAppServer* server = CAppServer::Instance();
    std::thread([server] {
        server->release();
        // An unbalanced release does not take the count below zero.
        server->release();
    }).join();
    EXPECT_EQ(CAppServer::s_singleton, server);
    EXPECT_EQ(server->usageCount(), 0);

    EXPECT_EQ(CAppServer::Instance(), server);
    EXPECT_EQ(server->usageCount(), 1);
    server->release();
    EXPECT_EQ(CAppServer::s_singleton, nullptr);
}

// The dispatcher is removed first, so the Instance call on the worker thread has to create it.
TEST(AppServerHostApp, DispatcherMadeOnAnotherThreadLivesOnTheGuiThread)
{
    release_marshalling_object();
    ASSERT_EQ(CAppServer::s_marshallDispatcher, nullptr);

    CAppServer* server = nullptr;
    std::thread([&server] { server = CAppServer::Instance(); }).join();

    ASSERT_NE(CAppServer::s_marshallDispatcher, nullptr);
    // Posted calls run on the dispatcher's thread, so it has to be the application's thread even
    // when a worker made it.
    EXPECT_EQ(CAppServer::s_marshallDispatcher->thread(), QCoreApplication::instance()->thread());
    server->release();
    EXPECT_EQ(CAppServer::s_singleton, nullptr);
}

// BlankCursor stands for no override cursor at all, since no test pushes a blank one.
Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;
}

TEST(AppServerHostApp, BusyCursorStaysUntilTheNextDeliveryOfPostedEvents)
{
    CAppServer* server = CAppServer::Instance();
    QCoreApplication::sendPostedEvents();
    // A cursor of our own underneath shows how many were pushed and restored.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));

    // From the worker thread nothing is pushed or posted, so delivering posted events leaves the
    // cross cursor on top.
    std::thread([] { CAppServer::PrepareForBusyAction(); }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(overrideShape(), Qt::CrossCursor) << "off the main thread nothing happens";

    // Each call on the main thread pushes a wait cursor at once and posts its restore: the stack
    // is now cross, wait, wait.
    CAppServer::PrepareForBusyAction();
    CAppServer::PrepareForBusyAction();
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    // Popping one wait cursor by hand still shows wait, which proves two were pushed; pushing one
    // back restores cross, wait, wait for the two posted restores.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(overrideShape(), Qt::WaitCursor) << "two wait cursors were pushed";
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(overrideShape(), Qt::CrossCursor) << "two restores were posted";

    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    server->release();
}

} // namespace
