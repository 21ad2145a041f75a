#include "platform/deskutil/nsutilities.h"
#include "platform/deskutil/tdocusaveload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using NS_Utilities::TDocuSaveLoad;

// A document of a text and a number, with scripted answers to the user's
// questions.
class TestDocument : public TDocuSaveLoad {
public:
    TestDocument()
    {
        DSL_registerExtension(QStringLiteral(".VTE"), QStringLiteral("Editor File"));
        DSL_registerExtension(QStringLiteral(".RQ8"), QStringLiteral("Console File"));
    }

    HResult DSL_saveViaStream(QDataStream& stream, int) override
    {
        stream << text << number;
        return saveResult;
    }
    HResult DSL_loadViaStream(QDataStream& stream, int) override
    {
        ++loads;
        if (replaces)
            DSL_documentReplaced();
        QString t;
        qint32 n = 0;
        stream >> t >> n;
        if (stream.status() == QDataStream::Ok) {
            text = t;
            number = n;
        }
        return loadResult;
    }
    HResult DSL_loadTest(QDataStream& stream, int) override
    {
        QString t;
        stream >> t; // moves the position; the framework puts it back
        return t == QLatin1String("refuse") ? kFailure : kOk;
    }
    const char* DSL_hostAppName() const override { return "Test"; }

    using TDocuSaveLoad::DiscardAnswer;
    using TDocuSaveLoad::m_documentDirty;
    using TDocuSaveLoad::m_documentName2;

    QString text = QStringLiteral("AB");
    qint32 number = 7;
    HResult saveResult = kOk;
    // What the load answers, and whether it tells that it changes the
    // document before it reads.
    HResult loadResult = kOk;
    bool replaces = false;
    int loads = 0;
    DiscardAnswer answer = DiscardAnswer::Cancel;
    QString chosen;
    int asked = 0;
    int chooserCalls = 0;
    QList<HResult> reported;

protected:
    DiscardAnswer DSL_askDiscard(QWidget*, int) override
    {
        ++asked;
        return answer;
    }
    QString DSL_chooseFile(QWidget*, int, bool) override
    {
        ++chooserCalls;
        return chosen;
    }
    void DSL_reportFailure(QWidget*, int, const QString&, bool, HResult code) override { reported.append(code); }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DocuSaveLoadTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    TestDocument doc;
};

TEST_F(DocuSaveLoadTest, KindsCountFromZeroInRegistrationOrder)
{
    EXPECT_EQ(doc.DSL_kindCount(), 2);
    EXPECT_EQ(doc.DSL_documentKind(0), QStringLiteral("Editor File"));
    EXPECT_EQ(doc.DSL_extension(1), QStringLiteral(".RQ8"));
    EXPECT_TRUE(doc.DSL_documentKind(2).isEmpty());
    EXPECT_EQ(doc.DSL_registerExtension(QStringLiteral(".CSV"), QStringLiteral("Names")), 2);
    // A fresh framework: both flags clear, no names.
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_FALSE(doc.DSL_documentSaved());
    EXPECT_TRUE(doc.DSL_documentName().isNull());
    EXPECT_TRUE(doc.m_documentName2.isNull());
}

TEST_F(DocuSaveLoadTest, SaveWritesBigEndianStreamAndLoadReadsIt)
{
    doc.DSL_setDocumentDirty(true);
    ASSERT_EQ(doc.DSL_saveFile(0, path("a.VTE")), kOk);
    EXPECT_EQ(readAll(path("a.VTE")), QByteArray::fromHex("000000040041004200000007"));
    EXPECT_TRUE(doc.DSL_documentSaved());
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_EQ(doc.DSL_documentName(), QFileInfo(path("a.VTE")).absoluteFilePath());
    EXPECT_EQ(doc.DSL_getWorkingDirectry(), QFileInfo(path("a.VTE")).absolutePath());

    TestDocument other;
    other.text.clear();
    other.number = 0;
    ASSERT_EQ(other.DSL_loadFile(nullptr, 0, path("a.VTE")), kOk);
    EXPECT_EQ(other.text, QStringLiteral("AB"));
    EXPECT_EQ(other.number, 7);
    EXPECT_TRUE(other.DSL_documentSaved());
    EXPECT_EQ(other.DSL_documentName(), doc.DSL_documentName());
}

TEST_F(DocuSaveLoadTest, FailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(doc.DSL_saveFile(0, path("a.VTE")), kOk);
    const QByteArray before = readAll(path("a.VTE"));
    doc.DSL_setDocumentDirty(true);
    doc.text = QStringLiteral("changed");
    doc.saveResult = kFailure;
    EXPECT_EQ(doc.DSL_saveFile(0, path("a.VTE")), kFailure);
    EXPECT_EQ(readAll(path("a.VTE")), before);
    EXPECT_TRUE(doc.DSL_documentDirty());
    // Nothing is left behind but the file itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("a.VTE")});
}

