/*
 * Checks that MemAPI_Factory hands out one shared, reference-counted factory, and that the
 * factory's QueryInterface builds a new memory API object for each request. The first test walks
 * the count up and down. It shows the factory is deleted at zero and built afresh on the next
 * call, with existing() reporting whether one is alive. The second test shows that QueryInterface
 * refuses a null out pointer and any interface but IID_IMemAPI, clearing the out pointer when it
 * refuses, and that each object it returns starts with its own count of one.
 */
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvomemapifactory.h"

#include <gtest/gtest.h>

namespace {

// Converts a QUuid into the byte form that QueryInterface takes.
CFUUIDBytes bytesOf(const QUuid& id)
{
    return CFUUIDBytes::fromUuid(id);
}

TEST(CorvoMemAPIFactory, SingletonCountsItsUsers)
{
    // Requires that no factory is alive at the start, so a factory left alive elsewhere fails this
    // assertion.
    ASSERT_EQ(CorvoMemAPIFactory::existing(), nullptr);
    IUnknown* first = MemAPI_Factory();
    ASSERT_NE(first, nullptr);
    IUnknown* second = MemAPI_Factory();
    EXPECT_EQ(first, second);
    // The IUnknown pointer is the factory object itself, so it can be cast down to read its use
    // count.
    auto* factory = static_cast<CorvoMemAPIFactory*>(first);
    EXPECT_EQ(factory->useCount(), 2);
    // AddRef and Release return the new count: two users plus one gives 3, and the release brings
    // it back to 2.
    EXPECT_EQ(first->AddRef(), 3);
    EXPECT_EQ(first->Release(), 2);

    EXPECT_EQ(first->Release(), 1);
    EXPECT_EQ(CorvoMemAPIFactory::existing(), factory);
    // second is the same object as first, so this last release drops the count to 0 and deletes
    // it; neither pointer may be used afterwards.
    EXPECT_EQ(second->Release(), 0); // deleted
    EXPECT_EQ(CorvoMemAPIFactory::existing(), nullptr);

    // A call after the deletion builds a new factory whose count starts at one, not where the old
    // one stopped.
    IUnknown* fresh = MemAPI_Factory();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(static_cast<CorvoMemAPIFactory*>(fresh)->useCount(), 1);
    EXPECT_EQ(CorvoMemAPIFactory::existing(), fresh);
    EXPECT_EQ(fresh->Release(), 0);
}

TEST(CorvoMemAPIFactory, QueryInterfaceMakesAMemoryApiPerRequest)
{
    IUnknown* factory = MemAPI_Factory();
    ASSERT_NE(factory, nullptr);

    // A null out pointer is refused even for the one supported interface.
    EXPECT_EQ(factory->QueryInterface(bytesOf(IID_IMemAPI), nullptr), kNoInterface);

    for (const QUuid& other : {IID_IUnknown, QUuid::createUuid()}) {
        // out starts non-null so the check below shows that a refused query writes null into it.
        void* out = factory;
        EXPECT_EQ(factory->QueryInterface(bytesOf(other), &out), kNoInterface);
        EXPECT_EQ(out, nullptr);
    }

    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(factory->QueryInterface(bytesOf(IID_IMemAPI), &a), kOk);
    ASSERT_EQ(factory->QueryInterface(bytesOf(IID_IMemAPI), &b), kOk);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each successful query builds a separate object.
    EXPECT_NE(a, b);
    auto* apiA = static_cast<IMemAPI*>(a);
    auto* apiB = static_cast<IMemAPI*>(b);
    EXPECT_EQ(static_cast<CorvoIMemAPI*>(apiA)->useCount(), 1);
    EXPECT_EQ(static_cast<CorvoIMemAPI*>(apiB)->useCount(), 1);
    // The factory keeps no reference to what it made.
    EXPECT_EQ(static_cast<CorvoMemAPIFactory*>(factory)->useCount(), 1);

    // The two API objects and the factory each reach zero on their own, since none holds a
    // reference to another.
    EXPECT_EQ(apiA->Release(), 0);
    EXPECT_EQ(apiB->Release(), 0);
    EXPECT_EQ(factory->Release(), 0);
}

} // namespace
