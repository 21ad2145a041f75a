/*
 * Checks how CommandLine::parse turns an argument list into HostOptions: the mode each combination
 * of arguments yields, the console source and settings it picks, and whether a failed parse is
 * marked to be tried again once the toolkit has had its own options. The parse helper puts the
 * program name in front, so each case lists only the arguments that follow it. Each case checks
 * one field at a time, and the joined arguments are printed with any mismatch.
 */
#include "host/commandline.h"

#include <gtest/gtest.h>

namespace {

HostOptions parse(QStringList args)
{
    args.prepend(QStringLiteral("rx8c-editor"));
    return CommandLine::parse(args);
}

TEST(HostCommandLine, Modes)
{
    using M = HostOptions::Mode;
    struct Case {
        QStringList args;
        M mode;
    };
    // The cases show these rules: --midi-speed is accepted only together with the test console.
    // --offline conflicts with --console. An empty or blank port name, a non-numeric or negative
    // --quit-after, a positional argument and an unknown option each end in Error.
    const Case cases[] = {
        {{}, M::Run},
        {{"--help"}, M::Help},
        {{"-h"}, M::Help},
        {{"--version"}, M::Version},
        {{"--list-ports"}, M::ListPorts},
        {{"--offline"}, M::Run},
        {{"--console", "test", "--quit-after", "500"}, M::Run},
        {{"--console", "test", "--offline"}, M::Error},
        {{"--console", "test", "--midi-speed"}, M::Run},
        {{"--midi-speed"}, M::Error},
        {{"--console", "RX8C MIDI 1", "--midi-speed"}, M::Error},
        {{"--console"}, M::Error},
        {{"--console", " "}, M::Error},
        {{"--quit-after", "soon"}, M::Error},
        {{"--quit-after", "-5"}, M::Error},
        {{"stray"}, M::Error},
        {{"--bogus"}, M::Error},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.args).mode, c.mode) << c.args.join(' ').toStdString();
}

TEST(HostCommandLine, ConsoleChoice)
{
    EXPECT_EQ(parse({}).console, HostOptions::Console::Stored);
    EXPECT_EQ(parse({QStringLiteral("--offline")}).console, HostOptions::Console::Offline);
    const HostOptions test = parse({"--console", "test", "--quit-after", "500", "--require-memapi"});
    EXPECT_EQ(test.console, HostOptions::Console::Test);
    EXPECT_EQ(test.quitAfterMs, 500);
    EXPECT_TRUE(test.requireMemApi);
    EXPECT_FALSE(test.midiSpeed);
    EXPECT_TRUE(parse({"--console", "test", "--midi-speed"}).midiSpeed);
    const HostOptions port = parse({"--console", "RX8C MIDI 1"});
    EXPECT_EQ(port.console, HostOptions::Console::Port);
    EXPECT_EQ(port.portName, QStringLiteral("RX8C MIDI 1"));
    // Without --quit-after the delay stays at -1, and a port name is kept exactly as given, spaces
    // included.
    EXPECT_EQ(port.quitAfterMs, -1);
}

TEST(HostCommandLine, ToolkitOptionsAreLeftForTheToolkit)
{
    // -platform belongs to the toolkit, so the first parse fails but marks itself to be parsed
    // again afterwards. An unknown option is never marked, whether it stands alone or next to a
    // toolkit option.
    const HostOptions toolkit = parse({"-platform", "offscreen", "--console", "test"});
    EXPECT_EQ(toolkit.mode, HostOptions::Mode::Error);
    EXPECT_TRUE(toolkit.parseAgainAfterToolkit);
    EXPECT_FALSE(parse({"--bogus"}).parseAgainAfterToolkit);
    EXPECT_FALSE(parse({"-platform", "offscreen", "--bogus"}).parseAgainAfterToolkit);
}

} // namespace
