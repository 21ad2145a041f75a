// The session file: the version record's bytes, files of another editor,
// the check of a whole file before anything is applied, and the rules of a
// load past that check.

#include "sessiontestsupport.h"

#include "tests/common/questionanswer.h"

#include <functional>

namespace {

// A version record as the stream writes it: type, byte count, UTF-16BE.
QByteArray versionRecord(const QString& text, quint32 type = 3)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << type << quint32(text.size() * 2);
    for (QChar c : text)
        out << quint16(c.unicode());
    return bytes;
}

QByteArray beWord(quint32 v)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << v;
    return bytes;
}

constexpr int kVersionRecordSize = 8 + 31 * 2;

constexpr qsizetype kFilledSessionSize = 38674;
constexpr const char* kFilledSessionSha256 = "a45535a40e3a19bc3a7a30a58c734b794c9f5222bd0674bb1fe8eb64267c3720";

class SessionFileTest : public SessionTest {
protected:
    // The image's length as the saved bytes give it.
    static quint32 imageLength(const QByteArray& session)
    {
        QDataStream in(session.mid(kVersionRecordSize, 4));
        quint32 length = 0;
        in >> length;
        return length;
    }
    void expectNothingApplied(const Selections& before, const char* what)
    {
        EXPECT_EQ(libraries.writes, 0) << what;
        EXPECT_EQ(libraries.cancels, 0) << what;
        EXPECT_EQ(sectionPrefs.loads, 0) << what;
        EXPECT_EQ(sectionServices.loads, 0) << what;
        EXPECT_TRUE(selections() == before) << what;
    }
};

TEST_F(SessionFileTest, TheVersionRecordIsAStringVariantNamingTheEditor)
{
    const QByteArray record = SessionFile::createVersionInfo();
    EXPECT_TRUE(record.startsWith(QByteArray::fromHex("000000030000003E00560065")));
    EXPECT_EQ(record, versionRecord(QStringLiteral("Version;3.00;Name;RX8CV2 Editor")));

    // A saved session begins with it, then the length of the console image.
    libraries.fillAll();
    const QByteArray session = save();
    ASSERT_EQ(lastResult, kOk);
    EXPECT_TRUE(session.startsWith(record));
    const quint32 length = imageLength(session);
    // Then the image (a console file titled as the editor's), the three
    // selections and the two sections.
    EXPECT_TRUE(session.mid(kVersionRecordSize + 4, 64).contains("RX8CV2 [OSX, 2.2.5.20]"));
    EXPECT_EQ(qsizetype(kVersionRecordSize + 4 + length + 12 + 4 + 4), session.size());
    EXPECT_EQ(session.right(8), beWord(SectionPrefs::kMarker) + beWord(SectionServices::kMarker));
}

TEST_F(SessionFileTest, AFileOfAnotherEditorAnswersMinus7AndNothingMoreIsRead)
{
    libraries.fillAll();
    const QByteArray good = save();
    const QByteArray rest = good.mid(kVersionRecordSize);
    struct Case {
        const char* what;
        QByteArray record;
    };
    const Case cases[] = {
        {"another module", versionRecord(QStringLiteral("Version;3.00;Name;Another Editor"))},
        {"a two-part record", versionRecord(QStringLiteral("Version;3.00"))},
        {"three parts", versionRecord(QStringLiteral("Version;3.00;Name"))},
        {"no string variant", versionRecord(QStringLiteral("Version;3.00;Name;RX8CV2 Editor"), 10)},
    };
    const Selections before = selections();
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.record + rest), SessionFile::kNotThisEditor) << c.what;
        if (QString(c.what) != "no string variant")
            EXPECT_EQ(readUpTo, c.record.size()) << c.what;
        expectNothingApplied(before, c.what);
        EXPECT_FALSE(companion()->DSL_failureText().isEmpty()) << c.what;
    }
    // A later version of this editor's files is refused by the framework.
    EXPECT_EQ(load(versionRecord(QStringLiteral("Version;4.00;Name;RX8CV2 Editor")) + rest),
              SessionFile::kFormatRefused);
    expectNothingApplied(before, "a later version");
}

