/*
 * Checks how MemApiHost reports each way that making the memory API from a library can fail: the
 * library is missing, it has no factory, or its factory makes nothing. After each failure memApi()
 * is null and errorString() names the cause.
 */
#include "host/memapihost.h"
#include "host/mixcoreloader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(HostMemApiHost, AMissingLibraryIsReported)
{
    QTemporaryDir dir;
    MemApiHost host;
    // A library path inside a new, empty folder points at no file, so create fails with the
    // missing-library text.
    EXPECT_FALSE(host.create(MixcoreLoader::libraryPath(dir.path())));
    EXPECT_TRUE(host.errorString().contains(QStringLiteral("missing")));
    EXPECT_EQ(host.memApi(), nullptr);
    // Without a memory API everything else does nothing.
    EXPECT_EQ(host.associate(nullptr, nullptr, nullptr, nullptr), kFailure);
    host.deliverMIDI(QByteArray::fromHex("f07df7"));
    host.service();
    host.userActivity();
    EXPECT_EQ(host.onlineWord(), 0u);
    host.closingDown();
    host.release();
}

TEST(HostMemApiHost, ALibraryWithoutFactoryIsReported)
{
    MemApiHost host;
    EXPECT_FALSE(host.create(QStringLiteral(RX8C_FAKE_NOFACTORY)));
    EXPECT_TRUE(host.errorString().contains(QStringLiteral("has no factory"))) << host.errorString().toStdString();
    EXPECT_EQ(host.memApi(), nullptr);
    host.release();
}

TEST(HostMemApiHost, AFactoryThatMakesNoMemoryApiIsReleased)
{
    // Keeps the library loaded after the host lets it go, to count.
    void* probe = dlopen(RX8C_FAKE_REFUSINGFACTORY, RTLD_NOW);
    ASSERT_NE(probe, nullptr);
    // rx8c_fake_live_objects counts the objects the fake library still holds.
    auto live = reinterpret_cast<int (*)()>(dlsym(probe, "rx8c_fake_live_objects"));
    ASSERT_NE(live, nullptr);
    {
        MemApiHost host;
        EXPECT_FALSE(host.create(QStringLiteral(RX8C_FAKE_REFUSINGFACTORY)));
        EXPECT_TRUE(host.errorString().contains(QStringLiteral("made no memory API")));
        EXPECT_EQ(host.memApi(), nullptr);
    }
    // The host was destroyed at the closing brace above, so a count of zero means whatever the
    // factory handed back was released.
    EXPECT_EQ(live(), 0);
    dlclose(probe);
}

} // namespace
