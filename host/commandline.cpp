/*
 * Turns the program's arguments into HostOptions: either a mode that ends at once (help, version,
 * port list), an error, or the console choice and test settings. Options is built afresh for both
 * parse and helpText, so the help lists exactly the options parse accepts. Help, version and
 * list-ports are checked in that order, and the first one set wins without looking at the rest.
 * Then come offline and console, which exclude each other, then midi-speed, which needs the test
 * console, and quit-after. A failure caused only by toolkit options is marked so the caller can
 * parse again once the toolkit has taken them out.
 */
#include "host/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

namespace {

// Console and quit-after take a value, shown in the help as port and ms; the others are plain
// switches.
struct Options {
    QCommandLineOption help {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and quit.")};
    QCommandLineOption version {{QStringLiteral("v"), QStringLiteral("version")},
                                QStringLiteral("Show the version and quit.")};
    QCommandLineOption listPorts {QStringLiteral("list-ports"), QStringLiteral("List the MIDI ports and quit.")};
    QCommandLineOption console {QStringLiteral("console"),
                                QStringLiteral("Connect to a console: \"test\" for the built-in test console, "
                                               "else the name of a MIDI port pair. The ports are kept as "
                                               "System Setup keeps them."),
                                QStringLiteral("port")};
    QCommandLineOption midiSpeed {QStringLiteral("midi-speed"),
                                  QStringLiteral("With --console test: the test console's link carries no more than "
                                                 "a MIDI cable does (31,250 bit/s) in each direction.")};
    QCommandLineOption offline {QStringLiteral("offline"), QStringLiteral("Start without a console. Without this or --console the "
                                                                    "editor opens the ports chosen in System Setup.")};
    QCommandLineOption quitAfter {QStringLiteral("quit-after"), QStringLiteral("Quit after this many milliseconds."),
                                  QStringLiteral("ms")};
    QCommandLineOption requireMemApi {QStringLiteral("require-memapi"),
                                      QStringLiteral("Fail when the memory API cannot be created.")};

    Options()
    {
        // Hidden options are still parsed; they only stay out of helpText.
        quitAfter.setFlags(QCommandLineOption::HiddenFromHelp);
        requireMemApi.setFlags(QCommandLineOption::HiddenFromHelp);
    }

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral("RX8CV2 Editor: the editor of the RX8C digital mixing console."));
        // A single-dash word such as -console is read as the long option console, not as the
        // letters c, o, n and so on, so the toolkit's single-dash options also come back as whole
        // unknown names.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, listPorts, console, midiSpeed, offline, quitAfter, requireMemApi});
    }
};

// Options that the toolkit takes out of the command line itself.
bool isToolkitOption(const QString& name)
{
    static const QStringList names {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("reverse"), QStringLiteral("session"),
        QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("widgetcount"),
        QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("title"), QStringLiteral("name"),
        QStringLiteral("visual"), QStringLiteral("ncols"), QStringLiteral("cmap"), QStringLiteral("im"),
        QStringLiteral("inputstyle"), QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("font"), QStringLiteral("fn"), QStringLiteral("background"),
        QStringLiteral("bg"), QStringLiteral("foreground"), QStringLiteral("fg"), QStringLiteral("button"),
        QStringLiteral("btn"), QStringLiteral("testability"),
    };
    // An unknown name may carry its value after '=': for "style=fusion" only "style" is looked up,
    // and a name without '=' is looked up whole.
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    return names.contains(eq < 0 ? name : name.left(eq));
}

HostOptions fail(const QString& error)
{
    HostOptions options;
    options.mode = HostOptions::Mode::Error;
    options.error = error;
    return options;
}

} // namespace

namespace CommandLine {

HostOptions parse(const QStringList& arguments)
{
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    if (!parser.parse(arguments)) {
        HostOptions options = fail(parser.errorText());
        const QStringList unknown = parser.unknownOptionNames();
        // The empty-list check matters because all_of is true for no names: a failure that is not
        // about unknown options, such as a missing value, must stay a plain error.
        options.parseAgainAfterToolkit =
            !unknown.isEmpty() && std::all_of(unknown.cbegin(), unknown.cend(), isToolkitOption);
        return options;
    }
    // Any leftover argument is an error, and only the first is named in it.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().constFirst()));

    HostOptions options;
    if (parser.isSet(o.help)) {
        options.mode = HostOptions::Mode::Help;
        return options;
    }
    if (parser.isSet(o.version)) {
        options.mode = HostOptions::Mode::Version;
        return options;
    }
    if (parser.isSet(o.listPorts)) {
        options.mode = HostOptions::Mode::ListPorts;
        return options;
    }
    // Offline is recorded before console is looked at, so giving both fails whichever order they
    // appear in.
    if (parser.isSet(o.offline))
        options.console = HostOptions::Console::Offline;
    if (parser.isSet(o.console)) {
        if (parser.isSet(o.offline))
            return fail(QStringLiteral("--console and --offline exclude each other"));
        // Trimmed first: " test " selects the test console, and spaces alone count as an empty
        // name.
        const QString name = parser.value(o.console).trimmed();
        if (name.isEmpty())
            return fail(QStringLiteral("--console needs a port name, or \"test\""));
        if (name == QLatin1String("test")) {
            options.console = HostOptions::Console::Test;
        } else {
            options.console = HostOptions::Console::Port;
            options.portName = name;
        }
    }
    if (parser.isSet(o.midiSpeed)) {
        // Console is settled by now, so "--midi-speed --console test" works in either order, while
        // --offline, a port name or no console fails.
        if (options.console != HostOptions::Console::Test)
            return fail(QStringLiteral("--midi-speed is for the test console (--console test)"));
        options.midiSpeed = true;
    }
    if (parser.isSet(o.quitAfter)) {
        bool ok = false;
        // The whole value must be an int: "12ms" and values out of int range fail, "0" passes, and
        // "-5" is rejected by the sign check.
        const int ms = parser.value(o.quitAfter).toInt(&ok);
        if (!ok || ms < 0)
            return fail(QStringLiteral("--quit-after needs a number of milliseconds"));
        options.quitAfterMs = ms;
    }
    options.requireMemApi = parser.isSet(o.requireMemApi);
    return options;
}

QString helpText()
{
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    return parser.helpText();
}

QString versionText()
{
    return QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
}

} // namespace CommandLine
