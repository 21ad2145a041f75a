#pragma once
// The host program as it runs with "--console test", for end-to-end tests:
// its own preference folder (optionally with a preferences file), started,
// and online with its test console; or as it runs without options, offline.
// Stop it in the fixture's TearDown.

#include "tests/common/waituntil.h"
#include "host/commandline.h"
#include "host/hostsession.h"
#include "host/memapihost.h"
#include "testconsole/testconsole.h"
#include "tools/gallery/consolesession.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TestConsoleHost {
public:
    // Starts the host; the preferences, when given, are written as its
    // preferences file first; more options may follow "--console test".
    // Call through ASSERT_NO_FATAL_FAILURE.
    void start(const QByteArray& preferences = {}, const QStringList& options = {})
    {
        ASSERT_NO_FATAL_FAILURE(
            launch(QStringList {QStringLiteral("--console"), QStringLiteral("test")} + options, preferences));
        console = m_host->testConsole();
        ASSERT_NE(console, nullptr);
        ASSERT_TRUE(TestWait::waitUntil([this] { return api->MAPI_online() == 3u; }));
    }

    // Starts the host as it runs without options: offline, with no console
    // (console stays null). Call through ASSERT_NO_FATAL_FAILURE.
    void startOffline() { ASSERT_NO_FATAL_FAILURE(launch({}, {})); }

    void stop()
    {
        if (m_host)
            m_host->shutdown();
        m_host.reset();
        api = nullptr;
        console = nullptr;
        if (m_configSet)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        m_configSet = false;
    }

    int memory(short element, short parameter, short channel) const
    {
        return api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    }

    // The running host (its main window holds the editors); null when stopped.
    HostSession* session() const { return m_host.get(); }

    IMemAPI* api = nullptr;
    TestConsole* console = nullptr;

private:
    void launch(const QStringList& arguments, const QByteArray& preferences)
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_configSet = true;
        if (!preferences.isEmpty()) {
            ASSERT_TRUE(QDir(m_config.path()).mkpath(QStringLiteral("rx8c-editor")));
            QFile file(m_config.filePath(QStringLiteral("rx8c-editor/preferences.ini")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(preferences);
        }
        const HostOptions options = CommandLine::parse(QStringList {QStringLiteral("rx8c-editor")} + arguments);
        m_host = std::make_unique<HostSession>(options);
        m_host->start();
        ASSERT_NE(m_host->memApiHost(), nullptr);
        api = m_host->memApiHost()->memApi();
        ASSERT_NE(api, nullptr);
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    bool m_configSet = false;
    std::unique_ptr<HostSession> m_host;
};
