// The library file document over the real memory API: the file list filled
// with the entries after the read-only ones, the console file it writes, a
// file loaded back into the rows (and every kind of bad file refused with
// nothing changed), the name shown and kept in the memory API, the folder of
// library files and closing the file.

#include "tests/mixcore/consolefile/imagebytes.h"
#include "tests/plugins/liblist/channelselect.h"
#include "tests/plugins/liblist/liblisttestsupport.h"
#include "tests/plugins/liblist/recordchecksum.h"
#include "tests/plugins/liblist/testlibfile.h"

#include "mixcore/library/smtcoder.h"
#include "mixwidgets/list/clistwidge.h"
#include "parambind/imemapixtnd.h"
#include "platform/deskutil/tdocusaveload.h"
#include "plugins/liblist/clibtemplatefile.h"
#include "plugins/liblist/clibtemplatelistitem.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int kScene = 0;
constexpr int kInputEQ = 5;
constexpr int kGate = 7;
// The host's preference of the library files' folder.
constexpr int kConsoleFileFolder = 1025;

using TestFile = TestLibFile;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Record {
    unsigned short category;
    short index;
    QByteArray data;
};

// The records of a console file image, and its title field and category.
struct Image {
    QByteArray title;
    int category = -1;
    std::vector<Record> records;

    explicit Image(const QByteArray& bytes)
    {
        CSmtDataDecoder decoder;
        char field[32] = {};
        if (!decoder.Start(field, bytes.constData(), static_cast<unsigned long>(bytes.size()), 0))
            return;
        title = QByteArray(field, 32);
        category = decoder.Category();
        unsigned short kind = 0;
        short index = 0;
        unsigned long length = 0;
        while (const unsigned char* data = decoder.GetData(&kind, &index, &length))
            records.push_back({kind, index, QByteArray(reinterpret_cast<const char*>(data), qsizetype(length))});
    }
};

// An image made by hand: a root of the category and records.
QByteArray makeImage(unsigned char root, const std::vector<Record>& records)
{
    CSmtDataEncoder encoder;
    encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), root);
    for (const Record& r : records)
        encoder.SetData(static_cast<unsigned char>(r.category), r.index, r.data.isEmpty() ? nullptr : r.data.constData(),
                        static_cast<unsigned long>(r.data.size()));
    unsigned long length = 0;
    const unsigned char* image = encoder.End(&length);
    return QByteArray(reinterpret_cast<const char*>(image), qsizetype(length));
}

class LibFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
        ASSERT_TRUE(dir.isValid());
    }
    // A page's file list of the kind, filled by the document.
    void open(int kind)
    {
        list.reset(LibListHarness::makeList(nullptr, kind));
        CListUserDialogs dialogs = list->userDialogs();
        dialogs.critical = [this](QWidget*, const QString& title, const QString& text) { boxes << title + '/' + text; };
        list->setUserDialogs(dialogs);
        label = std::make_unique<QLabel>();
        file = std::make_unique<TestFile>();
        file->setMemApi(session.api());
        file->setListWidge(list.get());
        file->setFileNameDisp(label.get());
        file->getValues(kind);
    }
    IMemAPIxtnd& xtnd() { return *session.api()->MAPI_xtndInterface(nullptr); }
    IMemAPI::TLibData limits(int kind, bool fileSide)
    {
        IMemAPI::TLibData data;
        session.api()->MAPI_getLibInfo(kind, 1, nullptr, &data, fileSide, 0);
        return data;
    }
    QList<CLibTemplateListItem*> rows() const
    {
        QList<CLibTemplateListItem*> all;
        for (CListWidgeItem* r : list->rows(true))
            all << static_cast<CLibTemplateListItem*>(r);
        return all;
    }
    CLibTemplateListItem* row(int number) const { return static_cast<CLibTemplateListItem*>(list->rowOfNumber(number)); }
    // The data of a console entry that holds some.
    QByteArray consoleData(int kind, int number)
    {
        CLibTemplateListItem scratch(number, nullptr, session.api());
        scratch.setKind(kind);
        QByteArray data;
        scratch.getLibInfo(number);
        scratch.getBuffer(data);
        return data;
    }
    // Every file row's whole data, in list order.
    QList<QByteArray> snapshot() const
    {
        QList<QByteArray> all;
        for (CLibTemplateListItem* r : rows()) {
            QByteArray data;
            r->getBufferAll(data);
            all << data;
        }
        return all;
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    bool loadFrom(const QString& p)
    {
        file->nextPath = p;
        return file->doLoad();
    }
    bool saveAs(const QString& p)
    {
        file->nextPath = p;
        return file->doSaveAs();
    }

    ConsoleSession session;
    QTemporaryDir dir;
    std::unique_ptr<CListWidge> list;
    std::unique_ptr<QLabel> label;
    std::unique_ptr<TestFile> file;
    QStringList boxes;
};

} // namespace

