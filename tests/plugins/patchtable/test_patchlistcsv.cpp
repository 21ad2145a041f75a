// The export and import of the nine name and patch CSV files from the patch
// list, in the running host with the test console: the folder chooser and
// where it starts, the files and their bytes, the question before each
// overwrite and its answers, the messages of files that could not be
// written or read.

#include "tests/plugins/patchtable/patchlisttestsupport.h"
#include "tests/common/filesizelimit.h"
#include "tests/common/workerscan.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

namespace {

using namespace PatchListTest;

const char* const kFiles[9] = {"InName.csv",  "StName.csv",  "FxName.csv", "InPatch.csv", "OutPatch.csv",
                               "MixName.csv", "MtxName.csv", "StMName.csv", "DCAName.csv"};
const char* const kHeaders[9] = {"IN,NAME", "ST,NAME",  "FX,NAME",     "IN PATCH,SOURCE", "OUT PATCH,SOURCE",
                                 "MIX,NAME", "MATRIX,NAME", "STEREO,NAME", "DCA,NAME"};
const qint64 kSizes[9] = {489, 89, 89, 2591, 1877, 250, 93, 53, 90};
const QByteArray kOld = "old contents";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every line ends CR LF: no CR without LF and no LF without CR.
bool crlfLines(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return bytes.endsWith("\r\n");
}

class PatchListCSV : public PatchListHostTest {
protected:
    COnOffButton* button(const char* name) { return window->findChild<COnOffButton*>(QString::fromLatin1(name)); }
    // A click on the button, with the script answering what it opens; all
    // steps used.
    void click(const char* name, DialogScript& script)
    {
        COnOffButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        // Not two synthetic clicks in a row on one spot, which would make a
        // double click of the second.
        b->click();
        EXPECT_TRUE(script.steps.empty()) << script.steps.size() << " dialogs did not come";
    }
    void exportTo(const QString& folder, DialogScript& script)
    {
        script.chooseFolder(folder);
        click("exportButton", script);
    }
    void importFrom(const QString& folder, DialogScript& script)
    {
        script.chooseFolder(folder);
        click("importButton", script);
    }
    void fillWithOldFiles(const QString& folder)
    {
        for (const char* file : kFiles)
            writeBytes(folder + QLatin1Char('/') + QLatin1String(file), kOld);
    }
    int mixName(short mix) { return host.memory(kNameMixModule, 0, mix); }
    int inputName(short channel) { return host.memory(kNameInputChannel, 0, channel); }
};

TEST_F(PatchListCSV, AnExportIntoAnEmptyFolderWritesTheNineFilesWithoutAQuestion)
{
    QTemporaryDir dir;
    DialogScript script;
    ASSERT_NO_FATAL_FAILURE(exportTo(dir.path(), script));
    ASSERT_EQ(script.shown.size(), 1) << "only the folder chooser";
    EXPECT_EQ(script.shown[0].caption, QStringLiteral("Choose a folder where CSV files are saved."));
    EXPECT_EQ(script.shown[0].objectName, QStringLiteral("Export CSV Files"));
    for (int type = 0; type < 9; ++type) {
        SCOPED_TRACE(kFiles[type]);
        const QByteArray bytes = bytesOf(dir.filePath(QLatin1String(kFiles[type])));
        EXPECT_EQ(bytes.size(), kSizes[type]);
        EXPECT_TRUE(bytes.startsWith(QByteArray(kHeaders[type]) + "\r\n"));
        EXPECT_TRUE(crlfLines(bytes));
    }
    // Written in table order.
    QDateTime previous;
    for (const char* file : kFiles) {
        const QDateTime written = QFileInfo(dir.filePath(QLatin1String(file))).lastModified();
        EXPECT_GE(written, previous) << file;
        previous = written;
    }
}

TEST_F(PatchListCSV, TheOverwriteQuestionAndItsAnswers)
{
    const struct {
        const char* what;
        std::vector<const char*> answers; // null: the dialog closed
        std::vector<bool> rewritten;       // by type
    } cases[] = {
        {"No, then Cancel", {"n_button", "c_button"}, {false, false, false, false, false, false, false, false, false}},
        {"Yes, Yes, Yes to All", {"y_button", "y_button", "y2a_button"}, {true, true, true, true, true, true, true, true, true}},
        {"four Yes, then Cancel", {"y_button", "y_button", "y_button", "y_button", "c_button"},
         {true, true, true, true, false, false, false, false, false}},
        {"closed", {nullptr}, {false, false, false, false, false, false, false, false, false}},
        {"No, then Yes to All", {"n_button", "y2a_button"}, {false, true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        fillWithOldFiles(dir.path());
        DialogScript script;
        script.chooseFolder(dir.path());
        for (const char* a : c.answers)
            script.answer(a);
        ASSERT_NO_FATAL_FAILURE(click("exportButton", script));
        ASSERT_EQ(script.shown.size(), int(c.answers.size()) + 1);
        for (int q = 0; q < int(c.answers.size()); ++q) {
            const Shown& s = script.shown[q + 1];
            EXPECT_EQ(s.caption, QStringLiteral("File already exists"));
            EXPECT_EQ(s.text, QStringLiteral("The file %1/%2 already exists.\nDo you want to overwrite it?")
                                  .arg(dir.path(), QLatin1String(kFiles[q])));
        }
        for (int type = 0; type < 9; ++type) {
            const QByteArray bytes = bytesOf(dir.filePath(QLatin1String(kFiles[type])));
            EXPECT_EQ(bytes != kOld, c.rewritten[std::size_t(type)]) << kFiles[type];
            if (c.rewritten[std::size_t(type)])
                EXPECT_EQ(bytes.size(), kSizes[type]) << kFiles[type];
        }
    }
}

TEST_F(PatchListCSV, TheQuestionDialogIsFixedAtItsSize)
{
    QTemporaryDir dir;
    fillWithOldFiles(dir.path());
    DialogScript script;
    script.chooseFolder(dir.path());
    script.steps.push_back([](QWidget* w) {
        EXPECT_GE(w->width(), 534);
        EXPECT_GE(w->height(), 99);
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        for (const char* name : {"y_button", "y2a_button", "n_button", "c_button"}) {
            auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->size(), QSize(100, 20)) << name;
        }
        auto* picture = w->findChild<QLabel*>(QStringLiteral("pixmapLabel"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(40, 39));
        // Escape closes it as Cancel: nothing is written.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ASSERT_NO_FATAL_FAILURE(click("exportButton", script));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("InName.csv"))), kOld);
}

// A file that cannot be replaced is reported with its full path, kept as it
// was, and the export goes on with the next file.
TEST_F(PatchListCSV, AFileThatCannotBeReplacedIsReportedAndTheExportGoesOn)
{
    const struct {
        const char* what;
        bool folderInTheWay;
    } cases[] = {{"read-only file", false}, {"folder in its place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The superuser writes into read-only files.
        if (!c.folderInTheWay && geteuid() == 0)
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("InName.csv"));
        if (c.folderInTheWay) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            writeBytes(path, kOld);
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
        }
        DialogScript script;
        script.chooseFolder(dir.path());
        script.answer("y_button");
        script.acknowledge();
        ASSERT_NO_FATAL_FAILURE(click("exportButton", script));
        ASSERT_EQ(script.shown.size(), 3);
        EXPECT_EQ(script.shown[2].caption, QStringLiteral("Patch List"));
        EXPECT_EQ(script.shown[2].text, QStringLiteral("Document \"%1\" not saved.").arg(path));
        if (!c.folderInTheWay)
            EXPECT_EQ(bytesOf(path), kOld);
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("StName.csv"))).size(), 89);
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("DCAName.csv"))).size(), 90);
    }
}

