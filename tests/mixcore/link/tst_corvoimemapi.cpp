/*
 * Tests the memory API object. The fixture creates one object per test and expects its final
 * Release in TearDown to return 0, so any test that adds references must give them back. The tests
 * cover the object's start state: a use count of 1, a companion QObject and built memory with no
 * dirty elements. They also cover COM-style interface queries and reference counting, teardown and
 * rebuild through reset2defaults, and the device number read from preferences on reset. The
 * remaining tests cover the blink timer owned by the companion and the meter tables served by
 * MAPI_meterTable and MeterTables::kTables.
 */
#include "tests/parambind/fakehost.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/metertables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/names/lookuputility.h"

#include <QPointer>
#include <QRecursiveMutex>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CorvoIMemAPITest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(api, nullptr); }
    // Release must return 0 here. A test that takes extra references through QueryInterface or
    // AddRef has to release them before it ends.
    void TearDown() override
    {
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // Whether any element of the memory is dirty for the given sets.
    bool anyElementDirty(unsigned int flags) const
    {
        // Each element is checked against the given flag sets, and the loop stops at the first
        // dirty one. Null elements are skipped.
        CorvoCMixerMemory* memory = api->mixerMemory();
        for (std::uint32_t i = 0; i < memory->GetElementCount(); ++i) {
            const CElement* element = memory->GetElement(i);
            if (element && element->GetElementDirty(flags))
                return true;
        }
        return false;
    }

    // The object is created during fixture construction, before SetUp runs, so SetUp can only
    // assert that creation succeeded.
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    RecordingMidiProxy proxy;
    MapPrefs prefs;
    NullClientServices services;
};

TEST_F(CorvoIMemAPITest, ConstructedReady)
{
    EXPECT_EQ(api->useCount(), 1);
    EXPECT_NE(api->apiLock(), nullptr);
    EXPECT_NE(api->recallTaskLock(), nullptr);
    ASSERT_NE(api->companion(), nullptr);
    EXPECT_EQ(api->MAPI_qself(), api->companion());
    EXPECT_EQ(api->companion()->api(), api);
    EXPECT_EQ(api->MAPI_online() & 1u, 1u);
    EXPECT_FALSE(api->selectiveRecallTimer().isActive());

    // The memory is built and nothing in it asks to be refreshed or sent.
    ASSERT_NE(api->mixerMemory(), nullptr);
    EXPECT_NE(api->elements(), nullptr);
    EXPECT_EQ(api->mixerMemory()->owner(), api);
    EXPECT_FALSE(anyElementDirty(0x22));

    // No worker runs until one is asked for.
    EXPECT_EQ(api->existingWorker(), nullptr);

    // MAPI_xtndInterface returns the object itself. When given an out code, it also writes kOk
    // into it.
    EXPECT_EQ(api->MAPI_xtndInterface(nullptr), api);
    long code = -1;
    EXPECT_EQ(api->MAPI_xtndInterface(&code), api);
    EXPECT_EQ(code, kOk);
}

