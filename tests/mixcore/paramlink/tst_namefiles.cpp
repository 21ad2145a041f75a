// Name files through the memory API: saved through a temporary file and a
// rename, read whole or refused, and read names sent to the console.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

#include "parambind/namecsvfile.h"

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

// What a reader of fixed-size texts is handed: the mark dropped, every line
// end CR LF, a longer text cut after its last complete line.
TEST(NameFileText, FittedToAFixedSize)
{
    const struct {
        const char* what;
        QByteArray text;
        qsizetype limit;
        QByteArray fitted;
    } cases[] = {
        {"LF", "IN,NAME\n_01,Kick\n", 100, "IN,NAME\r\n_01,Kick\r\n"},
        {"CR", "IN,NAME\r_01,Kick\r", 100, "IN,NAME\r\n_01,Kick\r\n"},
        {"mixed, blank line kept", "IN,NAME\r\n\n_01,Kick", 100, "IN,NAME\r\n\r\n_01,Kick"},
        {"mark", "\xEF\xBB\xBFIN,NAME\r\n", 100, "IN,NAME\r\n"},
        {"cut after the last whole line", "IN,NAME\n_01,Kick\n_02,Snar\n", 25, "IN,NAME\r\n_01,Kick\r\n"},
        {"a line ending just at the limit", "IN,NAME\n_01,Kick\n_02,Snar\n", 19, "IN,NAME\r\n_01,Kick\r\n"},
        {"no whole line", "IN,NAME", 3, ""},
        {"no limit", "IN,NAME\n_01,Kick", 0, "IN,NAME\r\n_01,Kick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameCSVFile::fitText(c.text, c.limit), c.fitted);
    }
}