TEST_F(SessionFileTest, AStructurallyBrokenFileChangesNothing)
{
    libraries.fillAll();
    setSelections(2, 5, 3);
    const QByteArray good = save();
    ASSERT_EQ(lastResult, kOk);
    const int imageAt = kVersionRecordSize + 4;
    const int length = int(imageLength(good));
    const int selectionsAt = imageAt + length;

    const auto withLength = [&](quint32 value) {
        QByteArray bytes = good;
        bytes.replace(kVersionRecordSize, 4, beWord(value));
        return bytes;
    };
    // The image with its last 40 bytes cut out, its length word saying so.
    QByteArray imageCut = good;
    imageCut.remove(selectionsAt - 40, 40);
    imageCut.replace(kVersionRecordSize, 4, beWord(quint32(length - 40)));
    // The image's header overwritten.
    QByteArray imageSpoilt = good;
    imageSpoilt.replace(imageAt, 16, QByteArray(16, '\xFF'));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"ends inside the version record", good.left(40)},
        {"ends inside the image length", good.left(kVersionRecordSize + 2)},
        {"ends inside the image", good.left(imageAt + length / 2)},
        {"ends inside the selections", good.left(selectionsAt + 6)},
        {"image length past the end", withLength(quint32(length + 100))},
        {"image length of 4 GB", withLength(0xFFFFFFFFu)},
        {"image shorter than its records", imageCut},
        {"image header spoilt", imageSpoilt},
    };
    setSelections(6, 9, 11);
    const Selections before = selections();
    for (const Case& c : cases) {
        EXPECT_NE(load(c.bytes), kOk) << c.what;
        expectNothingApplied(before, c.what);
        EXPECT_FALSE(companion()->DSL_failureText().isEmpty()) << c.what;
        companion()->DSL_setFailureText(QString());
    }
    // The untouched file loads.
    EXPECT_EQ(load(good), kOk);
    EXPECT_TRUE(selections() == (Selections {2, 5, 3}));
}

TEST_F(SessionFileTest, PastTheCheckEachPartLoadsOnItsOwn)
{
    libraries.fillAll();
    setSelections(5, 7, 2);
    const QByteArray good = save();
    ASSERT_EQ(lastResult, kOk);
    const TableLibraries saved = libraries;

    // A failing record is the answer, and the later records still load.
    libraries = TableLibraries();
    libraries.failWriteOf = {0, 2};
    setSelections(0, 0, 0);
    EXPECT_EQ(load(good), -3);
    QMap<TableLibraries::Key, QByteArray> expected = saved.entries;
    expected.remove({0, 2});
    EXPECT_EQ(libraries.entries, expected);
    EXPECT_EQ(libraries.cancels, 1);
    EXPECT_EQ(libraries.restores, 1);
    EXPECT_TRUE(selections() == (Selections {5, 7, 2}));

    // A refused preference section fails the load and keeps the host section
    // from being read; the key selections are applied all the same.
    libraries = TableLibraries();
    sectionPrefs.failLoad = true;
    sectionServices.loads = 0;
    setSelections(0, 0, 0);
    EXPECT_EQ(load(good), kFailure);
    EXPECT_EQ(sectionServices.loads, 0);
    EXPECT_TRUE(selections() == (Selections {5, 7, 2}));
    EXPECT_FALSE(libraries.entries.isEmpty());
    sectionPrefs.failLoad = false;

    // A host section cut short fails the load; the rest is in.
    libraries = TableLibraries();
    setSelections(0, 0, 0);
    EXPECT_EQ(load(good.left(good.size() - 2)), kFailure);
    EXPECT_TRUE(selections() == (Selections {5, 7, 2}));
    EXPECT_EQ(sectionPrefs.loadedFlag, 0);
}

TEST_F(SessionFileTest, SectionsFollowWhatTheMemoryApiHolds)
{
    libraries.fillAll();
    // A failed preference section: the host section is still written, the
    // save fails.
    sectionPrefs.failSave = true;
    const QByteArray withFailedPrefs = save();
    EXPECT_EQ(lastResult, kFailure);
    EXPECT_TRUE(withFailedPrefs.endsWith(beWord(SectionServices::kMarker)));
    sectionPrefs.failSave = false;

    const QByteArray full = save();
    // Without client services the stream ends after the preference section,
    // without either after the selections.
    ASSERT_EQ(api->MAPI_associate(&proxy, &sectionPrefs, 0, nullptr), kOk);
    const QByteArray noServices = save();
    EXPECT_EQ(noServices, full.left(full.size() - 4));
    ASSERT_EQ(api->MAPI_associate(&proxy, nullptr, 0, nullptr), kOk);
    const QByteArray bare = save();
    EXPECT_EQ(lastResult, kOk);
    EXPECT_EQ(bare, full.left(full.size() - 8));
    setSelections(0, 0, 0);
    EXPECT_EQ(load(bare), kOk);
    EXPECT_EQ(readUpTo, bare.size());
}