// An export onto a disk that takes a file only in part (a file-size limit a
// few bytes below a file's size, which a buffered writer loses at its
// close), or none at all (a full disk): every file longer than the limit
// stays byte for byte as it was, and the shorter files are written. One
// message names the files not written: a single one with its full path and
// the reason in words, several by their names, with each one's path and
// reason below.
TEST_F(PatchListCSV, FilesTheDiskTakesOnlyInPartAreNamedInOneMessageAndKeptAsTheyWere)
{
    const struct {
        const char* what;
        qint64 limit;
    } cases[] = {{"a limit below the input names", kSizes[0] - 6},
                 {"a limit below the input patches", kSizes[3] - 6},
                 {"a full disk", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        fillWithOldFiles(dir.path());
        DialogScript script;
        script.chooseFolder(dir.path());
        script.answer("y2a_button");
        script.acknowledge();
        QStringList failing;
        QStringList reasons;
        for (int type = 0; type < 9; ++type)
            if (kSizes[type] > c.limit) {
                failing << QLatin1String(kFiles[type]);
                reasons << QStringLiteral("Document \"%1\" not saved: File too large.")
                               .arg(dir.filePath(QLatin1String(kFiles[type])));
            }
        {
            const TestDisk::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.set());
            ASSERT_NO_FATAL_FAILURE(click("exportButton", script));
        }
        ASSERT_EQ(script.shown.size(), 3) << "one message";
        const Shown& message = script.shown[2];
        EXPECT_EQ(message.caption, QStringLiteral("Patch List"));
        if (failing.size() == 1) {
            EXPECT_EQ(message.text, QStringLiteral("Document \"%1\" not saved.").arg(dir.filePath(failing.first())));
            EXPECT_EQ(message.details, QStringLiteral("File too large."));
        } else {
            EXPECT_EQ(message.text,
                      QStringLiteral("These files were not saved: %1.").arg(failing.join(QStringLiteral(", "))));
            EXPECT_EQ(message.details, reasons.join(QLatin1Char('\n')));
        }
        for (int type = 0; type < 9; ++type) {
            SCOPED_TRACE(kFiles[type]);
            const QByteArray bytes = bytesOf(dir.filePath(QLatin1String(kFiles[type])));
            if (kSizes[type] > c.limit)
                EXPECT_EQ(bytes, kOld);
            else
                EXPECT_EQ(bytes.size(), kSizes[type]);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 9);
    }
}

