// The program itself, started as a shell starts it: under a file-size limit
// (ulimit -f) a save that passes it is refused and the program lives on. The
// run with the test console keeps its ports in the preference file at once;
// under a limit of no bytes that write fails, and the program quits when it
// is told to, with nothing written. The same run without a limit writes the
// file, which shows that the run did try.

#include "tests/common/waituntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

struct ProgramRun {
    const char* what;
    bool limited;
    bool written;
};

// The files under a folder, by their paths below it.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

TEST(HostProgram, UnderAFileSizeLimitASaveFailsAndTheProgramLivesOn)
{
    const ProgramRun runs[] = {
        {"no limit", false, true},
        {"a limit of no bytes", true, false},
    };
    for (const ProgramRun& run : runs) {
        SCOPED_TRACE(run.what);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        const bool limited = run.limited;
        program.setChildProcessModifier([limited] {
            // As a shell leaves it: the signal's own action, whatever the
            // test program does with it.
            std::signal(SIGXFSZ, SIG_DFL);
            if (limited) {
                rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 0;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        program.start(QStringLiteral(RX8C_EDITOR),
                      {QStringLiteral("--console"), QStringLiteral("test"), QStringLiteral("--quit-after"),
                       QStringLiteral("500"), QStringLiteral("--require-memapi")});
        ASSERT_TRUE(program.waitForStarted(TestWait::kDeadlineMs)) << program.errorString().toStdString();
        ASSERT_TRUE(program.waitForFinished(4 * TestWait::kDeadlineMs));
        const std::string output = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal\n" << output;
        EXPECT_EQ(program.exitCode(), 0) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(filesUnder(config.path()).join(QLatin1Char(' ')).toStdString(),
                  run.written ? "rx8c-editor/preferences.ini" : "");
    }
}

} // namespace