TEST(LibTemplateFileTexts, NamesKindsAndCategories)
{
    const struct {
        const char* path;
        const char* shown;
    } names[] = {{"", "NO FILE"}, {"/a/b/c.RQ8", "c.RQ8"}, {"/x", "/x"}, {"x.RQ8", "x.RQ8"}, {"a/b", "b"}};
    for (const auto& n : names)
        EXPECT_EQ(CLibTemplateFile::fileNameText(QLatin1String(n.path)), QLatin1String(n.shown)) << n.path;

    const unsigned char categories[] = {0x10, 0x37, 0x38, 0x35, 0x3D, 0x31, 0x3C, 0x32, 0x33, 0x36, 0x34, 0x3B};
    const char* const kinds[] = {"Scene Library",     "Input Patch Library", "Output Patch Library",
                                 "Input Channel Library", "Output Channel Library", "Input EQ Library",
                                 "Output EQ Library", "Gate Library",        "COMP Library",
                                 "GEQ Library",       "Effect Library",      "HA Library"};
    for (int kind = 0; kind < 12; ++kind) {
        EXPECT_EQ(CLibTemplateFile::categoryOf(kind), categories[kind]) << kind;
        EXPECT_EQ(CLibTemplateFile::documentKindText(kind), QLatin1String(kinds[kind])) << kind;
    }
    EXPECT_EQ(CLibTemplateFile::categoryOf(12), 0);
    EXPECT_EQ(CLibTemplateFile::documentKindText(-1), QStringLiteral("??? Library"));

    CLibTemplateFile file;
    file.getValues(8);
    EXPECT_EQ(file.DSL_documentKind(0), QStringLiteral("COMP Library"));
    EXPECT_EQ(file.DSL_moduleName(), QStringLiteral("Scene Memory"));
    EXPECT_STREQ(file.DSL_hostAppName(), "RX8CV2 Editor");
    EXPECT_EQ(file.DSL_extension(0), QStringLiteral(".RQ8"));
    EXPECT_EQ(file.DSL_documentKind(0), QStringLiteral("COMP Library"));

    // Only the console's memory API is kept; the file list never recalls.
    LibListTest::EntryMemAPI other;
    file.setMemApi(&other);
    EXPECT_EQ(file.memApi(), nullptr);
    std::unique_ptr<CListWidge> list {LibListHarness::makeList(nullptr, 8)};
    file.setListWidge(list.get());
    EXPECT_EQ(list->recallEnabled, 0);
}

TEST_F(LibFile, TheFileListHoldsTheEntriesAfterTheReadOnlyOnes)
{
    for (int kind : {kScene, kInputEQ, kGate}) {
        open(kind);
        const IMemAPI::TLibData data = limits(kind, true);
        const int first = data.readOnlyMax > 0 ? data.lowest + data.readOnlyMax : data.lowest + 1;
        const QList<CLibTemplateListItem*> all = rows();
        ASSERT_EQ(all.size(), data.highest - first + 1) << kind;
        for (int i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->getItemNo(), first + i) << kind;
            EXPECT_EQ(all[i]->side(), CBaseListItem::kFileSide);
            EXPECT_EQ(all[i]->document(), file.get());
        }
    }
    open(kInputEQ);
    EXPECT_EQ(rows().first()->getItemNo(), 41);
    EXPECT_EQ(rows().last()->getItemNo(), 199);
    open(kScene);
    EXPECT_EQ(rows().first()->getItemNo(), 1);
    EXPECT_EQ(rows().last()->getItemNo(), 500);
    EXPECT_EQ(label->text(), QStringLiteral("NO FILE"));
}

