#pragma once
// A total recall between the real memory API and the test console: the link,
// every slot card's data taking part, the host's synchronisation context and
// Fast Sync compressor, a recorder of the progress, and a recall started on
// the GUI thread and waited for.

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "platform/synccompressor/zlibsynccompressor.h"
#include "testconsole/testconsole.h"

#include <QList>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <optional>

// Every progress report of a recall, and the thread it came on.
class RecordingProgress : public IMPClientProgressHandler {
public:
    void progress(void*, int done, int total, const char16_t* text) override
    {
        if (QThread::currentThread() != qApp->thread())
            ++offGuiThread;
        lastDone = done;
        lastTotal = total;
        texts << QString::fromUtf16(text);
    }
    void progressError(void*, HResult code) override { errors << long(code); }

    QString lastText() const { return texts.isEmpty() ? QString() : texts.last(); }
    bool sawFastSync() const
    {
        for (const QString& text : texts)
            if (text.endsWith(QStringLiteral(" via Fast Sync")))
                return true;
        return false;
    }

    int lastDone = 0;
    int lastTotal = 0;
    int offGuiThread = 0;
    QStringList texts;
    QList<long> errors;
};

// A synchronisation context that counts the references held on it.
class CountedContext : public IUnknown {
public:
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return ++uses; }
    long Release() override { return --uses; }
    std::atomic<long> uses {1};
};

// The host's synchronisation context and its Fast Sync compressor.
class RecallServices : public NullClientServices {
public:
    IUnknown* CS_syncContext() override { return &context; }
    IUnknown* CS_queryComponent(const QUuid& id) override
    {
        return id == syncCompressorGuid ? new ZlibSyncCompressor : nullptr;
    }
    CountedContext context;
};

class RecallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every slot card's data takes part.
        for (int slot = 0; slot < 4; ++slot)
            prefs.values.insert(Pref::SyncSlot1 + slot, 1);
        ASSERT_TRUE(linkToTestConsole(api, console, prefs, services));
        QObject::connect(api->companion(), &CorvoIMemAPIQObject::recallFinished, api->companion(),
                         [this](long result) { finished = result; });
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // Starts a recall on the GUI thread and waits for its end.
    long recall(bool toConsole, CorvoIMemAPI::TSelection* selection = nullptr, unsigned int what = 0)
    {
        finished.reset();
        EXPECT_EQ(api->MAPI_totalRecallEx(selection, toConsole, what, &progress, nullptr, nullptr), kOk);
        EXPECT_TRUE(waitUntil([&] { return finished.has_value(); }));
        return finished.value_or(-1);
    }

    void setFastSync(bool on)
    {
        prefs.values.insert(Pref::FastSyncA, on ? 1 : 0);
        prefs.values.insert(Pref::FastSyncB, on ? 1 : 0);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    TestConsole console;
    MapPrefs prefs;
    RecallServices services;
    RecordingProgress progress;
    std::optional<long> finished;
};
