// Console files on disk: saves replace the old file whole, failures say why
// and leave it as it was, reads refuse a broken image before handing it out.
#include "mixcore/library/consolefile.h"
#include "mixcore/library/smtcoder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

QByteArray encode(int records)
{
    CSmtDataEncoder encoder;
    encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), SmtCategory::kAll);
    const char data[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < records; ++i)
        encoder.SetData(80, static_cast<short>(i), data, sizeof data);
    unsigned long length = 0;
    const unsigned char* image = encoder.End(&length);
    return QByteArray(reinterpret_cast<const char*>(image), static_cast<qsizetype>(length));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool save(const QString& path, const QByteArray& image, QString* error)
{
    return saveConsoleFile(path, reinterpret_cast<const unsigned char*>(image.constData()),
                           static_cast<unsigned long>(image.size()), error);
}

} // namespace

TEST(ConsoleFile, SaveReplacesTheOldFileWholeAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.RQ8"));
    QString error;
    ASSERT_TRUE(save(path, encode(20), &error)) << error.toStdString();
    const QByteArray small = encode(2);
    ASSERT_TRUE(save(path, small, &error));
    EXPECT_EQ(contents(path), small) << "nothing of the longer file is left";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("show.RQ8")}) << "no temporary file";

    QByteArray read;
    ASSERT_TRUE(readConsoleFile(path, &read, &error)) << error.toStdString();
    EXPECT_EQ(read, small);
}

TEST(ConsoleFile, FailedSaveReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.RQ8"));
    const QByteArray old = encode(3);
    ASSERT_TRUE(write(path, old));
    QString error;
    EXPECT_FALSE(save(path, QByteArray(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), old);

    error.clear();
    EXPECT_FALSE(save(dir.filePath(QStringLiteral("missing/show.RQ8")), old, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ConsoleFile, ReadRefusesBrokenOrMissingFiles)
{
    QTemporaryDir dir;
    const QByteArray whole = encode(4);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"truncated", whole.left(whole.size() - 1)},
        {"not a console file", QByteArray("Version;3.0\n")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(write(path, c.bytes));
        QByteArray read("left over");
        QString error;
        EXPECT_FALSE(readConsoleFile(path, &read, &error)) << c.what;
        EXPECT_TRUE(read.isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    QByteArray read;
    QString error;
    EXPECT_FALSE(readConsoleFile(dir.filePath(QStringLiteral("absent.RQ8")), &read, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.RQ8")));
}