TEST_F(LibFile, SavingWritesEveryFileRowAsARecordOfTheCategory)
{
    open(kInputEQ);
    const QByteArray preset = consoleData(kInputEQ, 1);
    ASSERT_FALSE(preset.isEmpty());
    row(41)->setBuffer(preset);
    row(50)->setBuffer(preset);
    ASSERT_TRUE(saveAs(path("eq.RQ8"))) << boxes.join('\n').toStdString();
    const QByteArray bytes = contents(path("eq.RQ8"));
    const Image image(bytes);
    EXPECT_EQ(image.title, QByteArray("RX8CV2 [OSX, 2.2.5.20]") + QByteArray(10, '\0'));
    EXPECT_EQ(image.category, 0x31);
    ASSERT_EQ(image.records.size(), 159u);
    for (std::size_t i = 0; i < image.records.size(); ++i) {
        const Record& r = image.records[i];
        EXPECT_EQ(r.category, 0x31);
        EXPECT_EQ(r.index, 41 + int(i));
        EXPECT_EQ(r.data, r.index == 41 || r.index == 50 ? preset : QByteArray()) << r.index;
    }
    // Saved again under its name: the same bytes.
    file->nextPath.clear();
    ASSERT_TRUE(file->doSave());
    EXPECT_EQ(file->foldersSeen.size(), 1) << "no dialog for a named file";
    EXPECT_EQ(contents(path("eq.RQ8")), bytes);
}

TEST_F(LibFile, ASceneFileHoldsItsScenesThenTheUsedCardSlots)
{
    open(kScene);
    const QByteArray scene = consoleData(kScene, 0);
    ASSERT_FALSE(scene.isEmpty());
    row(2)->setBuffer(scene);
    const QByteArray card(1272, '\x05'); // one card slot's record
    row(2)->setBufferPlugin(1, card);
    ASSERT_TRUE(saveAs(path("scenes.RQ8"))) << boxes.join('\n').toStdString();
    const Image image(contents(path("scenes.RQ8")));
    EXPECT_EQ(image.category, 3);
    ASSERT_EQ(image.records.size(), 501u);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(image.records[std::size_t(i)].category, 0x10);
        EXPECT_EQ(image.records[std::size_t(i)].index, i + 1);
    }
    EXPECT_EQ(image.records[1].data, scene);
    EXPECT_EQ(image.records[500].category, 0xF2) << "only the slot that some scene uses";
    EXPECT_EQ(image.records[500].index, 2);
    EXPECT_EQ(image.records[500].data, card);
}

