// Saves of one file at once, as two editors (or the editor and another
// program) make them: each save in a child process of its own, stopped where
// the test says while the other runs, both the unnamed and the named way. A
// save that reports "saved" has its own bytes in the file; one that finds
// another save of the file under way fails, says so and removes nothing; what
// a killed save left goes at the next save; saves of other files of the
// folder are never refused. Saves racing for real keep to the same.

#include "platform/deskutil/filewrite.h"
#include "tests/platform/deskutil/filewritetestsupport.h"
#include "tests/platform/deskutil/systemanswers.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace FileWriteTest;
using NS_Utilities::writeFileWhole;
using SystemAnswers::Answer;
using SystemAnswers::Call;

// One of two saves: its way, the rules where it stops (none: it runs to its
// end), the file it saves, and a size from which its writes are refused.
struct Saver {
    Way way;
    QList<SystemAnswers::Rule> stops;
    const char* name = "show.VTE";
    long long cutAt = -1;
};

std::string sorted(QStringList names)
{
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

// What the test does with the two saves, in turn, once both are started.
enum class Step {
    FirstOn,    // the first goes on to its next stop
    FirstEnds,  // the first goes on through its stops to its end
    SecondEnds, // likewise the second
};

// A save of file killed where it stops: whether it stopped there (and left
// what it leaves there).
bool saveKilledAt(const QString& file, Way way, const SystemAnswers::Rule& stop)
{
    ChildSave killed(file, pattern(900, 'k'), {way, {stop}});
    return killed.stopped();
}

// The first save is started (over what a killed save left, where the row
// says) and stands where it stops; the second is started and runs to its end
// or its own stop; then the row's steps let them go on. Each says what the
// row says, and one that says another save is under way has removed nothing
// while it ran. After each end every file holds, whole, its old bytes or the
// bytes of the last save of it that reported "saved"; at the end nothing is
// left beside the files.
TEST(FileWriteRaces, TwoSavesOfOneFileAtOnceEachSaveTheirOwnBytesOrFailAsBusy)
{
    const SystemAnswers::Rule beforeLink {Call::Link, Answer::StopBefore, 0};
    const SystemAnswers::Rule afterLink {Call::Link, Answer::StopAfter, 0};
    const SystemAnswers::Rule beforeRename {Call::Rename, Answer::StopBefore, 0};
    const SystemAnswers::Rule beforeFlush {Call::FileFlush, Answer::StopBefore, 0};
    const SystemAnswers::Rule beforeLock {Call::Lock, Answer::StopBefore, 0};
    const SystemAnswers::Rule afterLock {Call::Lock, Answer::StopAfter, 0};
    const std::vector<Step> secondThenFirst {Step::SecondEnds, Step::FirstEnds};
    const std::vector<Step> firstThenSecond {Step::FirstEnds, Step::SecondEnds};
    const char* const longOne = "a show name of more than thirty-two bytes, first.VTE";
    const char* const longTwo = "a show name of more than thirty-two bytes, second.VTE";
    const struct {
        const char* what;
        bool leftover;
        Saver first;
        Saver second;
        std::vector<Step> steps;
        const char* firstSays;
        const char* secondSays;
    } races[] = {
        {"the first with its unnamed file not yet linked: the name is free", false, {Way::Unnamed, {beforeLink}},
         {Way::Unnamed, {}}, secondThenFirst, kSaved, kSaved},
        {"the first between its link and its rename, the second to stop after its link", false,
         {Way::Unnamed, {afterLink}}, {Way::Unnamed, {afterLink}}, firstThenSecond, kSaved, kAnotherSave},
        {"the first before its rename", false, {Way::Unnamed, {beforeRename}}, {Way::Unnamed, {}}, secondThenFirst,
         kSaved, kAnotherSave},
        {"the first before its link, the second between its link and its rename", false, {Way::Unnamed, {beforeLink}},
         {Way::Unnamed, {afterLink}}, firstThenSecond, kAnotherSave, kSaved},
        {"the first writing under its name", false, {Way::Named, {beforeFlush}}, {Way::Named, {}}, secondThenFirst,
         kSaved, kAnotherSave},
        {"the first before its rename, the second cut by a size limit", false, {Way::Named, {beforeRename}},
         {Way::Named, {}, "show.VTE", 100}, secondThenFirst, kSaved, kAnotherSave},
        {"the first between taking its name and locking it: the second takes it for a leftover", false,
         {Way::Named, {beforeLock}}, {Way::Named, {}}, secondThenFirst, kAnotherSave, kSaved},
        {"the first between taking its name and locking it, the second holding that lock", false,
         {Way::Named, {beforeLock}}, {Way::Named, {afterLock}}, firstThenSecond, kAnotherSave, kSaved},
        {"the first before its link, the second between taking its name and locking it", false,
         {Way::Unnamed, {beforeLink}}, {Way::Named, {beforeLock}}, firstThenSecond, kSaved, kAnotherSave},
        {"both at a leftover; the first takes it away and stops before its rename, then the second locks it", true,
         {Way::Unnamed, {beforeLock, beforeRename}}, {Way::Unnamed, {beforeLock}},
         {Step::FirstOn, Step::FirstOn, Step::SecondEnds, Step::FirstEnds}, kSaved, kAnotherSave},
        {"an unnamed first before its rename, a named second", false, {Way::Unnamed, {beforeRename}},
         {Way::Named, {}}, secondThenFirst, kSaved, kAnotherSave},
        {"a named first before its rename, an unnamed second", false, {Way::Named, {beforeRename}},
         {Way::Unnamed, {}}, secondThenFirst, kSaved, kAnotherSave},
        {"another file of the folder, unnamed", false, {Way::Unnamed, {beforeRename}},
         {Way::Unnamed, {}, "other.VTE"}, secondThenFirst, kSaved, kSaved},
        {"another file of the folder, named", false, {Way::Named, {beforeRename}}, {Way::Named, {}, "other.VTE"},
         secondThenFirst, kSaved, kSaved},
        {"another file whose name begins alike", false, {Way::Named, {beforeRename}, longOne},
         {Way::Named, {}, longTwo}, secondThenFirst, kSaved, kSaved},
    };
    for (const auto& race : races) {
        SCOPED_TRACE(std::string(race.what) + " (" + wayName(race.first.way) + " first, "
                     + wayName(race.second.way) + " second)");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString firstFile = dir.filePath(QString::fromUtf8(race.first.name));
        ASSERT_TRUE(writePlain(QFile::encodeName(firstFile), kOld));
        if (race.leftover)
            ASSERT_TRUE(saveKilledAt(firstFile, Way::Named, beforeRename)) << "a save killed before its rename";
        // What each file is to hold, whole.
        QMap<QString, QByteArray> held {{QString::fromUtf8(race.first.name), kOld}};

        const auto start = [&](const Saver& saver, const QByteArray& bytes) {
            return std::make_unique<ChildSave>(dir.filePath(QString::fromUtf8(saver.name)), bytes,
                                               ChildSave::Setup {saver.way, saver.stops, saver.cutAt, true});
        };
        const QByteArray firstBytes = pattern(5000, 'f');
        const QByteArray secondBytes = pattern(7000, 's');
        const auto first = start(race.first, firstBytes);
        ASSERT_TRUE(first->stopped()) << "the first save stops where the row says";
        const QStringList beforeSecond = entriesOf(dir.path());
        const auto second = start(race.second, secondBytes);
        const QStringList afterSecond = entriesOf(dir.path());

        // ranFrom, ranTo: the folder before and after the save's last run,
        // for one that no longer stands when it is let go on.
        const auto end = [&](ChildSave& save, const Saver& saver, const QByteArray& bytes, const char* says,
                             const char* which, const QStringList& ranFrom, const QStringList& ranTo) {
            SCOPED_TRACE(std::string("the ") + which + " save ended");
            const bool stood = save.stopped();
            const QStringList before = stood ? entriesOf(dir.path()) : ranFrom;
            const QString said = save.finish();
            const QStringList after = stood ? entriesOf(dir.path()) : ranTo;
            EXPECT_EQ(said.toStdString(), says);
            if (said == QLatin1String(kAnotherSave))
                EXPECT_EQ(sorted(after), sorted(before)) << "it removed nothing";
            if (said == QLatin1String(kSaved))
                held[QString::fromUtf8(saver.name)] = bytes;
            for (auto file = held.cbegin(); file != held.cend(); ++file) {
                const QByteArray now = bytesOf(dir.filePath(file.key()));
                EXPECT_TRUE(now == file.value()) << file.key().toStdString() << ": " << now.size() << " bytes";
            }
        };
        for (const Step step : race.steps) {
            if (step == Step::FirstOn) {
                first->goOn();
                ASSERT_TRUE(first->stopped()) << "the first save stops again";
            } else if (step == Step::FirstEnds) {
                end(*first, race.first, firstBytes, race.firstSays, "first", {}, {});
            } else {
                end(*second, race.second, secondBytes, race.secondSays, "second", beforeSecond, afterSecond);
            }
        }
        EXPECT_EQ(sorted(entriesOf(dir.path())), sorted(held.keys())) << "nothing is left beside the files";
    }
}

// What a save killed part way left under the hidden name (it holds no lock
// once the save is gone) goes at the next save of the file, also on a file
// system that keeps no locks and where the leftover may be opened only for
// reading. While another process holds its lock, the next save fails before
// it makes any file, says so and removes nothing; once the lock is let go,
// the save after takes the leftover away.
TEST(FileWriteRaces, ALeftoverGoesAtTheNextSaveUnlessItsLockIsHeld)
{
    const SystemAnswers::Rule betweenLinkAndRename {Call::Link, Answer::StopAfter, 0};
    const SystemAnswers::Rule beforeLock {Call::Lock, Answer::StopBefore, 0};
    const SystemAnswers::Rule beforeRename {Call::Rename, Answer::StopBefore, 0};
    const SystemAnswers::Rule noLocks {Call::Lock, Answer::Refuse, ENOLCK};
    const SystemAnswers::Rule readOnly {Call::OpenToWrite, Answer::Refuse, EACCES};
    const struct {
        const char* what;
        Way way;
        SystemAnswers::Rule killedAt;
        QList<SystemAnswers::Rule> next; // the rules of the next save
        bool held;                       // the leftover's lock held by another process
    } rows[] = {
        {"killed between its link and its rename, no locks kept", Way::Unnamed, betweenLinkAndRename, {noLocks},
         false},
        {"killed before its lock, no locks kept", Way::Named, beforeLock, {noLocks}, false},
        {"killed before its rename, no locks kept", Way::Named, beforeRename, {noLocks}, false},
        {"killed between its link and its rename, opened only for reading", Way::Unnamed, betweenLinkAndRename,
         {readOnly}, false},
        {"killed before its rename, opened only for reading", Way::Named, beforeRename, {readOnly}, false},
        {"killed between its link and its rename, its lock held", Way::Unnamed, betweenLinkAndRename, {}, true},
        {"killed before its lock, its lock held", Way::Named, beforeLock, {}, true},
        {"killed before its rename, its lock held", Way::Named, beforeRename, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(wayName(row.way)) + " file, " + row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("show.VTE"));
        ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
        if (!saveKilledAt(file, row.way, row.killedAt)) {
            ADD_FAILURE() << "the save to be killed does not stop there";
            continue;
        }
        QStringList hidden = entriesOf(dir.path());
        hidden.removeOne(QStringLiteral("show.VTE"));
        ASSERT_EQ(hidden.size(), 1) << hidden.join(QLatin1Char(' ')).toStdString();
        const QString leftover = dir.filePath(hidden.first());
        const QByteArray leftBytes = bytesOf(leftover);

        const QByteArray next = pattern(1000, 'k');
        QString why;
        bool ok = false;
        {
            const int lockHolder = row.held ? ::open(QFile::encodeName(leftover).constData(), O_RDWR) : -1;
            if (row.held)
                ASSERT_EQ(::flock(lockHolder, LOCK_EX | LOCK_NB), 0);
            const SystemAnswers::Scope rules;
            takeWay(row.way);
            for (const SystemAnswers::Rule& rule : row.next)
                SystemAnswers::set(rule);
            ok = writeFileWhole(file, next, &why);
            if (row.held) {
                EXPECT_EQ(SystemAnswers::count(Call::UnnamedFile), 0) << "no file is made";
                ::close(lockHolder);
            }
        }
        if (row.held) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(why.toStdString(), kAnotherSave);
            EXPECT_TRUE(bytesOf(file) == kOld) << bytesOf(file).size() << " bytes";
            EXPECT_TRUE(bytesOf(leftover) == leftBytes) << "the leftover stays while its lock is held";
            // Let go, it is taken away.
            const SystemAnswers::Scope rules;
            takeWay(row.way);
            ok = writeFileWhole(file, next, &why);
        }
        EXPECT_TRUE(ok) << why.toStdString();
        EXPECT_TRUE(bytesOf(file) == next) << bytesOf(file).size() << " bytes";
        EXPECT_EQ(entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString(), "show.VTE");
    }
}

