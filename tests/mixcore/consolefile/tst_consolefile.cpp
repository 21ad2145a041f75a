// Console files read from a device: a good image is handed out whole, and a
// broken, empty, unreadable or too large one is refused with a reason and
// leaves nothing behind.
#include "mixcore/library/consolefile.h"
#include "mixcore/library/smtcoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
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

constexpr qint64 kAnySize = 1 << 20;

} // namespace

TEST(ConsoleFile, ReadsAWholeImageFromTheStartOfAFile)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("show.RQ8")));
    const QByteArray image = encode(20);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(image), image.size()); // the position is at the end
    QByteArray read;
    QString error;
    ASSERT_TRUE(readConsoleImage(file, kAnySize, &read, &error)) << error.toStdString();
    EXPECT_EQ(read, image);
    EXPECT_TRUE(file.atEnd());
}

TEST(ConsoleFile, ReadRefusesBrokenEmptyOrTooLargeImages)
{
    const QByteArray whole = encode(4);
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 largest;
    };
    const Case cases[] = {
        {"empty", QByteArray(), kAnySize},
        {"truncated", whole.left(whole.size() - 1), kAnySize},
        {"not a console file", QByteArray("Version;3.0\n"), kAnySize},
        {"larger than the largest size", whole, whole.size() - 1},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        QByteArray read("left over");
        QString error;
        EXPECT_FALSE(readConsoleImage(device, c.largest, &read, &error)) << c.what;
        EXPECT_TRUE(read.isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    QBuffer closed;
    QByteArray read;
    QString error;
    EXPECT_FALSE(readConsoleImage(closed, kAnySize, &read, &error)) << "a device not open for reading";
    EXPECT_FALSE(error.isEmpty());
}