TEST_F(LibFile, AFileLoadedBackRestoresTheRows)
{
    open(kGate);
    const int first = rows().first()->getItemNo();
    const QByteArray preset = consoleData(kGate, 1);
    ASSERT_FALSE(preset.isEmpty());
    row(first)->setBuffer(preset);
    row(first + 1)->setBuffer(preset);
    ASSERT_TRUE(saveAs(path("gate.RQ8")));
    const QList<QByteArray> saved = snapshot();

    // Changed since: one entry emptied, another one filled.
    row(first)->setBufferAll(QByteArray());
    row(first + 2)->setBuffer(preset);
    ASSERT_TRUE(xtnd().MAPI_libFileDirty(kGate, nullptr));
    ASSERT_TRUE(loadFrom(path("gate.RQ8"))) << boxes.join('\n').toStdString();
    EXPECT_EQ(snapshot(), saved) << "the entry the file leaves empty comes out empty";
    EXPECT_FALSE(row(first + 2)->isValid());
    EXPECT_EQ(label->text(), QStringLiteral("gate.RQ8"));
    EXPECT_FALSE(file->DSL_documentDirty());
    EXPECT_FALSE(xtnd().MAPI_libFileDirty(kGate, nullptr));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(LibFile, ARecordGoesToTheRowOfItsNumber)
{
    open(kScene);
    const QByteArray scene = consoleData(kScene, 0);
    ASSERT_TRUE(write(path("five.RQ8"), makeImage(3, {{0x10, 5, scene}})));
    ASSERT_TRUE(loadFrom(path("five.RQ8"))) << boxes.join('\n').toStdString();
    const QList<CLibTemplateListItem*> all = rows();
    ASSERT_EQ(all[0]->getItemNo(), 1);
    QByteArray data;
    EXPECT_TRUE(all[4]->getBuffer(data)) << "the fifth row shown";
    EXPECT_EQ(data, scene);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(all[i]->isValid()) << i;
}

TEST_F(LibFile, ABadFileChangesNothingAndSaysWhy)
{
    open(kGate);
    const int first = rows().first()->getItemNo();
    // The gate library numbers its entries from 1; its presets have no row.
    ASSERT_EQ(limits(kGate, true).lowest, 1);
    const QByteArray preset = consoleData(kGate, 1);
    const int size = preset.size();
    ASSERT_GT(size, 1);
    row(first)->setBuffer(preset);
    ASSERT_TRUE(saveAs(path("gate.RQ8")));
    const QByteArray good = contents(path("gate.RQ8"));
    row(first + 3)->setBuffer(preset);
    QByteArray damaged = preset;
    damaged[size / 2] = char(damaged[size / 2] ^ 0x01);
    // No encoder writes a number twice: the second entry's number is made
    // the first's.
    QByteArray namedTwice = makeImage(0x32, {{0x32, short(first), preset}, {0x32, short(first + 1), QByteArray()}});
    ImageBytes::put16(namedTwice, ImageBytes::entry(namedTwice, 0, 1), std::uint16_t(first));

    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"a scene file", makeImage(3, {{0x10, 1, consoleData(kScene, 0)}}), "Error/Different Kinds of Data!"},
        {"an input EQ file", makeImage(0x31, {{0x31, short(first), preset}}), "Error/Different Kinds of Data!"},
        {"a cut file", good.left(good.size() - 1), "Error/"},
        {"not a console file", QByteArray("RX8CV2 [OSX, 2.2.5.20] and more"), "Error/"},
        {"a record too short", makeImage(0x32, {{0x32, short(first), preset.left(size - 1)}}), "Error/Entry"},
        {"a record too long", makeImage(0x32, {{0x32, short(first), preset + 'x'}}), "Error/Entry"},
        {"a read-only entry", makeImage(0x32, {{0x32, short(first - 1), preset}}),
         "Error/Entry 4 of the file has no place in this library file."},
        {"the library's lowest entry, a preset", makeImage(0x32, {{0x32, 1, preset}}),
         "Error/Entry 1 of the file has no place in this library file."},
        {"a number below the library's lowest", makeImage(0x32, {{0x32, 0, preset}}),
         "Error/The file holds a record for no entry (0)."},
        {"an entry the library lacks", makeImage(0x32, {{0x32, 999, preset}}),
         "Error/The file holds a record for no entry (999)."},
        {"far too large", QByteArray(8 << 20, '\0'), "Error/"},
        {"an empty file", QByteArray(), "Error/"},
        {"a file without records", makeImage(0x32, {}), "Error/"},
        {"a damaged record before a good one",
         makeImage(0x32, {{0x32, short(first), damaged}, {0x32, short(first + 1), preset}}), "Error/Entry"},
        {"an entry named twice", namedTwice, "Error/The console file is damaged"},
    };
    const QList<QByteArray> before = snapshot();
    for (const auto& c : cases) {
        boxes.clear();
        ASSERT_TRUE(write(path("bad.RQ8"), c.bytes));
        EXPECT_FALSE(loadFrom(path("bad.RQ8"))) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        ASSERT_EQ(boxes.size(), 1) << c.what << ": " << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QLatin1String(c.message))) << c.what << ": " << boxes[0].toStdString();
        EXPECT_EQ(label->text(), QStringLiteral("gate.RQ8")) << c.what;
        // The memory API knows what the document knows.
        EXPECT_EQ(xtnd().MAPI_libFileDirty(kGate, nullptr), file->DSL_documentDirty()) << c.what;
    }
}