// An export cancelled after files it could not write names them all the
// same: into a folder where "InName.csv" is a folder, answered Yes, then
// Cancel at the next question.
TEST_F(PatchListCSV, AnExportCancelledAfterAFailureStillNamesIt)
{
    QTemporaryDir dir;
    fillWithOldFiles(dir.path());
    const QString path = dir.filePath(QStringLiteral("InName.csv"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    DialogScript script;
    script.chooseFolder(dir.path());
    script.answer("y_button");
    script.answer("c_button");
    script.acknowledge();
    ASSERT_NO_FATAL_FAILURE(click("exportButton", script));
    ASSERT_EQ(script.shown.size(), 4);
    EXPECT_EQ(script.shown[3].caption, QStringLiteral("Patch List"));
    EXPECT_EQ(script.shown[3].text, QStringLiteral("Document \"%1\" not saved.").arg(path));
    EXPECT_EQ(script.shown[3].details, QStringLiteral("Is a directory."));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("StName.csv"))), kOld);
}

TEST_F(PatchListCSV, AFolderWithOnlyMixNamesChangesOnlyTheMixNamesSilently)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("MixName.csv")), "MIX,NAME\r\n_01,Kick\r\n_24,Sub \r\n");
    const int input = inputName(0);
    const int matrix = host.memory(kNameMatrixModule, 0, 0);
    DialogScript script;
    ASSERT_NO_FATAL_FAILURE(importFrom(dir.path(), script));
    ASSERT_EQ(script.shown.size(), 1) << "no message";
    EXPECT_EQ(script.shown[0].caption, QStringLiteral("Choose a folder where CSV files are located."));
    EXPECT_EQ(script.shown[0].objectName, QStringLiteral("Import CSV Files"));
    EXPECT_EQ(mixName(0), packed("Kick"));
    EXPECT_EQ(mixName(23), packed("Sub "));
    EXPECT_EQ(inputName(0), input);
    EXPECT_EQ(host.memory(kNameMatrixModule, 0, 0), matrix);
    // The console follows.
    EXPECT_TRUE(consoleHolds(kNameMixModule, 0, 0, packed("Kick")));
    // The window shows it.
    auto* name = outputCell(*window, 64)->findChild<CNameEditor*>();
    EXPECT_TRUE(TestWait::waitUntil([&] { return name->text() == QStringLiteral("Kick"); }));
}