TEST_F(SessionFileTest, TheHostsDocumentCarriesTheSessionThroughTheMemoryApi)
{
    libraries.fillAll();
    setSelections(3, 4, 1);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_EQ(api->MAPI_saveViaStream(out), kOk);
        out << quint32(0xABCD); // the host's own data after the session
    }
    EXPECT_EQ(sectionPrefs.savedFlag, 1);
    const TableLibraries saved = libraries;
    libraries = TableLibraries();
    setSelections(0, 0, 0);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    ASSERT_EQ(api->MAPI_loadViaStream(in), kOk);
    quint32 after = 0;
    in >> after;
    EXPECT_EQ(after, 0xABCDu);
    EXPECT_EQ(sectionPrefs.loadedFlag, 1);
    EXPECT_TRUE(selections() == (Selections {3, 4, 1}));
    EXPECT_EQ(libraries.entries, saved.entries);

    // An unknown kind.
    QDataStream other(&bytes, QIODevice::ReadOnly);
    EXPECT_EQ(companion()->DSL_loadViaStream(other, 3), kFailure);
    EXPECT_EQ(companion()->DSL_saveViaStream(other, 3), kFailure);
}

// The bytes of a saved session stay the same whatever way the writer takes:
// a session of filled libraries (odd entry sizes with their pad bytes, an
// empty entry, a plug-in entry without data) saved to a file and to a stream.
// The digest and size were taken once from a save by an earlier writer.
TEST_F(SessionFileTest, ASavedSessionKeepsItsBytes)
{
    libraries.fillAll();
    ASSERT_EQ(libraries.entries.remove({3, 4}), 1);
    ASSERT_EQ(libraries.entries.remove({LibKindTable::kPluginKindNumber, 1024 + 3}), 1);
    setSelections(5, 7, 2);

    const QByteArray bytes = savedSessionFile(*companion());
    EXPECT_EQ(bytes.size(), kFilledSessionSize);
    EXPECT_EQ(sha256Hex(bytes), kFilledSessionSha256);
    EXPECT_EQ(save(), bytes);
    EXPECT_EQ(lastResult, kOk);
}