// Files the page saved, then damaged as a changed byte or a cut can damage
// them: an entry naming the record of another entry, an entry table one
// entry short of the count its file gives, a record made empty with its
// data left in the file, a card slot's record moved to an entry the file
// leaves empty, a file cut inside its head. Each is refused with a message
// saying so, and the rows stay as they were.
TEST_F(LibFile, ADamagedFileIsRefusedAndTheRowsStay)
{
    using namespace ImageBytes;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message; // the message box's text begins with it
    };
    const QString damaged = QStringLiteral("Error/The console file is damaged: ");
    const auto refuses = [this](const std::vector<Case>& cases) {
        const QList<QByteArray> before = snapshot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            boxes.clear();
            ASSERT_TRUE(write(path("damaged.RQ8"), c.bytes));
            EXPECT_FALSE(loadFrom(path("damaged.RQ8")));
            EXPECT_TRUE(snapshot() == before);
            EXPECT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
            EXPECT_TRUE(boxes.value(0).startsWith(c.message)) << boxes.value(0).toStdString();
        }
    };

    // A gate file of six entries, each of its own title, the last row's
    // among them; then the rows changed.
    open(kGate);
    const int first = rows().first()->getItemNo();
    const int last = rows().last()->getItemNo();
    const QByteArray preset = consoleData(kGate, 1);
    for (const int n : {first, first + 1, first + 2, first + 5, first + 9, last}) {
        row(n)->setBuffer(preset);
        row(n)->setVal(1, QStringLiteral("Gate %1").arg(n));
    }
    ASSERT_TRUE(saveAs(path("gate.RQ8")));
    const QByteArray gate = contents(path("gate.RQ8"));
    row(first)->setBufferAll(QByteArray());
    row(first + 3)->setBuffer(preset);
    // Entry i of the file is the row first + i.
    QByteArray sharedRecord = gate;
    nameTheTargetOf(sharedRecord, 0, 1, 0);
    QByteArray emptyRowFilled = gate;
    nameTheTargetOf(emptyRowFilled, 0, 3, 2);
    QByteArray shortTable = gate;
    shortenTable(shortTable, 0);
    QByteArray countsFewer = gate;
    countOneEntryFewer(countsFewer, 0);
    const QString countsFewerText = damaged
        + QStringLiteral("the part at byte 0 counts %1 entries, its table holds %2.")
              .arg(entries(gate, 0) - 1)
              .arg(entries(gate, 0));
    QByteArray emptiedRecord = gate;
    put32(emptiedRecord, target(gate, 0, 0) + 4, 0);
    const QString cut = QStringLiteral("Error/The console file is damaged or cut short.");
    refuses({
        {"an entry naming the record of the entry before it", sharedRecord, damaged},
        {"an empty entry naming the record of another", emptyRowFilled, damaged},
        {"the entry table one entry short", shortTable, damaged},
        {"its head counting one entry fewer than its table holds", countsFewer, countsFewerText},
        {"a record's length made 0, its data left behind", emptiedRecord, damaged},
        {"cut before its entry table", gate.left(48), cut},
        {"cut inside its entry table", gate.left(600), cut},
    });

    // A scene file of three scenes, the second with card data in slot 1;
    // then the rows changed.
    open(kScene);
    const QByteArray scene = consoleData(kScene, 0);
    for (const int n : {1, 7, 500}) {
        row(n)->setBuffer(scene);
        row(n)->setVal(1, QStringLiteral("Scene %1").arg(n));
    }
    row(7)->setBufferPlugin(0, QByteArray(1272, '\x05'));
    ASSERT_TRUE(saveAs(path("scenes.RQ8")));
    const QByteArray scenes = contents(path("scenes.RQ8"));
    row(1)->setBufferAll(QByteArray());
    row(2)->setBuffer(scene);
    const qsizetype sceneRecords = subFile(scenes, 0x10);
    const qsizetype cardRecords = subFile(scenes, 0xF1);
    ASSERT_GT(sceneRecords, 0);
    ASSERT_GT(cardRecords, 0);
    // Entry i of the scene records is the row i + 1.
    QByteArray sharedScene = scenes;
    nameTheTargetOf(sharedScene, sceneRecords, 6, 0);
    QByteArray shortScenes = scenes;
    shortenTable(shortScenes, sceneRecords);
    QByteArray cardOfAnEmptyRow = scenes;
    put16(cardOfAnEmptyRow, entry(scenes, cardRecords, 0), 3);
    refuses({
        {"an entry naming the scene of another", sharedScene, damaged},
        {"the scenes' entry table one entry short", shortScenes, damaged},
        {"a card slot's record for an empty entry", cardOfAnEmptyRow,
         QStringLiteral("Error/Entry 3 of the file has card data but no scene.")},
    });
}

