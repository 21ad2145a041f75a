// Console files read from a device: a good image is handed out whole, and a
// broken, empty, unreadable, too large one or one of another kind is refused
// with a reason and leaves nothing behind; the kind is told first, whatever
// the file's size.
#include "mixcore/library/consolefile.h"
#include "mixcore/library/smtcoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <cstring>

namespace {

// An image of the root category with records of each category given.
QByteArray encode(int records, unsigned char root = SmtCategory::kAll, std::initializer_list<unsigned char> categories = {80})
{
    CSmtDataEncoder encoder;
    encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), root);
    const char data[6] = {1, 2, 3, 4, 5, 6};
    for (unsigned char category : categories)
        for (int i = 0; i < records; ++i)
            encoder.SetData(category, static_cast<short>(i), data, sizeof data);
    unsigned long length = 0;
    const unsigned char* image = encoder.End(&length);
    return QByteArray(reinterpret_cast<const char*>(image), static_cast<qsizetype>(length));
}

constexpr qint64 kAnySize = 1 << 20;
// A reader of the setup memory's records (category 80).
const ConsoleFileKind kSetupRecords {{80}, QStringLiteral("Another kind")};

// Reads the bytes as a console file that should be refused: the reason,
// or a note of what went wrong instead.
QString refusal(QByteArray bytes, const ConsoleFileKind& kind, qint64 largest)
{
    QBuffer device(&bytes);
    if (!device.open(QIODevice::ReadOnly))
        return QStringLiteral("(the buffer did not open)");
    QByteArray read("left over");
    QString error;
    if (readConsoleImage(device, kind, largest, &read, &error))
        return QStringLiteral("(read)");
    if (!read.isEmpty())
        return QStringLiteral("(refused, with something left behind)");
    return error;
}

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
    ASSERT_TRUE(readConsoleImage(file, kSetupRecords, kAnySize, &read, &error)) << error.toStdString();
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
        const QString error = refusal(c.bytes, kSetupRecords, c.largest);
        EXPECT_FALSE(error.isEmpty() || error.startsWith(QLatin1Char('('))) << c.what << ": " << error.toStdString();
    }
    QBuffer closed;
    QByteArray read;
    QString error;
    EXPECT_FALSE(readConsoleImage(closed, kSetupRecords, kAnySize, &read, &error)) << "a device not open for reading";
    EXPECT_FALSE(error.isEmpty());
}

TEST(ConsoleFile, AFileOfAnotherKindIsToldSoWhateverItsSize)
{
    // A session file starts with its version record, a stream text.
    QByteArray session;
    {
        QDataStream out(&session, QIODevice::WriteOnly);
        out << QVariant(QStringLiteral("Version;3.00;Name;RX8CV2 Editor")) << qint32(4096);
        session += encode(40);
    }
    const QByteArray setup = encode(40);
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"a leaf of another category", encode(40, 50, {50}), kSetupRecords.otherKind},
        {"a container holding another category too", encode(40, SmtCategory::kAll, {80, 16}), kSetupRecords.otherKind},
        {"a session", session, kSetupRecords.otherKind},
        {"no console file", QByteArray(4096, '\0'), kSetupRecords.otherKind},
        {"the right kind", setup, QStringLiteral("The file is too large for this kind of console file.")},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.bytes.size(), 32) << c.what;
        EXPECT_EQ(refusal(c.bytes, kSetupRecords, 32), c.message) << c.what;
    }

    // Records of every category the kind takes are read.
    const ConsoleFileKind scenes {{16, 241}, QStringLiteral("Another kind")};
    QByteArray both = encode(3, SmtCategory::kSceneFile, {16, 241});
    QBuffer device(&both);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    QByteArray read;
    QString error;
    EXPECT_TRUE(readConsoleImage(device, scenes, kAnySize, &read, &error)) << error.toStdString();
    EXPECT_EQ(read, both);
}

// A console file of the reader's kind that ends inside its head (header,
// title or entry table) is damaged or cut, not of another kind; a leaf of
// a category the reader does not take is of another kind however short.
TEST(ConsoleFile, AFileCutInsideItsHeadIsToldSo)
{
    const ConsoleFileKind gates {{50}, QStringLiteral("Another kind")};
    const QString cut = QStringLiteral("The console file is damaged or cut short.");
    // A leaf of 80 entries: its head (header, title, entry table) is 696
    // bytes long.
    const QByteArray gate = encode(80, 50, {50});
    const QByteArray setup = encode(40);
    ASSERT_GT(gate.size(), 696);
    const struct {
        const char* what;
        QByteArray bytes;
        const ConsoleFileKind& kind;
        QString message;
    } cases[] = {
        {"inside the title", gate.left(20), gates, cut},
        {"before the entry table", gate.left(48), gates, cut},
        {"inside the entry table", gate.left(600), gates, cut},
        {"a container inside its title", setup.left(40), kSetupRecords, cut},
        {"a leaf of another category", gate.left(600), kSetupRecords, kSetupRecords.otherKind},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.bytes, c.kind, kAnySize).toStdString(), c.message.toStdString()) << c.what;
}