TEST_F(DocuSaveLoadTest, TruncatedOrRefusedFilesAreNotTaken)
{
    {
        QFile f(path("short.VTE"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("00000004004100420000")); // the number is cut short
    }
    EXPECT_EQ(doc.DSL_loadFile(nullptr, 0, path("short.VTE")), kFailure);
    EXPECT_FALSE(doc.DSL_documentSaved());
    EXPECT_TRUE(doc.DSL_documentName().isNull());

    doc.text = QStringLiteral("refuse");
    ASSERT_EQ(doc.DSL_saveFile(1, path("r.RQ8")), kOk);
    TestDocument other;
    EXPECT_EQ(other.DSL_loadFile(nullptr, 1, path("r.RQ8")), kFailure);
    EXPECT_EQ(other.loads, 0);
    EXPECT_EQ(other.DSL_loadFile(nullptr, 1, path("missing.RQ8")), kFailure);
    EXPECT_EQ(other.DSL_loadFile(nullptr, 5, path("r.RQ8")), kFailure);
}

TEST_F(DocuSaveLoadTest, DiscardQuestion)
{
    // A clean document is given up without a question.
    EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), kOk);
    EXPECT_EQ(doc.asked, 0);

    doc.DSL_setDocumentDirty(true);
    doc.answer = TestDocument::DiscardAnswer::Cancel;
    const HResult cancelled = doc.DSL_discardCurrentDocument(nullptr, 0);
    EXPECT_TRUE(NS_Utilities::aborted(cancelled));
    EXPECT_TRUE(doc.DSL_documentDirty());

    // Save, but the user cancels the file dialog: still dirty.
    doc.answer = TestDocument::DiscardAnswer::Save;
    doc.chosen.clear();
    EXPECT_TRUE(NS_Utilities::aborted(doc.DSL_discardCurrentDocument(nullptr, 0)));
    EXPECT_TRUE(doc.DSL_documentDirty());

    // Save under a chosen name: the extension is added.
    doc.chosen = path("chosen");
    EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), kOk);
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_TRUE(QFile::exists(path("chosen.VTE")));

    doc.DSL_setDocumentDirty(true);
    doc.answer = TestDocument::DiscardAnswer::Discard;
    EXPECT_EQ(doc.DSL_discardCurrentDocument(nullptr, 0), kOk);
    EXPECT_FALSE(doc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, SaveUsesTheNameOfASavedDocumentOfTheSameKind)
{
    doc.chosen = path("first.VTE");
    ASSERT_EQ(doc.DSL_save(nullptr, 0), kOk);
    EXPECT_EQ(doc.chooserCalls, 1);
    doc.number = 9;
    ASSERT_EQ(doc.DSL_save(nullptr, 0), kOk);
    EXPECT_EQ(doc.chooserCalls, 1);
    EXPECT_EQ(readAll(path("first.VTE")).right(4), QByteArray::fromHex("00000009"));
    // Another kind asks for a name.
    doc.chosen = path("console.RQ8");
    ASSERT_EQ(doc.DSL_save(nullptr, 1), kOk);
    EXPECT_EQ(doc.chooserCalls, 2);
    // A failed save is reported; a cancelled one is not.
    doc.saveResult = kFailure;
    EXPECT_EQ(doc.DSL_saveAs(nullptr, 0), kFailure);
    doc.chosen.clear();
    EXPECT_EQ(doc.DSL_saveAs(nullptr, 0), kCancelled);
    EXPECT_EQ(doc.reported, QList<HResult> {kFailure});
}

TEST_F(DocuSaveLoadTest, LoadThroughTheDialog)
{
    ASSERT_EQ(doc.DSL_saveFile(0, path("s.VTE")), kOk);
    TestDocument other;
    other.chosen.clear();
    EXPECT_EQ(other.DSL_load(nullptr, 0), kCancelled);
    other.chosen = path("s.VTE");
    EXPECT_EQ(other.DSL_load(nullptr, 0), kOk);
    EXPECT_EQ(other.number, 7);
    other.chosen = path("nothing.VTE");
    EXPECT_EQ(other.DSL_load(nullptr, 0), kFailure);
    EXPECT_EQ(other.reported, QList<HResult> {kFailure});
    // A dirty document whose discard is cancelled is not replaced.
    other.DSL_setDocumentDirty(true);
    other.answer = TestDocument::DiscardAnswer::Cancel;
    other.chosen = path("s.VTE");
    const int loads = other.loads;
    EXPECT_EQ(other.DSL_load(nullptr, 0), kCancelled);
    EXPECT_EQ(other.loads, loads);
}

