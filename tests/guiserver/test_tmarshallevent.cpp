// Calls carried onto the GUI thread: shapes, dead targets, string ownership,
// foreign events and posts from other threads.
#include "callrecorder.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/iwithoutprotection.h"
#include "guiserver/tmarshallevent.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// A bound object as the system's own classes are: a member that must run on
// the GUI thread and its bridge.
class Counter : public QObject {
public:
    // The bridge test expects total to be 5, which comes from exactly one delivered call to the
    // live counter with by = 5.
    int total = 0;
    void bump(int by) { total += by; }

    // Being static, this count is shared by every test, so the test that reads it sets it to 0
    // before posting anything.
    static inline int s_bridgeCalls = 0;
    // This is the bridge form that is posted: it takes the target as a plain QObject*. The
    // dynamic_cast yields null both for a target delivered as null and for an object of another
    // class, so the count rises on every delivery but bump runs only for a live Counter.
    static void bump_bridge(QObject* target, int by)
    {
        ++s_bridgeCalls;
        if (auto* counter = dynamic_cast<Counter*>(target))
            counter->bump(by);
    }
};

// A QObject that also carries IWithoutProtection. The test below expects the callee to receive
// this object's own address as its target.
class Companion : public QObject, public IWithoutProtection {
};

class MarshallEvent : public ::testing::Test {
protected:
    // Flushing posted events and then clearing the records means calls left queued by earlier
    // tests cannot show up in this test's counts.
    void SetUp() override
    {
        m_server = CAppServer::Instance();
        // Every test posts through this dispatcher, so a missing one stops the test here rather
        // than crashing inside post.
        ASSERT_NE(CAppServer::s_marshallDispatcher, nullptr);
        QCoreApplication::sendPostedEvents();
        recordedCalls().clear();
    }
    // Calls still queued are delivered and their records dropped before the server reference taken
    // in SetUp is released.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        recordedCalls().clear();
        m_server->release();
    }

    CAppServer* m_server = nullptr;
};

// Each row holds one constructor form of TMarshallEvent. make builds the event for a given target
// and second object. expected holds the argument values the callee should record. passesSecond is
// set for the one form whose callee should receive the second object, while every other form
// should record null there.
struct ShapeCase {
    const char* name;
    std::function<TMarshallEvent*(QObject* target, QObject* second)> make;
    RecordedCall expected; // target and second are filled in by the test
    bool passesSecond = false;
};

const std::vector<ShapeCase>& shapeCases()
{
    // The table is built once, on the first call, and then shared by both passes of the shape
    // test.
    static const std::vector<ShapeCase> cases = {
        {"call", [](QObject* t, QObject*) { return new TMarshallEvent(t, &recordCall); },
         {TMarshallEvent::kTypeCall}},
        {"int", [](QObject* t, QObject*) { return new TMarshallEvent(t, &recordInt, -7); },
         {TMarshallEvent::kTypeCallInt, nullptr, -7}},
        {"unsigned",
         [](QObject* t, QObject*) { return new TMarshallEvent(t, &recordUnsigned, 0xDEADBEEFu); },
         [] {
             // The u and text fields are set by name inside an immediately invoked lambda, rather
             // than by listing every field before them in positional braces.
             RecordedCall c {TMarshallEvent::kTypeCallUnsigned};
             c.u = 0xDEADBEEFu;
             return c;
         }()},
        {"object", [](QObject* t, QObject* s) { return new TMarshallEvent(t, &recordObject, s); },
         {TMarshallEvent::kTypeCallObject}, true},
        {"three ints",
         [](QObject* t, QObject*) { return new TMarshallEvent(t, &recordThreeInts, 1, -2, 65535); },
         {TMarshallEvent::kTypeCallThreeInts, nullptr, 1, -2, 65535}},
        {"string",
         [](QObject* t, QObject*) {
             // The QString is heap-allocated and handed to the event, which takes over deleting
             // it; StringIsDeletedOnceAfterTheCall checks that deletion.
             return new TMarshallEvent(t, &recordString, new QString(QStringLiteral("Vox 1")));
         },
         [] {
             RecordedCall c {TMarshallEvent::kTypeCallString};
             c.text = QStringLiteral("Vox 1");
             return c;
         }()},
    };
    return cases;
}

