// rx8c-editor: the host program of the RX8CV2 Editor.

#include "host/commandline.h"
#include "host/hostsession.h"
#include "host/rtmidiports.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <memory>

#ifndef RX8C_VERSION
#define RX8C_VERSION "0"
#endif

namespace {

int reportError(const QString& error)
{
    QTextStream err(stderr);
    err << QCoreApplication::applicationName() << ": " << error << Qt::endl
        << "Try '" << QCoreApplication::applicationName() << " --help'." << Qt::endl;
    return 2;
}

int listPorts()
{
    QTextStream out(stdout);
    const RtMidiPorts::Listing listing = RtMidiPorts::list();
    if (!listing.ok) {
        out << "no MIDI ports: " << listing.error << Qt::endl;
        return 0;
    }
    out << "MIDI inputs:" << Qt::endl;
    for (const QString& name : listing.inputs)
        out << "  " << name << Qt::endl;
    if (listing.inputs.isEmpty())
        out << "  (none)" << Qt::endl;
    out << "MIDI outputs:" << Qt::endl;
    for (const QString& name : listing.outputs)
        out << "  " << name << Qt::endl;
    if (listing.outputs.isEmpty())
        out << "  (none)" << Qt::endl;
    return 0;
}

// The modes that print and quit; they need no display.
int runTextMode(const HostOptions& options)
{
    QTextStream out(stdout);
    switch (options.mode) {
    case HostOptions::Mode::Help:
        out << CommandLine::helpText();
        return 0;
    case HostOptions::Mode::Version:
        out << CommandLine::versionText();
        return 0;
    case HostOptions::Mode::ListPorts:
        return listPorts();
    case HostOptions::Mode::Error:
        return reportError(options.error);
    case HostOptions::Mode::Run:
        break;
    }
    return 0;
}

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    // Under a file-size limit a write past it would end the program with
    // every unsaved change; ignored, the write is refused ("File too large")
    // and the save reports it as it does a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("rx8c-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RX8C_VERSION));

    HostOptions options = CommandLine::parse(argumentList(argc, argv));
    if (options.mode != HostOptions::Mode::Run && !options.parseAgainAfterToolkit) {
        QCoreApplication app(argc, argv);
        return runTextMode(options);
    }

    QApplication app(argc, argv);
    if (options.parseAgainAfterToolkit) {
        // The toolkit has taken its own options out of the list.
        options = CommandLine::parse(app.arguments());
        if (options.mode != HostOptions::Mode::Run)
            return runTextMode(options);
    }

    HostSession session(options);
    session.start();
    if (options.requireMemApi && !session.hasMemApi()) {
        session.shutdown();
        return 3;
    }
    // A timed run (scripts, tests) ends without asking about unsaved
    // changes: quit() would close the main window, which asks first.
    if (options.quitAfterMs >= 0)
        QTimer::singleShot(options.quitAfterMs, &app, [] { QCoreApplication::exit(0); });
    const int result = app.exec();
    session.shutdown();
    return result;
}
