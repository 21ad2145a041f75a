// What leaves the session modified: every change of a library entry made
// through its entry object, as the library pages make them (title, comment,
// protection, a clear, a scene's links and settings), and every name file
// the editor reads in; looking at entries, an edit the library refuses and a
// name file it refuses leave the session as it was.

#include "tests/mixcore/companion/companionfixture.h"

#include "mixcore/library/libkinds.h"
#include "parambind/namecsvfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <vector>

namespace {

constexpr int kScene = 0;
constexpr int kInputPatch = 1;
constexpr int kInputEQ = 5;
constexpr int kGate = 7;
constexpr int kComp = 8;
constexpr unsigned short kInputNames = 0; // the name file of the input channels

class SessionModified : public CompanionTest {
protected:
    // The console-side entry object of an entry, as the pages get it.
    QObject* entry(int kind, int number)
    {
        QObject* object = nullptr;
        EXPECT_EQ(api->MAPI_getLibInfo(kind, short(number), &object, nullptr, false, 0), kOk);
        return object;
    }
    // Gives an entry data: the library's current data, stored as a file's
    // entry is.
    void fill(int kind, int number)
    {
        const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(kind));
        ASSERT_NE(row, nullptr);
        IMemAPI::TLibData info;
        ASSERT_EQ(api->MAPI_getLibInfo(kind, 0, nullptr, &info, false, 0), kOk);
        std::vector<unsigned char> data(info.dataSize);
        int written = 0;
        ASSERT_EQ(api->MAPI_getLibData(true, kind, short(row->currentDataIndex), 0, data.data(), int(data.size()),
                                       &written),
                  kOk);
        ASSERT_EQ(api->MAPI_setLibData(kind, short(number), 0, data.data(), int(data.size()), true), kOk);
        ASSERT_TRUE(entry(kind, number)->property("lib_valid").toBool());
    }
    // The input channels' names as the memory writes them into their file.
    QByteArray names()
    {
        unsigned int size = 0;
        EXPECT_EQ(api->MAPI_getCSVFileSize(kInputNames, &size), kOk);
        QByteArray text(qsizetype(size), '\0');
        EXPECT_EQ(api->MAPI_writeNameCSV(kInputNames, reinterpret_cast<unsigned char*>(text.data()), &size), kOk);
        text.truncate(size);
        return text;
    }
    // The input channels' name file with channel 1 named anew.
    QString nameFile(const QByteArray& name)
    {
        QByteArray text = names();
        const qsizetype first = text.indexOf("\n_01,");
        EXPECT_GE(first, 0) << text.left(80).toStdString();
        const qsizetype end = text.indexOf(',', first) + 1;
        text.replace(end, 4, name.leftJustified(4, ' '));
        const QString path = dir.filePath(QStringLiteral("InName.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QString title(int kind, int number) { return entry(kind, number)->property("lib_title").toString().trimmed(); }

    QTemporaryDir dir;
};

// Each edit starts from a session without unsaved changes and an entry that
// holds data.
TEST_F(SessionModified, EveryEditOfALibraryEntryAndEveryNameImportMarksTheSession)
{
    struct Case {
        const char* what;
        int kind;
        int number;
        std::function<void(QObject*)> edit;
        std::function<bool(QObject*)> done;
    };
    const auto set = [](const char* name, QVariant value) {
        return [name, value](QObject* e) { e->setProperty(name, value); };
    };
    const auto reads = [](const char* name, QVariant value) {
        return [name, value](QObject* e) { return e->property(name) == value; };
    };
    const Case cases[] = {
        {"a title", kInputEQ, 50, set("lib_title", "Lead Vocal"),
         [this](QObject*) { return title(kInputEQ, 50) == QLatin1String("Lead Vocal"); }},
        {"a scene's comment", kScene, 10, set("lib_comment", "Second act"),
         [](QObject* e) { return e->property("lib_comment").toString().trimmed() == QLatin1String("Second act"); }},
        {"protection", kGate, 10, set("lib_protect", true), reads("lib_protect", true)},
        {"a clear", kComp, 40, set("lib_clear", true), reads("lib_valid", false)},
        {"a scene cleared in its list", kScene, 11, set("lib_clear", true), reads("lib_valid", false)},
        {"a scene's input patch link", kScene, 12, set("lib_in_patch_num", 3), reads("lib_in_patch_num", 3)},
        {"a scene's MIDI delay", kScene, 13, set("lib_midi_delay", 7), reads("lib_midi_delay", 7)},
        {"an input patch's title", kInputPatch, 4, set("lib_title", "Band"),
         [this](QObject*) { return title(kInputPatch, 4) == QLatin1String("Band"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fill(c.kind, c.number));
        QObject* object = entry(c.kind, c.number);
        companion()->DSL_setDocumentDirty(false);
        c.edit(object);
        EXPECT_TRUE(c.done(object));
        EXPECT_TRUE(companion()->DSL_documentDirty());
    }

    // A name file read in.
    const QString path = nameFile("Kick");
    companion()->DSL_setDocumentDirty(false);
    QString error;
    ASSERT_TRUE(NameCSVFile::load(*api, kInputNames, path, &error)) << error.toStdString();
    EXPECT_TRUE(names().contains("\n_01,Kick")) << names().left(80).toStdString();
    EXPECT_TRUE(companion()->DSL_documentDirty()) << "a name file";
}

TEST_F(SessionModified, LookingAndRefusedChangesLeaveTheSessionAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(fill(kGate, 20));
    QObject* gate = entry(kGate, 20);
    gate->setProperty("lib_protect", true);
    companion()->DSL_setDocumentDirty(false);

    // Looking.
    for (const char* name : {"lib_title", "lib_protect", "lib_valid", "lib_buffer"})
        gate->property(name);
    entry(kScene, 14)->property("lib_comment");
    // A title the protected entry refuses.
    const QString before = title(kGate, 20);
    gate->setProperty("lib_title", "Refused");
    EXPECT_EQ(title(kGate, 20), before);
    // A name file the memory refuses.
    const QString path = dir.filePath(QStringLiteral("Broken.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a name file\n");
    file.close();
    QString error;
    EXPECT_FALSE(NameCSVFile::load(*api, kInputNames, path, &error));
    EXPECT_FALSE(companion()->DSL_documentDirty());
}

} // namespace
