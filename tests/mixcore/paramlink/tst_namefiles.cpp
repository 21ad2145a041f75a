// Name files through the memory API: saved through a temporary file and a
// rename, read whole or refused, and read names sent to the console.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

#include "parambind/namecsvfile.h"
#include "tests/common/workerscan.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using NameFiles = ParamLinkTest;

constexpr int kNameStereoOutModule = 142;
constexpr int kNameInputChannel = 132;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::int32_t packed(const char* four)
{
    return static_cast<std::int32_t>((std::uint32_t(std::uint8_t(four[0])) << 24)
                                     | (std::uint32_t(std::uint8_t(four[1])) << 16)
                                     | (std::uint32_t(std::uint8_t(four[2])) << 8) | std::uint8_t(four[3]));
}

TEST_F(NameFiles, SavedFileHoldsTheTextByteForByte)
{
    QTemporaryDir dir;
    const char* names[] = {"Main", "L   ", "R   ", "Sub "};
    for (int ch = 0; ch < 4; ++ch)
        element(kNameStereoOutModule)->SetIndParamCore(ch, 0, packed(names[ch]), kPreviewStateCurrent);
    const QString path = dir.filePath("StMName.csv");
    QString error;
    ASSERT_TRUE(NameCSVFile::save(*api, 20, path, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), QByteArray("STEREO,NAME\r\n_01,Main\r\n_02,L   \r\n_03,R   \r\n_04,Sub \r\n"));

    // Scene titles: a size query below the kind's fixed size still saves.
    ASSERT_TRUE(NameCSVFile::save(*api, 6, dir.filePath("titles.csv"), &error)) << error.toStdString();
    EXPECT_TRUE(fileBytes(dir.filePath("titles.csv")).startsWith("SCENE,TITLE\r\n_000,"));
}

TEST_F(NameFiles, ARefusedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.csv");
    writeFile(path, "keep me");
    QString error;
    EXPECT_FALSE(NameCSVFile::save(*api, 22, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("keep me"));
    // A folder that does not exist: nothing is written anywhere.
    EXPECT_FALSE(NameCSVFile::save(*api, 20, dir.filePath("missing/StMName.csv"), &error));
    EXPECT_TRUE(error.contains("not saved"));
}

TEST_F(NameFiles, ALoadedFileReachesTheMemoryAndTheConsole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("InName.csv");
    writeFile(path, "IN,NAME\n_03,Hat \n_04,Ride\n"); // LF line ends
    proxy.clear();
    QString error;
    ASSERT_TRUE(NameCSVFile::load(*api, 0, path, &error)) << error.toStdString();
    EXPECT_EQ(element(kNameInputChannel)->GetIndParamCore(2, 0, kPreviewStateAuto), packed("Hat "));
    EXPECT_EQ(element(kNameInputChannel)->GetIndParamCore(3, 0, kPreviewStateAuto), packed("Ride"));
    // Both names go to the console through the woken worker.
    EXPECT_TRUE(TestWait::waitUntil([this] { return changesSent().size() >= 2; }));
}

TEST_F(NameFiles, ARefusedFileChangesNothingAndSaysWhere)
{
    QTemporaryDir dir;
    const std::int32_t before = element(kNameInputChannel)->GetIndParamCore(2, 0, kPreviewStateAuto);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    };
    const Case cases[] = {
        {"bad line", "IN,NAME\r\n_03,Hat \r\n_3,Bad\r\n", "line 3"},
        {"wrong header", "ST,NAME\r\n_03,Hat \r\n", "line 1"},
        {"too large", "IN,NAME\r\n_03,Hat \r\n" + QByteArray(NameCSVFile::kMaxFileSize, ' '), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("InName.csv");
        writeFile(path, c.bytes);
        QString error;
        EXPECT_FALSE(NameCSVFile::load(*api, 0, path, &error));
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_EQ(element(kNameInputChannel)->GetIndParamCore(2, 0, kPreviewStateAuto), before);
    }
    QString error;
    EXPECT_FALSE(NameCSVFile::load(*api, 0, dir.filePath("none.csv"), &error));
    EXPECT_TRUE(error.contains("not read"));
}

// A file is read whole. An input name file whose 48 names have six
// characters each is 585 bytes, longer than the 489 bytes the editor writes
// of that kind; an input patch file whose source fields carry more text
// after the source is longer than the 2,591 bytes of its kind. Every line of
// both is read.
TEST_F(NameFiles, AFileLongerThanTheTextOfItsKindIsReadWhole)
{
    QTemporaryDir dir;
    QByteArray names = "IN,NAME\r\n";
    for (int n = 1; n <= 48; ++n)
        names += QStringLiteral("_%1,n%2xx\r\n").arg(n, 2, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0')).toLatin1();
    ASSERT_EQ(names.size(), 585);
    const QString namePath = dir.filePath("InName.csv");
    writeFile(namePath, names);
    QString error;
    ASSERT_TRUE(NameCSVFile::load(*api, 0, namePath, &error)) << error.toStdString();
    EXPECT_EQ(element(kNameInputChannel)->GetIndParamCore(0, 0, kPreviewStateAuto), packed("n001"));
    EXPECT_EQ(element(kNameInputChannel)->GetIndParamCore(40, 0, kPreviewStateAuto), packed("n041"));
    EXPECT_EQ(element(kNameInputChannel)->GetIndParamCore(47, 0, kPreviewStateAuto), packed("n048"));

    // The input patch as the editor writes it, every source field lengthened
    // to 26 characters, input 1 patched from "AD 5" and the last two-track
    // input (the last line) from "DI 1" (source 37 of its list).
    constexpr int kPatchInInput = 125, kPatchInD2trSrc = 131;
    QByteArray text(2591, '\0');
    unsigned int length = 2591;
    ASSERT_EQ(api->MAPI_writeNameCSV(4, reinterpret_cast<unsigned char*>(text.data()), &length), kOk);
    text.truncate(length);
    QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), 235);
    QByteArray patch;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i].chopped(1); // the CR
        if (i == 1)
            line = "CH 1,AD 5";
        if (i == 234)
            line = "2D3R,DI 1";
        if (i > 0)
            line = line.leftJustified(5 + 4, ' ') + QByteArray(22, 'x');
        patch += line + "\r\n";
    }
    ASSERT_GT(patch.size(), 2591);
    const QString patchPath = dir.filePath("InPatch.csv");
    writeFile(patchPath, patch);
    ASSERT_TRUE(NameCSVFile::load(*api, 4, patchPath, &error)) << error.toStdString();
    EXPECT_EQ(element(kPatchInInput)->GetIndParamCore(0, 0, kPreviewStateAuto), 5);
    EXPECT_EQ(element(kPatchInD2trSrc)->GetIndParamCore(5, 0, kPreviewStateAuto), 37);
}