TEST_F(CorvoIMemAPITest, QueryInterfaceForItsOwnInterfaces)
{
    void* out = nullptr;
    // Each successful query adds a reference, raising the count from 1 to 2 to 3. An unknown GUID
    // clears the out pointer and leaves the count alone, and a null out pointer is refused. Two
    // Releases then bring the count back to 1 for TearDown.
    EXPECT_EQ(api->QueryInterface(CFUUIDBytes::fromUuid(IID_IUnknown), &out), kOk);
    EXPECT_EQ(out, static_cast<IMemAPI*>(api));
    EXPECT_EQ(api->useCount(), 2);
    EXPECT_EQ(api->QueryInterface(CFUUIDBytes::fromUuid(IID_IMemAPI), &out), kOk);
    EXPECT_EQ(api->useCount(), 3);
    out = api;
    EXPECT_EQ(api->QueryInterface(CFUUIDBytes::fromUuid(syncCompressorGuid), &out), kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(api->QueryInterface(CFUUIDBytes::fromUuid(IID_IMemAPI), nullptr), kNoInterface);
    EXPECT_EQ(api->useCount(), 3);
    EXPECT_EQ(api->Release(), 2);
    EXPECT_EQ(api->Release(), 1);
}

TEST_F(CorvoIMemAPITest, ResetTearsDownAndBuildsAgain)
{
    // With false, reset2defaults leaves every part null; with true, the memory is built again with
    // no dirty elements.
    api->reset2defaults(false);
    EXPECT_EQ(api->mixerMemory(), nullptr);
    EXPECT_EQ(api->elements(), nullptr);
    EXPECT_EQ(api->library(), nullptr);
    EXPECT_EQ(api->collection(), nullptr);
    EXPECT_EQ(api->effects(), nullptr);
    EXPECT_EQ(api->chcopy(), nullptr);

    api->reset2defaults(true);
    ASSERT_NE(api->mixerMemory(), nullptr);
    EXPECT_NE(api->elements(), nullptr);
    EXPECT_NE(api->library(), nullptr);
    EXPECT_FALSE(anyElementDirty(0x22));
    // The lock is free again afterwards.
    EXPECT_EQ(api->MAPI_tryLock(), kOk);
    api->MAPI_lock(false);
}

TEST_F(CorvoIMemAPITest, DeviceNumberAfterResetFollowsPreferenceZero)
{
    struct Case {
        bool withPrefs;
        int stored;
        int device;
    };
    // A stored number above 7 must not reach the console link.
    const Case cases[] = {{true, 5, 5}, {true, 7, 7}, {true, 12, 0}, {true, -1, 0}, {false, 5, 0}};
    for (const Case& c : cases) {
        // The preference is set to 3 before associating and changed afterwards. The expected
        // number therefore shows that reset2defaults reads the store at reset time.
        prefs.values[Pref::DeviceNumber] = 3;
        ASSERT_EQ(api->MAPI_associate(&proxy, c.withPrefs ? &prefs : nullptr, 0, &services), kOk);
        // Changed in the store after the association: the reset reads it anew.
        prefs.values[Pref::DeviceNumber] = c.stored;
        api->reset2defaults(true);
        EXPECT_EQ(api->deviceNumber(), c.device) << c.stored << (c.withPrefs ? " with" : " without");
    }
}

TEST_F(CorvoIMemAPITest, BlinkTimerTogglesThroughTheCompanion)
{
    bool phase = true;
    // Each call writes the current phase, which starts false, into the passed flag. Firing timeout
    // once through the companion-owned timer makes the next call report true.
    QTimer* timer = api->MAPI_blinkingTimer(&phase, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(phase);
    EXPECT_EQ(timer->parent(), api->companion());
    QMetaObject::invokeMethod(timer, "timeout");
    api->MAPI_blinkingTimer(&phase, nullptr);
    EXPECT_TRUE(phase);
}

// The number of users of the shared name lookup.
int lookupUsers()
{
    // AddRef returns the new count, so 1 is subtracted for the probe's own reference, which is
    // released again at once.
    const int users = NS_LookupUtility::AddRef() - 1;
    NS_LookupUtility::Release();
    return users;
}

TEST(CorvoIMemAPILifecycle, LastReleaseTearsEverythingDown)
{
    const int users = lookupUsers();
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    EXPECT_EQ(lookupUsers(), users + 1);
    ASSERT_NE(api, nullptr);
    QPointer<CorvoIMemAPIQObject> companion = api->companion();
    QPointer<QTimer> blink = api->MAPI_blinkingTimer(nullptr, nullptr);
    // The count goes to 2 and back to 1 with the companion still alive. The last Release destroys
    // the companion and the blink timer, which the QPointers see as null, and gives back the
    // lookup reference taken by Create.
    EXPECT_EQ(api->AddRef(), 2);
    EXPECT_EQ(api->Release(), 1);
    EXPECT_FALSE(companion.isNull());
    EXPECT_EQ(api->Release(), 0);
    EXPECT_TRUE(companion.isNull());
    EXPECT_TRUE(blink.isNull());
    EXPECT_EQ(lookupUsers(), users);
}

TEST_F(CorvoIMemAPITest, MeterTables)
{
    int last = -1;
    long code = -1;
    // For table 6, last is set to 7, the index of the final entry of its 8 values. Table 11 gives
    // 12 for its 13 values and accepts a null code pointer.
    const unsigned short* t6 = api->MAPI_meterTable(6, last, &code);
    ASSERT_NE(t6, nullptr);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(std::vector<unsigned short>(t6, t6 + 8),
              (std::vector<unsigned short> {0, 2819, 3225, 3651, 3840, 3946, 4040, 65535}));

    const unsigned short* t11 = api->MAPI_meterTable(11, last, nullptr);
    ASSERT_NE(t11, nullptr);
    EXPECT_EQ(last, 12);
    EXPECT_EQ(t11[0], 3331);
    EXPECT_EQ(t11[10], 4095);
    EXPECT_EQ(t11[11], 65535);
    EXPECT_EQ(t11[12], 65535);

    // A key with no table returns nullptr, sets last to 0 and reports kFailure.
    EXPECT_EQ(api->MAPI_meterTable(7, last, &code), nullptr);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(code, kFailure);
}

TEST(MeterTables, CountsAndShapes)
{
    struct Expect {
        int key;
        int count;
        unsigned short first;
        bool endsWith8191;
    };
    const Expect expected[] = {
        {1, 99, 132, true},     {2, 99, 132, true},      {11, 13, 3331, false},   {12, 13, 2052, true},
        {32, 33, 1031, true},   {1100, 41, 2595, false}, {1101, 52, 2339, true},  {1110, 20, 1797, false},
        {1120, 18, 2715, false}, {1121, 60, 959, true},  {1130, 12, 2818, false}, {1140, 51, 2001, false},
        {6, 8, 0, false},
    };
    // Matching the expectation count to kTables' size means every table is checked. Each one must
    // end in 65535, be non-decreasing, and hold only values up to 4095, 8191 or 65535.
    ASSERT_EQ(std::size(expected), std::size(MeterTables::kTables));
    for (const Expect& e : expected) {
        const MeterTables::Table* t = nullptr;
        for (const auto& candidate : MeterTables::kTables)
            if (candidate.key == e.key)
                t = &candidate;
        ASSERT_NE(t, nullptr) << e.key;
        EXPECT_EQ(t->count, e.count) << e.key;
        EXPECT_EQ(t->values[0], e.first) << e.key;
        EXPECT_EQ(t->values[t->count - 1], 65535) << e.key;
        EXPECT_EQ(t->values[t->count - 2] == 8191, e.endsWith8191) << e.key;
        for (int i = 0; i < t->count; ++i) {
            if (i > 0)
                EXPECT_LE(t->values[i - 1], t->values[i]) << e.key << " at " << i;
            EXPECT_TRUE(t->values[i] <= 4095 || t->values[i] == 8191 || t->values[i] == 65535) << e.key;
        }
    }
    // Table 2 shares table 1's first 78 entries and 1140 takes its top from 2001.
    const auto& t1 = MeterTables::kTables[0];
    const auto& t2 = MeterTables::kTables[1];
    const auto& t1140 = MeterTables::kTables[11];
    ASSERT_EQ(t1.key, 1);
    ASSERT_EQ(t2.key, 2);
    ASSERT_EQ(t1140.key, 1140);
    EXPECT_TRUE(std::equal(t1.values, t1.values + 78, t2.values));
    EXPECT_EQ(t2.values[77], 3275);
    EXPECT_EQ(t2.values[78], 3331);
    EXPECT_EQ(t1.values[47], 2001);
    EXPECT_TRUE(std::equal(t1.values + 47, t1.values + 97, t1140.values));
}

} // namespace