TEST_F(LibFile, AFileOfAnotherKindIsToldSoHoweverLargeItIs)
{
    // A scene page's file of ten scenes.
    open(kScene);
    const QByteArray scene = consoleData(kScene, 0);
    ASSERT_FALSE(scene.isEmpty());
    for (int n = 1; n <= 10; ++n)
        row(n)->setBuffer(scene);
    ASSERT_TRUE(saveAs(path("scenes.RQ8"))) << boxes.join('\n').toStdString();
    // The console file and a session, as the editor saves them.
    auto* editor = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(session.api()->MAPI_qself());
    ASSERT_NE(editor, nullptr);
    constexpr int kSession = 0;
    constexpr int kConsoleFile = 1;
    for (const auto& [kind, name] : {std::pair {kSession, "show.VTE"}, std::pair {kConsoleFile, "console.RQ8"}}) {
        QFile out(path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QDataStream stream(&out);
        ASSERT_EQ(editor->DSL_saveViaStream(stream, kind), kOk) << name;
    }

    open(kGate);
    const int first = rows().first()->getItemNo();
    const QByteArray preset = consoleData(kGate, 1);
    row(first)->setBuffer(preset);
    const QList<QByteArray> before = snapshot();
    const struct {
        const char* what;
        const char* name;
        const char* message;
    } cases[] = {
        {"a scene page's file", "scenes.RQ8", "Error/Different Kinds of Data!"},
        {"the console file", "console.RQ8", "Error/Different Kinds of Data!"},
        {"a session", "show.VTE", "Error/Different Kinds of Data!"},
        // A gate file larger than any the page makes is still too large.
        {"a gate file far too large", "huge.RQ8", "Error/The file is too large for this kind of console file."},
    };
    ASSERT_TRUE(write(path("huge.RQ8"), makeImage(0x32, {{0x32, short(first), QByteArray(8 << 20, '\0')}})));
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(loadFrom(path(c.name))) << c.what;
        EXPECT_EQ(boxes.join(QLatin1Char('\n')).toStdString(), c.message) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
}

TEST_F(LibFile, AnEntryOfASmallerColumnLoadsOnlyWithZerosBehindItsColumn)
{
    // A matrix channel's output channel entry, stored into the file list,
    // is smaller than the library's entry size: the file holds it with
    // zeros behind its column.
    constexpr int kOutputChannel = 4;
    ASSERT_TRUE(LibListTest::selectMatrix(*session.api(), 1));
    open(kOutputChannel);
    const int first = rows().first()->getItemNo();
    ASSERT_TRUE(row(first)->Store().isEmpty());
    QByteArray record;
    ASSERT_TRUE(row(first)->getBuffer(record));
    ASSERT_EQ(record[19], 1) << "the matrix column";
    ASSERT_TRUE(saveAs(path("matrix.RQ8"))) << boxes.join('\n').toStdString();
    // The same file with a byte behind the column that is not zero.
    QByteArray damaged = contents(path("matrix.RQ8"));
    const qsizetype at = damaged.indexOf(record);
    ASSERT_GE(at, 0);
    damaged[at + record.size() - 1] = '\x5A';
    ASSERT_TRUE(write(path("damaged.RQ8"), damaged));

    const struct {
        const char* what;
        const char* name;
        bool taken;
    } cases[] = {{"zeros behind the column", "matrix.RQ8", true}, {"anything else behind it", "damaged.RQ8", false}};
    // Whatever the load answers for the damaged file, its entry is never
    // taken cut to its column.
    for (const auto& c : cases) {
        ASSERT_TRUE(file->doClose(true)) << c.what;
        ASSERT_FALSE(row(first)->isValid()) << c.what;
        loadFrom(path(c.name));
        QByteArray loaded;
        EXPECT_EQ(row(first)->getBuffer(loaded), c.taken) << c.what;
        if (c.taken)
            EXPECT_EQ(loaded, record) << c.what;
    }
}

TEST_F(LibFile, NameFolderAndClose)
{
    open(kGate);
    const int first = rows().first()->getItemNo();
    // The folder of library files is written back also after a cancel.
    EXPECT_FALSE(saveAs(QString()));
    EXPECT_EQ(session.prefs().values.value(kConsoleFileFolder).toString(), file->DSL_getWorkingDirectry());
    // It is the dialog's folder.
    session.prefs().values[kConsoleFileFolder] = dir.path();
    ASSERT_TRUE(saveAs(path("c.RQ8")));
    EXPECT_EQ(file->foldersSeen.last(), dir.path());
    EXPECT_EQ(label->text(), QStringLiteral("c.RQ8"));
    EXPECT_EQ(xtnd().MAPI_libFileName(kGate, nullptr), path("c.RQ8"));

    // An edit marks the file and the memory API's record of it.
    row(first)->setBuffer(consoleData(kGate, 1));
    EXPECT_TRUE(file->DSL_documentDirty());
    EXPECT_TRUE(xtnd().MAPI_libFileDirty(kGate, nullptr));

    // The page opened again finds its file by name, and its unsaved mark.
    open(kGate);
    EXPECT_EQ(label->text(), QStringLiteral("c.RQ8"));
    EXPECT_TRUE(file->DSL_documentSaved());
    EXPECT_TRUE(file->DSL_documentDirty());

    // Closing asks first; a cancel keeps the file.
    file->discard = TestFile::Answer::Cancel;
    EXPECT_FALSE(file->doClose(true));
    EXPECT_EQ(file->discardAsked, 1);
    EXPECT_EQ(label->text(), QStringLiteral("c.RQ8"));
    EXPECT_TRUE(file->AnyValid());

    file->discard = TestFile::Answer::Discard;
    EXPECT_TRUE(file->doClose(true));
    EXPECT_EQ(label->text(), QStringLiteral("NO FILE"));
    EXPECT_FALSE(file->AnyValid());
    EXPECT_TRUE(xtnd().MAPI_libFileName(kGate, nullptr).isEmpty());
    EXPECT_FALSE(xtnd().MAPI_libFileDirty(kGate, nullptr));
    EXPECT_FALSE(file->DSL_documentSaved());
}

TEST_F(LibFile, NothingWrittenIsAFailedSave)
{
    open(kGate);
    file->getValues(12); // no library, no category
    file->updateStatus();
    ASSERT_TRUE(write(path("old.RQ8"), QByteArray("old")));
    EXPECT_FALSE(saveAs(path("old.RQ8")));
    EXPECT_EQ(contents(path("old.RQ8")), QByteArray("old"));
    EXPECT_TRUE(file->DSL_documentDirty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("could not be saved"))) << boxes[0].toStdString();
}

