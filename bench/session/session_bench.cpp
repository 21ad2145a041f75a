// Benchmarks of the session file: a full memory with every library entry
// filled, saved to a ".VTE" file (through a temporary file and a rename) and
// loaded from it (the whole file checked first). The project's aim: under
// 100 ms each.
//
// The library data come from tables with the real libraries' entry ranges
// and sizes, every entry filled (stand-in: the memory's own libraries start
// empty and are not yet filled here).
#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/link/consoleimage.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kPluginSize = 1272;

// Every entry of every library filled, with the entry ranges and sizes of
// the memory's own libraries.
class SizedLibraries : public ConsoleImageLibraries {
public:
    explicit SizedLibraries(CorvoIMemAPI& api)
        : m_api(api)
    {
    }
    HResult libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind) override
    {
        *info = {};
        if (kind == LibKindTable::kPluginKindNumber) {
            const int base = recordKind >= 0xF2 && recordKind <= 0xF4 ? (recordKind - 0xF1) * 512 : 0;
            info->lowest = static_cast<unsigned short>(base);
            info->highest = static_cast<unsigned short>(base + 500);
            info->readOnlyMax = 1;
            info->dataSize = kPluginSize;
            return kOk;
        }
        if (kind < 0) {
            info->dataSize = 4096;
            return kOk;
        }
        CLibraryBase* library = m_api.library() ? m_api.library()[kind] : nullptr;
        if (!library)
            return kFailure;
        info->lowest = static_cast<unsigned short>(library->GetLibNumMin());
        info->highest = static_cast<unsigned short>(library->GetLibNumMax());
        info->readOnlyMax = static_cast<unsigned short>(library->GetReadOnlyMax());
        info->dataSize = library->GetDataSize();
        return kOk;
    }
    bool entryBuffer(int kind, short index, unsigned char recordKind, QByteArray* data) override
    {
        *data = entry(kind, index, recordKind);
        return true;
    }
    HResult libData(bool, int kind, short index, unsigned char* buffer, int length, int* written) override
    {
        const QByteArray data = entry(kind, index, 0);
        std::memcpy(buffer, data.constData(), size_t(std::min<qsizetype>(length, data.size())));
        if (written)
            *written = length;
        return kOk;
    }
    bool hasValidData(int, short) override { return true; }
    HResult setLibData(int kind, short index, const unsigned char* data, int length) override
    {
        m_stored.insert(key(kind, index), QByteArray(reinterpret_cast<const char*>(data), length));
        return kOk;
    }
    void cancelUserReadOnly(bool) override {}
    void restoreUserReadOnly(bool) override {}
    int lastScene() override { return 1; }

private:
    static qint64 key(int kind, int index) { return (qint64(kind) << 32) | quint32(index); }
    QByteArray entry(int kind, int index, unsigned char recordKind)
    {
        auto it = m_stored.find(key(kind, index));
        if (it != m_stored.end())
            return *it;
        IMemAPI::TLibData info;
        libInfo(kind, &info, recordKind);
        QByteArray data(qsizetype(info.dataSize), char(index * 7 + kind));
        m_stored.insert(key(kind, index), data);
        return data;
    }

    CorvoIMemAPI& m_api;
    QHash<qint64, QByteArray> m_stored;
};

struct Editor {
    Editor()
    {
        CMarshallDispatcher::ensureInstance();
        api = CorvoIMemAPI::Create();
        // The memory's own libraries start empty: the tables fill them.
        tables = std::make_unique<SizedLibraries>(*api);
        api->companion()->setConsoleImageLibraries(tables.get());
        path = dir.filePath(QStringLiteral("bench.VTE"));
    }
    ~Editor()
    {
        api->companion()->setConsoleImageLibraries(nullptr);
        api->Release();
    }
    CorvoIMemAPI* api = nullptr;
    std::unique_ptr<SizedLibraries> tables;
    QTemporaryDir dir;
    QString path;
};

Editor& editor()
{
    static Editor e;
    return e;
}

void BM_SessionSave(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        if (e.api->companion()->DSL_saveFile(0, e.path) != kOk)
            state.SkipWithError("the session was not saved");
    }
    state.counters["bytes"] = double(QFileInfo(e.path).size());
}
BENCHMARK(BM_SessionSave)->Unit(benchmark::kMillisecond);

void BM_SessionLoad(benchmark::State& state)
{
    Editor& e = editor();
    if (e.api->companion()->DSL_saveFile(0, e.path) != kOk) {
        state.SkipWithError("the session was not saved");
        return;
    }
    for (auto _ : state) {
        if (e.api->companion()->DSL_loadFile(nullptr, 0, e.path) != kOk)
            state.SkipWithError("the session was not loaded");
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(); // the synchronisation each load posts
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SessionLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