TEST_F(MarshallEvent, EachShapeCallsItsFunctionAtTheNextDelivery)
{
    // Every shape runs twice: once with the target alive at delivery, and once with the target
    // deleted between the post and the delivery.
    for (bool targetDies : {false, true}) {
        for (const ShapeCase& shape : shapeCases()) {
            SCOPED_TRACE(std::string(shape.name) + (targetDies ? ", target died" : ", target alive"));
            recordedCalls().clear();
            // The target is on the heap so it can be deleted before delivery. The second object is
            // on the stack and outlives the delivery.
            auto* target = new QObject;
            QObject second;
            CMarshallDispatcher::post(shape.make(target, &second));
            // Posted from the GUI thread, the call still waits for the event loop.
            EXPECT_TRUE(recordedCalls().empty());
            // Setting target to null makes the expectation below compare against null, and it
            // turns the final delete into a no-op.
            if (targetDies) {
                delete target;
                target = nullptr;
            }

            QCoreApplication::sendPostedEvents();

            // Each post must produce exactly one call, whether the target is alive or dead.
            ASSERT_EQ(recordedCalls().size(), 1u);
            const RecordedCall& got = recordedCalls().front();
            EXPECT_EQ(got.shape, shape.expected.shape);
            // A dead target is passed as null, never skipped.
            EXPECT_EQ(got.target, target);
            EXPECT_EQ(got.a, shape.expected.a);
            EXPECT_EQ(got.b, shape.expected.b);
            EXPECT_EQ(got.c, shape.expected.c);
            EXPECT_EQ(got.u, shape.expected.u);
            // Only the object shape passes the second object; every other shape must record null
            // there.
            EXPECT_EQ(got.second, shape.passesSecond ? &second : nullptr);
            EXPECT_EQ(got.text, shape.expected.text);
            // Even though the post came from the GUI thread, the call must run on the
            // application's thread.
            EXPECT_EQ(got.thread, QCoreApplication::instance()->thread());
            delete target;
        }
    }
}

TEST_F(MarshallEvent, BridgeActsOnlyOnALiveTargetOfItsClass)
{
    auto* dead = new Counter;
    Counter alive;
    QObject stranger;
    Counter::s_bridgeCalls = 0;
    // Three posts go out: one to a counter deleted before delivery, one to a plain QObject, and
    // one to a live Counter. The test expects 3 bridge calls and a total of 5, so the event
    // invokes the bridge on every delivery and the filtering happens in the bridge.
    CMarshallDispatcher::post(new TMarshallEvent(dead, &Counter::bump_bridge, 5));
    CMarshallDispatcher::post(new TMarshallEvent(&stranger, &Counter::bump_bridge, 5));
    CMarshallDispatcher::post(new TMarshallEvent(&alive, &Counter::bump_bridge, 5));
    delete dead;

    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(Counter::s_bridgeCalls, 3);
    EXPECT_EQ(alive.total, 5);
}

// Only the second object dies; the target stays alive and must still arrive with its own address.
TEST_F(MarshallEvent, SecondObjectThatDiedArrivesAsNull)
{
    QObject target;
    auto* second = new QObject;
    CMarshallDispatcher::post(new TMarshallEvent(&target, &recordObject, second));
    delete second;

    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].target, &target);
    EXPECT_EQ(recordedCalls()[0].second, nullptr);
}

TEST_F(MarshallEvent, ObjectWithoutProtectionIsReachedThroughThePlainPointer)
{
    Companion companion;
    CMarshallDispatcher::post(new TMarshallEvent(&companion, &recordInt, 3));

    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(recordedCalls().size(), 1u);
    // Companion has two bases, so the cast picks out the address of its QObject part, which is
    // what the callee records.
    EXPECT_EQ(recordedCalls()[0].target, static_cast<QObject*>(&companion));
    EXPECT_EQ(recordedCalls()[0].a, 3);
}