// A page opened again takes up the unsaved mark of its library's file; a
// file command that does not go through leaves the mark (of the page and of
// the memory API) as it was, unless a save on its way saved the file.
TEST_F(LibFile, AFileCommandThatDidNotGoThroughLeavesTheUnsavedMark)
{
    using Answer = TestFile::Answer;
    const struct {
        const char* what;
        Answer discard;
        std::function<bool()> command;
        int asked;
        bool unsaved;
    } cases[] = {
        {"Open, the question cancelled", Answer::Cancel, [this] { return loadFrom(path("kept.RQ8")); }, 1, true},
        {"Open, the changes discarded, no file chosen", Answer::Discard, [this] { return loadFrom(QString()); }, 1,
         true},
        {"Open, the changes discarded, a scene file refused",
         Answer::Discard, [this] { return loadFrom(path("scenes.RQ8")); }, 1, true},
        {"Open, the changes saved, no file chosen", Answer::Save, [this] { return loadFrom(QString()); }, 1, false},
        {"Save As, no file chosen", Answer::Discard, [this] { return saveAs(QString()); }, 0, true},
        {"Close, the question cancelled", Answer::Cancel, [this] { return file->doClose(true); }, 1, true},
    };
    const QByteArray preset = consoleData(kGate, 1);
    ASSERT_TRUE(write(path("scenes.RQ8"), makeImage(3, {{0x10, 1, consoleData(kScene, 0)}})));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(kGate);
        const int first = rows().first()->getItemNo();
        row(first)->setBufferAll(QByteArray());
        ASSERT_TRUE(saveAs(path("kept.RQ8")));
        row(first)->setBuffer(preset);
        ASSERT_TRUE(xtnd().MAPI_libFileDirty(kGate, nullptr));

        // The page made again, as when its window is opened again.
        open(kGate);
        const QList<QByteArray> edited = snapshot();
        file->discard = c.discard;
        EXPECT_FALSE(c.command());
        EXPECT_EQ(file->discardAsked, c.asked);
        EXPECT_EQ(file->DSL_documentDirty(), c.unsaved);
        EXPECT_EQ(xtnd().MAPI_libFileDirty(kGate, nullptr), c.unsaved);
        EXPECT_EQ(snapshot(), edited);
        EXPECT_EQ(label->text(), QStringLiteral("kept.RQ8"));
    }
    xtnd().MAPI_setLibFileDirty(kGate, false);
}