// A file with a line that the memory turns away part-way ("GEQ4", a graphic
// EQ return, on input 29) is not read at all: the lines before it do not
// stay stored, and nothing goes to the console.
TEST_F(NameFiles, AFileTheMemoryRefusesPartWayChangesNothing)
{
    QTemporaryDir dir;
    constexpr int kPatchInInput = 125;
    QByteArray text(2591, '\0');
    unsigned int length = 2591;
    ASSERT_EQ(api->MAPI_writeNameCSV(4, reinterpret_cast<unsigned char*>(text.data()), &length), kOk);
    text.truncate(length);
    QList<QByteArray> lines = text.split('\n');
    ASSERT_GT(lines.size(), 30);
    ASSERT_TRUE(lines[1].startsWith("CH 1,") && lines[29].startsWith("CH29,"));
    lines[1] = "CH 1,AD 5\r";
    lines[29] = "CH29,GEQ4\r";
    text = lines.join('\n');
    const std::int32_t input1 = element(kPatchInInput)->GetIndParamCore(0, 0, kPreviewStateAuto);
    ASSERT_NE(input1, 5);
    const QString path = dir.filePath("InPatch.csv");
    writeFile(path, text);
    proxy.clear();
    QString error;
    EXPECT_FALSE(NameCSVFile::load(*api, 4, path, &error));
    EXPECT_TRUE(error.contains("line 30")) << error.toStdString();
    EXPECT_EQ(element(kPatchInInput)->GetIndParamCore(0, 0, kPreviewStateAuto), input1);
    EXPECT_FALSE(dirtyForAny(kPatchInInput, 0, 0, 0x20));
    // The woken worker finds nothing to send.
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    EXPECT_TRUE(changesSent().isEmpty());
}

TEST_F(NameFiles, MemoryApiAnswers)
{
    unsigned int size = 0;
    EXPECT_EQ(api->MAPI_getCSVFileSize(0, &size), kOk);
    EXPECT_EQ(size, 489u);
    EXPECT_EQ(api->MAPI_getCSVFileSize(22, &size), kFailure);
    EXPECT_EQ(size, 0u);
    QByteArray buffer(489, '\0');
    unsigned int length = 488;
    EXPECT_EQ(api->MAPI_writeNameCSV(0, reinterpret_cast<unsigned char*>(buffer.data()), &length), kFailure);
    EXPECT_EQ(length, 488u);
    length = 489;
    EXPECT_EQ(api->MAPI_writeNameCSV(0, reinterpret_cast<unsigned char*>(buffer.data()), &length), kOk);
    EXPECT_EQ(length, 489u);
    QByteArray text("IN,NAME");
    EXPECT_EQ(api->MAPI_readNameCSV(0, reinterpret_cast<unsigned char*>(text.data()), text.size()), kFailure);
    EXPECT_FALSE(api->nameCSVMessage().isEmpty());
}

} // namespace
