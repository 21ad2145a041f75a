// Benchmarks of the session file: a full memory with every library entry
// filled, saved to a ".VTE" file (through a temporary file and a rename) and
// loaded from it (the whole file checked first). The project's aim: under
// 100 ms each.
//
// The editor's libraries are filled through the memory API: every stored
// entry above the read-only maxima, every slot-card block and the current
// data of the libraries with factory presets.
#include "bench/common/corebench.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "testconsole/libraryfill.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Editor {
    Editor()
    {
        CMarshallDispatcher::ensureInstance();
        api = CorvoIMemAPI::Create();
        LibraryFill::Options every;
        every.entriesPerLibrary = -1;
        filled = LibraryFill::fillLibraries(LibraryFill::editorSide(*api), every);
        path = dir.filePath(QStringLiteral("bench.VTE"));
    }
    ~Editor() { api->Release(); }
    CorvoIMemAPI* api = nullptr;
    LibraryFill::Result filled;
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
    if (e.filled.failure != 0) {
        state.SkipWithError("the libraries could not be filled");
        return;
    }
    state.counters["filled_blocks"] = double(e.filled.written.size());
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
    return CoreBench::main(argc, argv);
}