// Files as other programs write them: LF line ends, a byte-order mark,
// names longer than four characters; a file longer than the text the editor
// writes of its kind is read whole.
TEST_F(PatchListCSV, ImportTakesOtherLineEndsAndLongFiles)
{
    QByteArray lf = "IN,NAME\n";
    QByteArray crlf = "\xEF\xBB\xBFIN,NAME\r\n";
    QByteArray six = "IN,NAME\r\n";
    for (int channel = 1; channel <= 48; ++channel) {
        lf += QStringLiteral("_%1,n%2\n").arg(channel, 2, 10, QLatin1Char('0')).arg(channel, 3, 10, QLatin1Char('0')).toLatin1();
        crlf += QStringLiteral("_%1,m%2\r\n").arg(channel, 2, 10, QLatin1Char('0')).arg(channel, 3, 10, QLatin1Char('0')).toLatin1();
        six += QStringLiteral("_%1,s%2xx\r\n").arg(channel, 2, 10, QLatin1Char('0')).arg(channel, 3, 10, QLatin1Char('0')).toLatin1();
    }
    ASSERT_EQ(six.size(), 585);
    const struct {
        const char* what;
        QByteArray bytes;
        char first;
    } cases[] = {
        {"LF only", lf, 'n'},
        // 3 + 489 bytes with the mark; blank lines after the last name
        // make it longer than the kind's size.
        {"mark and trailing blank lines", crlf + QByteArray(40, ' ') + "\r\n", 'm'},
        // Six characters a name, of which four are kept: 585 bytes, and the
        // names of inputs 41 to 48 lie past the 489 bytes of the kind.
        {"six-character names", six, 's'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("InName.csv")), c.bytes);
        DialogScript script;
        ASSERT_NO_FATAL_FAILURE(importFrom(dir.path(), script));
        EXPECT_EQ(script.shown.size(), 1) << "no message";
        for (short channel = 0; channel < 48; ++channel) {
            const QByteArray expected =
                QStringLiteral("%1%2").arg(QLatin1Char(c.first)).arg(channel + 1, 3, 10, QLatin1Char('0')).toLatin1();
            EXPECT_EQ(inputName(channel), packed(expected.constData())) << channel;
        }
    }
}

// An input patch file with a line the console's memory turns away part-way
// (a graphic EQ return on input 29) is named as not imported, and indeed
// nothing of it is imported: input 1, patched before that line, keeps its
// source in the editor and on the console. A long-field file is read whole.
TEST_F(PatchListCSV, AnInputPatchFileIsImportedWholeOrNotAtAll)
{
    constexpr short kPatchInInput = 125, kPatchInD2trSrc = 131;
    QTemporaryDir exported;
    DialogScript script;
    ASSERT_NO_FATAL_FAILURE(exportTo(exported.path(), script));
    const QList<QByteArray> lines = bytesOf(exported.filePath(QStringLiteral("InPatch.csv"))).split('\n');
    ASSERT_EQ(lines.size(), 236); // the header, 234 lines, nothing after the last line end
    // The file's lines with some changed (by label) and every source field
    // lengthened by the given number of characters.
    const auto file = [&](const std::map<QByteArray, QByteArray>& changed, int longer) {
        QByteArray out;
        for (int i = 0; i + 1 < lines.size(); ++i) {
            QByteArray line = lines[i].chopped(1);
            const auto c = changed.find(line.left(4));
            if (i > 0 && c != changed.end())
                line = line.left(5) + c->second;
            if (i > 0)
                line += QByteArray(longer, '.');
            out += line + "\r\n";
        }
        return out;
    };
    const int input1 = host.memory(kPatchInInput, 0, 0);
    ASSERT_NE(input1, 5);

    QTemporaryDir refused;
    writeBytes(refused.filePath(QStringLiteral("InPatch.csv")), file({{"CH 1", "AD 5"}, {"CH29", "GEQ4"}}, 0));
    script.chooseFolder(refused.path());
    script.acknowledge();
    ASSERT_NO_FATAL_FAILURE(click("importButton", script));
    ASSERT_EQ(script.shown.size(), 3);
    EXPECT_TRUE(script.shown[2].text.contains(QStringLiteral("InPatch.csv"))) << script.shown[2].text.toStdString();
    EXPECT_EQ(host.memory(kPatchInInput, 0, 0), input1);
    ASSERT_TRUE(TestWait::waitForWorkerScan(host.api->MAPI_memApiTaskObject(nullptr)));
    EXPECT_EQ(host.console->consoleValue(kPatchInInput, 0, 0), input1);

    // Every source field 31 characters long: longer than the 2,591 bytes of
    // the kind, the last line (the third two-track input) included.
    QTemporaryDir longFields;
    const QByteArray wide = file({{"CH 1", "AD 5"}, {"2D3R", "DI 1"}}, 27);
    ASSERT_GT(wide.size(), 2591);
    writeBytes(longFields.filePath(QStringLiteral("InPatch.csv")), wide);
    ASSERT_NO_FATAL_FAILURE(importFrom(longFields.path(), script));
    EXPECT_EQ(script.shown.size(), 4) << "no message";
    EXPECT_EQ(host.memory(kPatchInInput, 0, 0), 5);
    EXPECT_EQ(host.memory(kPatchInD2trSrc, 0, 5), 37);
    EXPECT_TRUE(consoleHolds(kPatchInInput, 0, 0, 5));
    EXPECT_TRUE(consoleHolds(kPatchInD2trSrc, 0, 5, 37));
}