// Saves racing for real, both ways: a few threads save one file again and
// again, each save with bytes of its own, while a reader reads it. Every
// save reports "saved" or that another save is under way; the reader finds
// only the old bytes or one save's bytes whole; at the end the file holds
// the bytes of a save that reported "saved", and nothing is beside it.
TEST(FileWriteRaces, SavesRacingForRealEachSaveTheirOwnBytesOrFailAsBusy)
{
    constexpr int kSavers = 4;
    constexpr int kSaves = 40;
    constexpr qsizetype kSize = 3000;
    // Save s writes pattern(kSize, s): its first byte tells whose it is.
    const auto whose = [](const QByteArray& bytes) {
        return bytes.size() == kSize && bytes == pattern(kSize, bytes.at(0)) ? int(uchar(bytes.at(0))) : -1;
    };
    for (const Way way : {Way::Unnamed, Way::Named}) {
        SCOPED_TRACE(wayName(way));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("show.VTE"));
        ASSERT_TRUE(writePlain(QFile::encodeName(file), kOld));
        std::vector<QString> said(kSavers * kSaves);
        std::atomic<bool> saving {true};
        QStringList misread;
        {
            const SystemAnswers::Scope rules;
            takeWay(way);
            std::thread reader([&] {
                while (saving.load()) {
                    const QByteArray now = bytesOf(file);
                    if (now != kOld && whose(now) < 0 && misread.size() < 5)
                        misread << QStringLiteral("%1 bytes").arg(now.size());
                }
            });
            std::vector<std::thread> savers;
            for (int saver = 0; saver < kSavers; ++saver)
                savers.emplace_back([&, saver] {
                    for (int save = saver * kSaves; save < (saver + 1) * kSaves; ++save) {
                        QString why;
                        said[save] = writeFileWhole(file, pattern(kSize, char(save)), &why) ? QString::fromLatin1(kSaved)
                                                                                            : why;
                    }
                });
            for (std::thread& saver : savers)
                saver.join();
            saving.store(false);
            reader.join();
        }
        QStringList otherwise;
        for (int save = 0; save < int(said.size()); ++save)
            if (said[save] != QLatin1String(kSaved) && said[save] != QLatin1String(kAnotherSave))
                otherwise << QStringLiteral("save %1: %2").arg(save).arg(said[save]);
        EXPECT_EQ(otherwise.join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_EQ(misread.join(QStringLiteral(", ")).toStdString(), "") << "the reader found these";
        const QByteArray last = bytesOf(file);
        const int lastSave = whose(last);
        if (lastSave >= 0) {
            EXPECT_EQ(said[lastSave].toStdString(), kSaved) << "the save whose bytes the file holds";
        } else {
            EXPECT_TRUE(last == kOld) << last.size() << " bytes";
            EXPECT_TRUE(std::none_of(said.begin(), said.end(), [](const QString& s) { return s == QLatin1String(kSaved); }))
                << "saves reported saved, and the file holds the old bytes";
        }
        EXPECT_EQ(entriesOf(dir.path()).join(QLatin1Char(' ')).toStdString(), "show.VTE");
    }
}

} // namespace
