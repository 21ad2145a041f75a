// The start of the real host: rx8c-editor with the test console and the
// first N plug-ins of bin/plugins, on the offscreen platform, quitting as
// soon as its event loop runs (--quit-after 0). Reported per plug-in count:
// the wall time of the whole run, from the process start to its end. The
// environment variable RX8C_EDITOR names another build's host to time instead.
//
// The host loads its plug-ins from the folder next to its program, so each
// plug-in count gets a folder of its own: a copy of the program, links to
// the libraries beside it and links to the first N plug-ins.
#include "bench/common/corebench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The host of this build, or the one RX8C_EDITOR names (to time another build
// beside this one).
const QString kEditor = qEnvironmentVariableIsEmpty("RX8C_EDITOR") ? QStringLiteral(RX8C_EDITOR_PATH)
                                                                    : qEnvironmentVariable("RX8C_EDITOR");

QStringList pluginFiles()
{
    QDir plugins(QFileInfo(kEditor).dir().filePath(QStringLiteral("plugins")));
    return plugins.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
}

// A program folder with the first `count` plug-ins; empty when it could not be made.
QString makeProgramFolder(const QTemporaryDir& root, int count)
{
    const QDir bin = QFileInfo(kEditor).dir();
    const QString folder = root.filePath(QStringLiteral("plugins-%1").arg(count));
    QDir().mkpath(folder + QStringLiteral("/plugins"));
    // The program itself is copied: it finds its folder through its own path.
    if (!QFile::copy(kEditor, folder + QStringLiteral("/rx8c-editor")))
        return {};
    for (const QString& library : bin.entryList({QStringLiteral("*.so*")}, QDir::Files))
        QFile::link(bin.filePath(library), folder + QLatin1Char('/') + library);
    const QStringList plugins = pluginFiles();
    for (int i = 0; i < count && i < plugins.size(); ++i)
        QFile::link(bin.filePath(QStringLiteral("plugins/") + plugins[i]),
                    folder + QStringLiteral("/plugins/") + plugins[i]);
    return folder;
}

void BM_HostStart(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir root;
    const QString folder = makeProgramFolder(root, count);
    if (folder.isEmpty()) {
        state.SkipWithError("the program folder could not be made");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Preferences of their own, so that no user's settings play a part.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    const QStringList arguments {QStringLiteral("--console"), QStringLiteral("test"), QStringLiteral("--quit-after"),
                                 QStringLiteral("0")};
    for (auto _ : state) {
        QProcess host;
        host.setProcessEnvironment(environment);
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        host.start(folder + QStringLiteral("/rx8c-editor"), arguments);
        if (!host.waitForFinished(60000) || host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0) {
            state.SkipWithError("the host did not start and quit cleanly");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
    state.counters["plugins"] = double(std::min<qsizetype>(count, pluginFiles().size()));
}

void pluginCounts(benchmark::internal::Benchmark* benchmark)
{
    const int all = int(pluginFiles().size());
    for (int count : {0, 1, 4, 8})
        if (count < all)
            benchmark->Arg(count);
    benchmark->Arg(all);
}
BENCHMARK(BM_HostStart)->Apply(pluginCounts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return CoreBench::main(argc, argv);
}