// One message after the import names every present file that could not be
// used; missing files are not named; what could be used is used.
TEST_F(PatchListCSV, OneMessageNamesTheRejectedFiles)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("InPatch.csv")), "OUT PATCH,SOURCE\r\n");
    writeBytes(dir.filePath(QStringLiteral("DCAName.csv")), "DCA,NAME\r\n_01,Drms\r\n" + QByteArray(2 << 20, ' '));
    writeBytes(dir.filePath(QStringLiteral("StName.csv")), "ST,NAME\r\n_00,Xxxx\r\n");
    writeBytes(dir.filePath(QStringLiteral("MixName.csv")), "MIX,NAME\r\n_02,Bass\r\n");
    const int dca = host.memory(113, 0, 0);
    DialogScript script;
    script.chooseFolder(dir.path());
    script.acknowledge();
    ASSERT_NO_FATAL_FAILURE(click("importButton", script));
    ASSERT_EQ(script.shown.size(), 2);
    EXPECT_EQ(script.shown[1].caption, QStringLiteral("Patch List"));
    const QString text = script.shown[1].text;
    for (const char* named : {"StName.csv", "InPatch.csv", "DCAName.csv"})
        EXPECT_TRUE(text.contains(QLatin1String(named))) << named << " in " << text.toStdString();
    for (const char* unnamed : {"MixName.csv", "InName.csv", "OutPatch.csv"})
        EXPECT_FALSE(text.contains(QLatin1String(unnamed))) << unnamed;
    EXPECT_EQ(mixName(1), packed("Bass"));
    EXPECT_EQ(host.memory(113, 0, 0), dca);
}

// Where the chooser starts: the last folder of the same action, else that
// of the other; a cancelled choice changes neither.
TEST_F(PatchListCSV, TheChooserStartsInTheLastFolderUsed)
{
    QTemporaryDir exportDir;
    QTemporaryDir importDir;
    DialogScript script;
    ASSERT_NO_FATAL_FAILURE(exportTo(exportDir.path(), script));
    script.chooseFolder(QString());
    ASSERT_NO_FATAL_FAILURE(click("importButton", script));
    ASSERT_NO_FATAL_FAILURE(importFrom(importDir.path(), script));
    ASSERT_NO_FATAL_FAILURE(importFrom(importDir.path(), script));
    script.chooseFolder(QString());
    ASSERT_NO_FATAL_FAILURE(click("exportButton", script));
    ASSERT_EQ(script.shown.size(), 5);
    const QString starts[5] = {QDir(exportDir.path()).absolutePath(), QDir(exportDir.path()).absolutePath(),
                               QDir(exportDir.path()).absolutePath(), QDir(importDir.path()).absolutePath(),
                               QDir(exportDir.path()).absolutePath()};
    // The first export starts in the documents folder (or home).
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(script.shown[i].startFolder, starts[i]) << i;
}

} // namespace