// The string shares its data with `kept`, so `kept` becomes detached exactly
// when the event has deleted its copy; a second deletion would be caught by the
// address sanitizer of the test build.
TEST_F(MarshallEvent, StringIsDeletedOnceAfterTheCall)
{
    // Each fate is one way the event's string can end: it is delivered, its target dies, it is
    // posted with no dispatcher, or it is deleted without being posted.
    enum class Fate { Delivered, TargetDied, NoDispatcher, NeverPosted };
    for (Fate fate : {Fate::Delivered, Fate::TargetDied, Fate::NoDispatcher, Fate::NeverPosted}) {
        SCOPED_TRACE(int(fate));
        recordedCalls().clear();
        // fromLatin1 allocates shared data. The event's copy shares that data, so kept is not
        // detached until the copy is deleted.
        const QString kept = QString::fromLatin1("Scene 012"); // heap data, counted
        auto* target = new QObject;
        auto* event = new TMarshallEvent(target, &recordString, new QString(kept));
        // This confirms the sharing exists; otherwise the later isDetached checks would prove
        // nothing.
        ASSERT_FALSE(kept.isDetached());

        switch (fate) {
        case Fate::Delivered:
            CMarshallDispatcher::post(event);
            break;
        case Fate::TargetDied:
            CMarshallDispatcher::post(event);
            delete target;
            target = nullptr;
            break;
        case Fate::NoDispatcher:
            // With the dispatcher released, post must dispose of the event at once. The check
            // below expects the string already deleted, and no call is ever recorded.
            release_marshalling_object();
            ASSERT_EQ(CAppServer::s_marshallDispatcher, nullptr);
            CMarshallDispatcher::post(event);
            EXPECT_TRUE(kept.isDetached());
            // A new dispatcher is made so that later fates and TearDown find one again.
            CMarshallDispatcher::ensureInstance();
            break;
        case Fate::NeverPosted:
            // Deleting an event that was never posted must still delete the string it owns.
            delete event;
            break;
        }
        QCoreApplication::sendPostedEvents();

        // In all four fates the event's copy is gone by this point.
        EXPECT_TRUE(kept.isDetached());
        if (fate == Fate::Delivered || fate == Fate::TargetDied) {
            ASSERT_EQ(recordedCalls().size(), 1u);
            EXPECT_EQ(recordedCalls()[0].text, kept);
            EXPECT_EQ(recordedCalls()[0].target, target);
        } else {
            EXPECT_TRUE(recordedCalls().empty());
        }
        // The target is null after the TargetDied fate, so this delete does nothing there.
        delete target;
    }
}

TEST_F(MarshallEvent, DispatcherIgnoresEveryOtherEvent)
{
    QObject target;
    // A user event of another type, and a plain event that borrows a
    // marshalled call's type without being one.
    QEvent otherType(static_cast<QEvent::Type>(QEvent::User + 5));
    // This impostor has the type number of a marshalled call but is a plain QEvent, so the
    // dispatcher must not treat it as a TMarshallEvent.
    QEvent impostor(static_cast<QEvent::Type>(TMarshallEvent::kTypeCallInt));
    // The real event lives on the stack and is sent synchronously with sendEvent, never posted, so
    // it stays owned by this scope.
    TMarshallEvent real(&target, &recordInt, 9);

    // sendEvent returns what the dispatcher's event handler answers. The test expects true even
    // for events the dispatcher does not act on.
    EXPECT_TRUE(QCoreApplication::sendEvent(CAppServer::s_marshallDispatcher, &otherType));
    EXPECT_TRUE(QCoreApplication::sendEvent(CAppServer::s_marshallDispatcher, &impostor));
    EXPECT_TRUE(recordedCalls().empty());

    QCoreApplication::sendEvent(CAppServer::s_marshallDispatcher, &real);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].a, 9);
}

TEST_F(MarshallEvent, CallsPostedFromAnotherThreadRunOnTheGuiThreadInOrder)
{
    QObject target;
    // The posts come from a plain std::thread. Joining it before the flush guarantees all three
    // are queued, and they must run in posting order, with a = 1, 2, 3, on the GUI thread.
    std::thread poster([&target] {
        for (int i = 1; i <= 3; ++i)
            CMarshallDispatcher::post(new TMarshallEvent(&target, &recordInt, i));
    });
    poster.join();

    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(recordedCalls().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recordedCalls()[i].a, i + 1);
        EXPECT_EQ(recordedCalls()[i].target, &target);
        EXPECT_EQ(recordedCalls()[i].thread, QCoreApplication::instance()->thread());
    }
}

} // namespace
