/*
 * Checks that progress and error reports made on a worker thread reach the handler's signals only
 * when the GUI thread processes its events, with text cut to kMaxText characters, null text
 * arriving empty and the error code kept.
 */
#include "host/progresshandler.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(HostProgressHandler, ReportsFromTheRecallThreadArriveOnTheGuiThread)
{
    HostProgressHandler handler;
    QSignalSpy progressed(&handler, &HostProgressHandler::progressed);
    QSignalSpy failed(&handler, &HostProgressHandler::failed);
    std::u16string longText(HostProgressHandler::kMaxText + 10, u'x');
    QThread* recall = QThread::create([&] {
        handler.progress(nullptr, 3, 12, u"Scene 3");
        handler.progress(nullptr, 4, 12, longText.c_str());
        handler.progress(nullptr, 5, 12, nullptr);
        handler.progressError(nullptr, kUserCancelled);
    });
    recall->start();
    recall->wait();
    delete recall;
    // The worker has ended, yet no report has arrived: they wait as posted events until this
    // thread processes them.
    EXPECT_EQ(progressed.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(progressed.count(), 3);
    EXPECT_EQ(progressed[0][0].toInt(), 3);
    EXPECT_EQ(progressed[0][1].toInt(), 12);
    EXPECT_EQ(progressed[0][2].toString(), QStringLiteral("Scene 3"));
    // A text of kMaxText + 10 characters arrives as exactly kMaxText.
    EXPECT_EQ(progressed[1][2].toString().size(), HostProgressHandler::kMaxText);
    EXPECT_TRUE(progressed[2][2].toString().isEmpty());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toInt(), kUserCancelled);
    EXPECT_EQ(handler.lastError(), kUserCancelled);
}

} // namespace