namespace {

// A record of an older layout: zeros under a title and the layout's
// version (0), signed.
QByteArray olderRecord(int size, const char* title)
{
    QByteArray record(size, '\0');
    std::memcpy(record.data(), title, 16);
    LibListTest::signRecord(record);
    return record;
}

} // namespace

// Files written with the older record layouts of the scene memory and the
// patch libraries load, each entry converted into today's layout; saved
// again, they hold today's records.
TEST_F(LibFile, FilesOfOlderRecordLayoutsLoadConverted)
{
    const struct {
        int kind;
        unsigned char root;
        unsigned char category;
        int size;
    } cases[] = {{1, 0x37, 0x37, 508}, {2, 0x38, 0x38, 308}, {kScene, 3, 0x10, 14476}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        open(c.kind);
        const int first = rows().first()->getItemNo();
        const unsigned long current = limits(c.kind, true).dataSize;
        ASSERT_GT(current, static_cast<unsigned long>(c.size));
        const QByteArray old = olderRecord(c.size, "Older layout    ");
        ASSERT_TRUE(write(path("older.RQ8"), makeImage(c.root, {{c.category, short(first + 1), old}})));
        boxes.clear();
        ASSERT_TRUE(loadFrom(path("older.RQ8"))) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes.isEmpty());
        QByteArray data;
        ASSERT_TRUE(row(first + 1)->getBuffer(data));
        EXPECT_EQ(static_cast<unsigned long>(data.size()), current);
        EXPECT_EQ(data.left(16), QByteArray("Older layout    "));
        EXPECT_EQ(data.mid(16, 2), QByteArray("\0\1", 2)) << "today's layout version";
        EXPECT_EQ(row(first + 1)->getText(1, 0).trimmed(), QStringLiteral("Older layout"));
        EXPECT_FALSE(row(first)->isValid());

        ASSERT_TRUE(saveAs(path("today.RQ8")));
        const Image image(contents(path("today.RQ8")));
        ASSERT_FALSE(image.records.empty());
        EXPECT_EQ(image.records[1].index, first + 1);
        EXPECT_EQ(image.records[1].data, data);
    }
}

// Every byte of a saved gate file changed in turn: a load either takes the
// file's own entries or is refused with a message; the rows stay as the file
// has them.
TEST_F(LibFile, NoChangedByteOfAFileLoadsOtherEntries)
{
    open(kGate);
    const int first = rows().first()->getItemNo();
    const QByteArray preset = consoleData(kGate, 1);
    row(first)->setBuffer(preset);
    row(first + 2)->setBuffer(preset);
    row(first + 2)->setVal(1, QStringLiteral("Second"));
    ASSERT_TRUE(saveAs(path("sweep.RQ8")));
    const QByteArray good = contents(path("sweep.RQ8"));
    const QList<QByteArray> saved = snapshot();
    ASSERT_TRUE(loadFrom(path("sweep.RQ8")));
    ASSERT_TRUE(boxes.isEmpty());

    for (int i = 0; i < good.size(); ++i) {
        QByteArray changed = good;
        changed[i] = char(changed[i] ^ 0xFF);
        ASSERT_TRUE(write(path("sweep.RQ8"), changed));
        boxes.clear();
        const bool loaded = loadFrom(path("sweep.RQ8"));
        ASSERT_EQ(snapshot(), saved) << "byte " << i << (loaded ? ", loaded" : ", refused");
        ASSERT_EQ(boxes.size(), loaded ? 0 : 1) << "byte " << i << ": " << boxes.join('\n').toStdString();
        ASSERT_FALSE(file->DSL_documentDirty()) << "byte " << i;
    }
}