// Changes discarded for an Open stay the document's, marked, when no file
// took its place: the dialog cancelled, the file refused by its load test or
// failing before the load began to change the document. A file that did
// begin to change it has replaced them, also when it then failed; changes
// saved first are not marked again.
TEST_F(DocuSaveLoadTest, AnOpenThatTakesNoFileKeepsTheChangesLetGo)
{
    using Answer = TestDocument::DiscardAnswer;
    doc.text = QStringLiteral("refuse");
    ASSERT_EQ(doc.DSL_saveFile(0, path("refused.VTE")), kOk);
    const struct {
        const char* what;
        Answer answer;
        const char* chosen;
        HResult loadResult;
        bool replaces;
        bool marked;
    } cases[] = {
        {"discarded, the dialog cancelled", Answer::Discard, "", kOk, false, true},
        {"discarded, the file refused by its load test", Answer::Discard, "refused.VTE", kOk, false, true},
        {"discarded, the file missing", Answer::Discard, "missing.VTE", kOk, false, true},
        {"discarded, the load failing before it changed anything", Answer::Discard, "s.VTE", kFailure, false, true},
        // The file is the document now, marked as it holds only part of it.
        {"discarded, the load failing part way", Answer::Discard, "s.VTE", kFailure, true, true},
        {"discarded, the file loaded", Answer::Discard, "s.VTE", kOk, true, false},
        {"saved, the dialog cancelled", Answer::Save, "", kOk, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument other;
        ASSERT_EQ(other.DSL_saveFile(0, path("s.VTE")), kOk);
        other.DSL_setDocumentDirty(true);
        other.answer = c.answer;
        other.chosen = c.chosen[0] ? path(c.chosen) : QString();
        other.loadResult = c.loadResult;
        other.replaces = c.replaces;
        other.DSL_load(nullptr, 0);
        EXPECT_EQ(other.asked, 1);
        EXPECT_EQ(other.DSL_documentDirty(), c.marked);
        // Asked again, the document asks the user again.
        other.answer = Answer::Cancel;
        EXPECT_EQ(other.DSL_discardCurrentDocument(nullptr, 0) == kOk, !c.marked);
        EXPECT_EQ(other.asked, c.marked ? 2 : 1);
    }
}

// A load that fails part way through a file that began to replace the
// document: the file is the document from then on, under its name, marked
// modified (the document holds only part of it); Save writes that file and
// leaves the file of the document before as it was. A load that fails
// before it changed anything leaves the document as it was.
TEST_F(DocuSaveLoadTest, AFileLoadedInPartIsTheDocumentAndSavesToItself)
{
    doc.text = QStringLiteral("new");
    ASSERT_EQ(doc.DSL_saveFile(0, path("s.VTE")), kOk);
    const struct {
        const char* what;
        bool replaces;
    } cases[] = {
        {"failing before it changed anything", false},
        {"failing part way", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument other;
        other.text = QStringLiteral("old");
        ASSERT_EQ(other.DSL_saveFile(0, path("old.VTE")), kOk);
        const QByteArray old = readAll(path("old.VTE"));
        other.chosen = path("s.VTE");
        other.loadResult = -5;
        other.replaces = c.replaces;
        EXPECT_EQ(other.DSL_load(nullptr, 0), -5);
        EXPECT_EQ(other.reported, QList<HResult> {-5});
        const QString name = c.replaces ? path("s.VTE") : path("old.VTE");
        EXPECT_EQ(other.DSL_documentName(), QFileInfo(name).absoluteFilePath());
        EXPECT_TRUE(other.DSL_documentSaved());
        EXPECT_EQ(other.DSL_documentDirty(), c.replaces);

        other.text = QStringLiteral("saved");
        EXPECT_EQ(other.DSL_save(nullptr, 0), kOk);
        EXPECT_EQ(other.chooserCalls, 1) << "Save asks for no name";
        EXPECT_FALSE(other.DSL_documentDirty());
        EXPECT_EQ(readAll(path("old.VTE")) == old, c.replaces);
        TestDocument reader;
        ASSERT_EQ(reader.DSL_loadFile(nullptr, 0, name), kOk);
        EXPECT_EQ(reader.text, QStringLiteral("saved"));
    }
}

TEST_F(DocuSaveLoadTest, EraseClearsFlagsAndNames)
{
    ASSERT_EQ(doc.DSL_saveFile(0, path("e.VTE")), kOk);
    doc.m_documentName2 = QStringLiteral("x");
    doc.DSL_eraseCurrentDocument(0);
    EXPECT_FALSE(doc.DSL_documentSaved());
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_TRUE(doc.DSL_documentName().isNull());
    EXPECT_TRUE(doc.m_documentName2.isNull());
}

TEST(DocuSaveLoadFormat, CheckFileFormat)
{
    TestDocument doc;
    const float version = 3.00f;
    const std::pair<const char*, bool> cases[] = {
        {"Version;3.00;Name;RX8CV2 Editor", true},
        {"Version;3.00", true},
        {"Version;2.99;Name;X", false},
        {"Version;3.10;Name;X", false},
        {"Version;4.00;Name;X", false},
        {"Version;abc;Name;X", false},
        {"Version;nan;Name;X", false},
        {"Format;3.00;Name;X", false},
        {"", false},
    };
    for (const auto& [record, ok] : cases)
        EXPECT_EQ(doc.DSL_checkFileFormat(version, QVariant(QString::fromLatin1(record))), ok) << record;
    EXPECT_TRUE(doc.DSL_checkFileFormat(3.5f, QVariant(QStringLiteral("Version;3.00"))));
}

} // namespace
