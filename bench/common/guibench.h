#pragma once
// What the benchmarks of the running editor share: a toolkit application on
// the offscreen platform around Google Benchmark, the CPU time of the calling
// thread, running the GUI thread's events for a while, and a MIDI proxy that
// takes everything and sends nothing.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "platform/host/hostinterfaces.h"

#include <ctime>
#include <functional>

namespace GuiBench {

class NullProxy : public TMIDIProxyInOut {
public:
    QUuid MP_port(int) const override { return QUuid(); }
    HResult MP_setPorts(const QUuid&, const QUuid&, int) override { return kOk; }
    QString MP_portName(int) const override { return QString(); }
    bool MP_send(int, const void*) override { return true; }
};

// CPU seconds the calling thread has used so far.
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the GUI thread's event loop for the given time; it sleeps while
// there is nothing to do, so its CPU time is the work it did.
inline void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a measured run of the GUI thread took: wall seconds and the GUI
// thread's CPU seconds.
struct GuiRun {
    double seconds = 0;
    double guiCpu = 0;
    double busyPercent() const { return seconds > 0 ? 100.0 * guiCpu / seconds : 0; }
};
inline GuiRun runMeasured(int milliseconds)
{
    const double cpu = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventsFor(milliseconds);
    return {double(wall.elapsed()) / 1000.0, threadCpuSeconds() - cpu};
}

// main(): a toolkit application (offscreen unless a platform is set), then
// the registered benchmarks; atEnd runs before the application ends.
inline int main(int argc, char** argv, const std::function<void()>& atEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}

} // namespace GuiBench