// The undo history never reaches across a load: a session, a console file
// or the session inside the host's document that is applied, whole or in
// part, leaves nothing to undo or redo (an undo would write a value of the
// memory the file replaced), and its libraries take a new session's state
// (their undo ends); a file refused before anything of it is applied keeps
// the history and the libraries' state.
TEST_F(SessionFileTest, AnAppliedLoadEndsTheUndoHistoryARefusedOneKeepsIt)
{
    libraries.fillAll();
    const QByteArray session = save(0);
    const QByteArray image = save(1);
    QByteArray hostDocument;
    {
        QDataStream out(&hostDocument, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_EQ(api->MAPI_saveViaStream(out), kOk);
    }
    // A record of input fader 1 at a value, as a control pushes it before
    // an edit.
    const auto faderRecord = [](qint32 value) {
        auto* record = new QBuffer;
        QByteArray bytes;
        QDataStream(&bytes, QIODevice::WriteOnly) << qint16(0) << qint16(39) << qint16(0) << value;
        record->setData(bytes);
        return record;
    };
    const struct {
        const char* what;
        std::function<HResult()> load;
        HResult answer;
        bool applied;
    } cases[] = {
        {"a session", [&] { return load(session, 0); }, kOk, true},
        {"a console file", [&] { return load(image, 1); }, kOk, true},
        {"the session inside the host's document",
         [&] {
             QDataStream in(hostDocument);
             in.setVersion(QDataStream::Qt_3_3);
             return api->MAPI_loadViaStream(in);
         },
         kOk, true},
        {"a session loaded in part",
         [&] {
             libraries.failWriteOf = {7, 3};
             const HResult r = load(session, 0);
             libraries.failWriteOf = {9999, 0};
             return r;
         },
         -3, true},
        {"a session cut short", [&] { return load(session.left(40), 0); }, SessionFile::kBrokenFile, false},
        {"a broken console file", [&] { return load(image.left(image.size() / 2), 1); }, SessionFile::kBrokenFile,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(api->MAPI_pushUndoObject(faderRecord(100)), kOk);
        ASSERT_EQ(api->MAPI_pushUndoObject(faderRecord(200)), kOk);
        ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
        ASSERT_EQ(api->MAPI_hasUndoData(), 1);
        ASSERT_EQ(api->MAPI_hasRedoData(), 1);
        const int newSessionStates = libraries.newSessionStates;
        const int undoEnds = libraries.undoEnds;
        EXPECT_EQ(c.load(), c.answer);
        EXPECT_EQ(api->MAPI_hasUndoData(), c.applied ? 0 : 1);
        EXPECT_EQ(api->MAPI_hasRedoData(), c.applied ? 0 : 1);
        // What no record brings is a new session's, and the libraries' undo
        // ends after the file's records.
        EXPECT_EQ(libraries.newSessionStates - newSessionStates, c.applied ? 1 : 0);
        EXPECT_EQ(libraries.undoEnds - undoEnds, c.applied ? 1 : 0);
    }
}

TEST_F(SessionFileTest, ANewSessionResetsTheMemoryAndTheWindows)
{
    setSelections(4, 6, 5);
    companion()->DSL_setDocumentDirty(false);
    companion()->DSL_newSession();
    EXPECT_EQ(sectionServices.closes, 1);
    EXPECT_EQ(sectionServices.resets, 1);
    EXPECT_FALSE(companion()->DSL_documentDirty());
    EXPECT_FALSE(companion()->DSL_documentSaved());
    const Selections defaults = selections();
    EXPECT_FALSE(defaults == (Selections {4, 6, 5}));
    EXPECT_EQ(api->MAPI_ignoreIntermediateChanges(), kFailure); // set back
}

// A library page's unsaved file is marked; agreeing to drop it before a new
// session or an open that then does not go through (the session question
// cancelled, the file dialog cancelled) keeps the mark, so the next new
// session asks again instead of closing the page's file unasked.
TEST_F(SessionFileTest, LibraryFileMarksOutliveANewOrOpenThatDoesNotGoThrough)
{
    constexpr int kInputEQ = 5;
    using Answers = QList<QMessageBox::StandardButton>;
    const QString libraryQuestion =
        QStringLiteral("Library file has been modified. Close Current Session anyway?\n\n(Input EQ)");
    ASSERT_EQ(api->MAPI_setLibFileDirty(kInputEQ, true), kOk);

    {
        SCOPED_TRACE("new session, its own question cancelled");
        companion()->DSL_setDocumentDirty(true);
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes, QMessageBox::Cancel});
        companion()->DSL_newSession();
        ASSERT_EQ(dialogs.texts.size(), 2);
        EXPECT_EQ(dialogs.texts[0], libraryQuestion);
        EXPECT_EQ(sectionServices.closes, 0);
        EXPECT_TRUE(companion()->DSL_documentDirty());
        EXPECT_TRUE(api->MAPI_libFileDirty(kInputEQ, nullptr));
    }
    {
        SCOPED_TRACE("open, the file dialog cancelled");
        companion()->DSL_setDocumentDirty(false);
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        EXPECT_EQ(companion()->DSL_load(nullptr, 0), kCancelled);
        EXPECT_EQ(dialogs.texts, QStringList {libraryQuestion});
        EXPECT_EQ(dialogs.fileDialogs, 1);
        EXPECT_TRUE(api->MAPI_libFileDirty(kInputEQ, nullptr));
    }
    {
        SCOPED_TRACE("new session that goes through: one question, the mark dropped");
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        companion()->DSL_newSession();
        EXPECT_EQ(dialogs.texts, QStringList {libraryQuestion});
        EXPECT_EQ(sectionServices.closes, 1);
        EXPECT_FALSE(api->MAPI_libFileDirty(kInputEQ, nullptr));
    }
}

} // namespace
