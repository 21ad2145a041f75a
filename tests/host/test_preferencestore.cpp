/*
 * Tests the preference store: numbered values kept in an INI file, which is written at each change
 * unless a batch is open. The same values are also carried as a binary session section and as
 * defaults in QSettings form. Each test builds stores on the fixture's path, and a second store
 * reading the same path checks what reached the disk. Bad input must change nothing. A failed
 * write must keep the new value in memory and the old file byte for byte.
 */
#include "host/preferencestore.h"
#include "tests/common/filesizelimit.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets its own temporary folder, so no test sees another's file.
class HostPreferenceStore : public ::testing::Test {
protected:
    // The folders above the file do not exist at first; saving a store is what makes them.
    QString path() const { return m_dir.filePath(QStringLiteral("cfg/rx8c-editor/preferences.ini")); }
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& bytes)
    {
        PreferenceStore(path()).save(); // creates the folder
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Writes the store's session section with the same Qt 3.3 stream version that loadSection
    // reads with. The second argument of PQ_save and PQ_load is 0 throughout.
    static QByteArray section(PreferenceStore& store)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        EXPECT_EQ(store.PQ_save(out, 0), kOk);
        return bytes;
    }
    static HResult loadSection(PreferenceStore& store, const QByteArray& bytes)
    {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_3_3);
        return store.PQ_load(in, 0);
    }

    QTemporaryDir m_dir;
};

// A store over a file that does not exist still loads. An unset identifier gives an invalid
// QVariant, whose conversions give 0, false and empty text, and no port uuid.
TEST_F(HostPreferenceStore, UnsetIdentifierReadsAsZeroFalseAndEmpty)
{
    PreferenceStore store(path());
    ASSERT_TRUE(store.load());
    const QVariant v = store.PQ_value(Pref::DeviceNumber);
    EXPECT_FALSE(v.isValid());
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_FALSE(v.toBool());
    EXPECT_TRUE(v.toString().isEmpty());
    EXPECT_TRUE(store.PQ_portUuid(0).isNull());
}

TEST_F(HostPreferenceStore, ValuesSurviveTheFileWithTheirTypes)
{
    {
        PreferenceStore store(path());
        EXPECT_EQ(store.PQ_setValue(Pref::DeviceNumber, 5), kOk);
        EXPECT_EQ(store.PQ_setValue(Pref::ConfirmPatchChange, true), kOk);
        // Quotes, a backslash and a newline must be escaped in the file and come back unchanged.
        EXPECT_EQ(store.PQ_setValue(Pref::InputPortName, QStringLiteral("RX8C \"A\"\\ 1\nx")), kOk);
        // Text made only of digits must come back as text, not as the number 42.
        EXPECT_EQ(store.PQ_setValue(Pref::OutputPortName, QStringLiteral("42")), kOk);
        EXPECT_EQ(store.PQ_setValue(23, -7), kOk);
        // 2 to the 40th does not fit in 32 bits, so it must come back as a 64-bit number.
        EXPECT_EQ(store.PQ_setValue(24, qint64(1) << 40), kOk);
        EXPECT_EQ(store.PQ_setValue(25, QString()), kOk); // a null text is an empty one
        EXPECT_EQ(store.PQ_setValue(26, QVariant()), kOk); // an empty variant: unset
    }
    // The first store is gone by now, so these values can only come from the file.
    PreferenceStore store(path());
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.PQ_value(Pref::DeviceNumber), QVariant(5));
    EXPECT_EQ(store.PQ_value(Pref::ConfirmPatchChange), QVariant(true));
    EXPECT_EQ(store.PQ_value(Pref::InputPortName), QVariant(QStringLiteral("RX8C \"A\"\\ 1\nx")));
    EXPECT_EQ(store.PQ_value(Pref::OutputPortName), QVariant(QStringLiteral("42")));
    EXPECT_EQ(store.PQ_value(23), QVariant(-7));
    EXPECT_EQ(store.PQ_value(24), QVariant(qint64(1) << 40));
    EXPECT_EQ(store.PQ_value(25), QVariant(QString(QLatin1String(""))));
    EXPECT_FALSE(store.PQ_value(26).isValid());
}

TEST_F(HostPreferenceStore, PatchConfirmationSwitchesReadAsBooleans)
{
    // The file keeps them as numbers; unset reads false.
    const struct {
        const char* file;
        QVariant always;
        QVariant takeover;
    } cases[] = {
        {"[preferences]\n", QVariant(false), QVariant(false)},
        {"[preferences]\n5=1\n", QVariant(true), QVariant(false)},
        {"[preferences]\n13=1\n5=0\n", QVariant(false), QVariant(true)},
        {"[preferences]\n5=2\n13=\"0\"\n", QVariant(true), QVariant(false)},
    };
    // Each case rewrites the file and reads it into a new store. ConfirmPatchChange is key 5 and
    // ConfirmPatchTakeover key 13. A nonzero number such as 2 reads true, while a quoted "0" reads
    // false just as 0 does.
    for (const auto& c : cases) {
        writeFile(c.file);
        PreferenceStore store(path());
        ASSERT_TRUE(store.load());
        EXPECT_EQ(store.PQ_value(Pref::ConfirmPatchChange), c.always) << c.file;
        EXPECT_EQ(store.PQ_value(Pref::ConfirmPatchTakeover), c.takeover) << c.file;
    }
    PreferenceStore store(path());
    EXPECT_EQ(store.PQ_setValue(Pref::ConfirmPatchTakeover, true), kOk);
    // Setting a switch to true writes it back as the number 1.
    EXPECT_TRUE(fileBytes().contains("\n13=1\n"));
}

TEST_F(HostPreferenceStore, TheFileIsReadableIni)
{
    PreferenceStore store(path());
    store.PQ_setValue(0, 3);
    store.PQ_setValue(11, QStringLiteral("Port \"1\""));
    // The file holds a comment line, then a [preferences] section of identifier=value lines. Text
    // is quoted, with inner quotes escaped by backslashes.
    EXPECT_EQ(fileBytes(), QByteArray("; RX8CV2 Editor preferences\n[preferences]\n0=3\n11=\"Port \\\"1\\\"\"\n"));
}

TEST_F(HostPreferenceStore, BadLinesAndOtherSectionsAreSkipped)
{
    // Only [preferences] is read, so the 9 under [other] is ignored. Also skipped are a line with
    // no '=', keys of -1, 70000 or x, and an unclosed quote. An unquoted word is kept as text.
    writeFile("[other]\n0=9\n[preferences]\nnot a line\n-1=4\n70000=1\nx=2\n10=1\n12=\"unclosed\n22=on\n");
    PreferenceStore store(path());
    ASSERT_TRUE(store.load());
    EXPECT_FALSE(store.PQ_value(0).isValid());
    EXPECT_EQ(store.PQ_value(10), QVariant(1));
    EXPECT_FALSE(store.PQ_value(12).isValid());
    EXPECT_EQ(store.PQ_value(22), QVariant(QStringLiteral("on")));
}

TEST_F(HostPreferenceStore, AnOversizeFileIsNotRead)
{
    PreferenceStore store(path());
    store.PQ_setValue(0, 6);
    // The padding alone is kMaxFileSize bytes, so with the two lines before it the file is over
    // the limit.
    writeFile(QByteArray("[preferences]\n0=2\n") + QByteArray(PreferenceIniFile::kMaxFileSize, ';'));
    QString error;
    EXPECT_FALSE(store.load(&error));
    EXPECT_FALSE(error.isEmpty());
    // The refused load leaves the 6 set before it in place of the file's 2.
    EXPECT_EQ(store.PQ_value(0), QVariant(6));
}

TEST_F(HostPreferenceStore, RefusesBadIdentifiersAndValues)
{
    PreferenceStore store(path());
    EXPECT_EQ(store.PQ_setValue(-1, 1), kInvalidArg);
    EXPECT_EQ(store.PQ_setValue(PreferenceIniFile::kMaxId + 1, 1), kInvalidArg);
    // A map is not a value the store keeps, so it is refused and nothing is stored under 3.
    EXPECT_EQ(store.PQ_setValue(3, QVariantMap {{QStringLiteral("a"), 1}}), kInvalidArg);
    EXPECT_FALSE(store.PQ_value(3).isValid());
    EXPECT_EQ(store.PQ_setValue(3, 1), kOk);
    // Setting an invalid QVariant removes the value again.
    EXPECT_EQ(store.PQ_setValue(3, QVariant()), kOk);
    EXPECT_FALSE(store.PQ_value(3).isValid());
}

TEST_F(HostPreferenceStore, ABatchWritesTheFileOnceAtItsEnd)
{
    PreferenceStore store(path());
    // Ending a batch that was never begun, or beginning one twice, fails.
    EXPECT_EQ(store.PQ_batch(false), kFailure);
    ASSERT_EQ(store.PQ_batch(true), kOk);
    EXPECT_EQ(store.PQ_batch(true), kFailure);
    store.PQ_setValue(14, 1);
    store.PQ_setValue(15, 1);
    // Neither change is on disk while the batch is open; ending it writes both at once.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(store.PQ_batch(false), kOk);
    PreferenceStore reread(path());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.PQ_value(15), QVariant(1));
}

TEST_F(HostPreferenceStore, PortIdentifiersComeFromTheirText)
{
    PreferenceStore store(path());
    const QUuid in = QUuid::createUuid();
    store.PQ_setValue(PreferenceStore::kInputPortUuid, in.toString());
    store.PQ_setValue(PreferenceStore::kOutputPortUuid, QStringLiteral("not a uuid"));
    // The uuid is parsed from the stored text. Text that is no uuid, and index 2, both give a null
    // uuid.
    EXPECT_EQ(store.PQ_portUuid(0), in);
    EXPECT_TRUE(store.PQ_portUuid(1).isNull());
    EXPECT_TRUE(store.PQ_portUuid(2).isNull());
}

TEST_F(HostPreferenceStore, SessionSectionRoundTripLeavesThisMachinesPortsAlone)
{
    PreferenceStore saved(m_dir.filePath(QStringLiteral("a.ini")));
    saved.PQ_setValue(0, 4);
    saved.PQ_setValue(10, 1);
    saved.PQ_setValue(1025, QStringLiteral("/home/a/files"));
    saved.PQ_setValue(11, QStringLiteral("Port A"));
    saved.PQ_setValue(30, QStringLiteral("text"));
    const QByteArray bytes = section(saved);

    PreferenceStore loaded(path());
    loaded.PQ_setValue(11, QStringLiteral("Port B"));
    loaded.PQ_setValue(22, 1); // not in the session: goes
    // Loading replaces the store's values with the section's, so 22 goes. Port name 11 and folder
    // 1025 are not taken from the section: 11 keeps "Port B" and 1025 stays unset.
    ASSERT_EQ(loadSection(loaded, bytes), kOk);
    EXPECT_EQ(loaded.PQ_value(0), QVariant(4));
    EXPECT_EQ(loaded.PQ_value(10), QVariant(1));
    EXPECT_EQ(loaded.PQ_value(30), QVariant(QStringLiteral("text")));
    EXPECT_FALSE(loaded.PQ_value(22).isValid());
    EXPECT_FALSE(loaded.PQ_value(1025).isValid());
    EXPECT_EQ(loaded.PQ_value(11), QVariant(QStringLiteral("Port B")));
    // and the file follows
    PreferenceStore reread(path());
    ASSERT_TRUE(reread.load());
    // The load also rewrote the file, as a new store reading it shows.
    EXPECT_EQ(reread.PQ_value(0), QVariant(4));
}

TEST_F(HostPreferenceStore, SessionSectionBytes)
{
    PreferenceStore store(path());
    store.PQ_setValue(0, 2);
    store.PQ_setValue(30, QStringLiteral("A"));
    // The expected bytes hold the two values set above, identifier 0 with its number and
    // identifier 30 with its text. They follow the leading version and count that the bad cases of
    // the next test name, so any change to the layout shows here.
    const QByteArray expected = QByteArray::fromHex("00000001" "00000002"
                                                    "00000000" "01" "0000000000000002"
                                                    "0000001e" "02" "00000002" "0041");
    // Comparing as hex prints a mismatch as readable bytes.
    EXPECT_EQ(section(store).toHex(), expected.toHex());
}

TEST_F(HostPreferenceStore, ABadSessionSectionChangesNothing)
{
    PreferenceStore source(m_dir.filePath(QStringLiteral("a.ini")));
    source.PQ_setValue(0, 4);
    source.PQ_setValue(30, QStringLiteral("text"));
    const QByteArray good = section(source);

    PreferenceStore store(path());
    store.PQ_setValue(0, 1);
    const QByteArray before = fileBytes();
    // Every truncation of a good section.
    for (qsizetype n = 0; n < good.size(); ++n) {
        // Every prefix of a good section is refused, the empty one included, so a partly read
        // section never changes the store.
        EXPECT_EQ(loadSection(store, good.left(n)), kFailure) << "cut at " << n;
        EXPECT_EQ(store.PQ_value(0), QVariant(1));
        EXPECT_FALSE(store.PQ_value(30).isValid());
    }
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // Each case breaks one field named by its label. These are a bad version, count, identifier or
    // kind, or a text length that is odd, huge, past the end of the bytes, or over the text limit.
    const Bad bad[] = {
        {"version", QByteArray::fromHex("00000002" "00000000")},
        {"count", QByteArray::fromHex("00000001" "00010001")},
        {"identifier", QByteArray::fromHex("00000001" "00000001" "00010000" "01" "0000000000000001")},
        {"kind", QByteArray::fromHex("00000001" "00000001" "00000000" "03" "0000000000000001")},
        {"odd text length", QByteArray::fromHex("00000001" "00000001" "00000000" "02" "00000003" "004100")},
        {"text of 4 GB", QByteArray::fromHex("00000001" "00000001" "00000000" "02" "fffffffe" "0041")},
        {"text past the section", QByteArray::fromHex("00000001" "00000001" "00000000" "02" "00000010" "0041")},
        {"text longer than a text may be", QByteArray::fromHex("00000001" "00000001" "00000000" "02" "00020002")
                                                + QByteArray(0x20002, 'A')},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(loadSection(store, b.bytes), kFailure) << b.name;
        EXPECT_EQ(store.PQ_value(0), QVariant(1)) << b.name;
    }
    // None of the failed loads wrote the preference file.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(HostPreferenceStore, SavedDefaultsComeBackWithTheirTypesWhenThereIsNoFile)
{
    // Defaults are kept through QSettings in INI form, with numbers under numbers/ and texts under
    // texts/.
    const QString defaultsPath = m_dir.filePath(QStringLiteral("defaults/rx8c2.conf"));
    // Texts the settings' reader would take for something else unless they
    // are quoted and escaped: a list, a typed value, a code run on by a
    // digit.
    const QString texts[] = {QStringLiteral("@Variant(x)"), QStringLiteral("a \"b\" \\c; d"),
                             QStringLiteral("\x01") + QStringLiteral("1f\tn\r\n"), QStringLiteral(" \u00fcber ")};
    {
        // A value of the file the store does not hold: removed.
        QSettings stale(defaultsPath, QSettings::IniFormat);
        stale.setValue(QStringLiteral("numbers/99"), QStringLiteral("1"));
    }
    {
        PreferenceStore store(path());
        store.PQ_setValue(0, 3);
        store.PQ_setValue(8, QStringLiteral("{4e1c9a70-3b55-4c8e-a2d1-7f0b6c3e9d24}"));
        store.PQ_setValue(11, QStringLiteral("12"));
        // Unless it is escaped, a comma would make QSettings read this as a list.
        store.PQ_setValue(1025, QStringLiteral("/x, y"));
        for (int i = 0; i < 4; ++i)
            store.PQ_setValue(200 + i, texts[i]);
        store.setHostOffer(15, 1); // the host's own: never saved
        QSettings settings(defaultsPath, QSettings::IniFormat);
        // The checks read through the same QSettings object first, then through a new one opened
        // on the file.
        EXPECT_EQ(store.PQ_saveDefaults(settings), kOk);
        // The settings read what was written.
        EXPECT_FALSE(settings.contains(QStringLiteral("numbers/99")));
        EXPECT_EQ(settings.value(QStringLiteral("numbers/0")).toString(), QStringLiteral("3"));
    }
    QSettings saved(defaultsPath, QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("numbers/0")).toString(), QStringLiteral("3"));
    EXPECT_EQ(saved.value(QStringLiteral("texts/1025")).toString(), QStringLiteral("/x, y"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(saved.value(QStringLiteral("texts/%1").arg(200 + i)), QVariant(texts[i])) << i;
    EXPECT_FALSE(saved.contains(QStringLiteral("numbers/99")));
    // Host offer 15 stayed out of the defaults.
    EXPECT_FALSE(saved.contains(QStringLiteral("numbers/15")));

    // A store whose file exists ignores the defaults; one without starts
    // from them, each value with its type, and writes nothing yet.
    PreferenceStore other(m_dir.filePath(QStringLiteral("other.ini")), defaultsPath);
    // The file of other does not exist, so loading starts from the defaults and must not create
    // that file.
    ASSERT_TRUE(other.load());
    EXPECT_EQ(other.PQ_value(0), QVariant(3));
    EXPECT_EQ(other.PQ_value(11), QVariant(QStringLiteral("12")));
    EXPECT_EQ(other.PQ_value(1025), QVariant(QStringLiteral("/x, y")));
    // The uuid text stored under 8 is what PQ_portUuid(0) reads back.
    EXPECT_EQ(other.PQ_portUuid(0), QUuid(QStringLiteral("{4e1c9a70-3b55-4c8e-a2d1-7f0b6c3e9d24}")));
    EXPECT_FALSE(other.PQ_value(15).isValid());
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("other.ini"))));
}

TEST_F(HostPreferenceStore, UnusableDefaultsAreLeftOut)
{
    const QString defaultsPath = m_dir.filePath(QStringLiteral("rx8c2.conf"));
    QFile file(defaultsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[numbers]\n0=5\n1=abc\n70000=1\n-1=2\nx=3\n2=\"4\"\n"
               "[texts]\n11=a,b\n12=Port\n");
    file.close();
    // Only values that parse under a key in range are taken. 1=abc, 70000, -1 and x are dropped,
    // and the quoted "4" becomes the number 4. Under texts the unquoted a,b reads as a list and is
    // dropped.
    PreferenceStore store(path(), defaultsPath);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.PQ_value(0), QVariant(5));
    EXPECT_EQ(store.PQ_value(2), QVariant(4));
    EXPECT_FALSE(store.PQ_value(1).isValid());
    EXPECT_FALSE(store.PQ_value(11).isValid()); // a list, not a text
    EXPECT_EQ(store.PQ_value(12), QVariant(QStringLiteral("Port")));

    // A defaults file too large to be one is not read.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[numbers]\n0=6\n");
    file.write(QByteArray(PreferenceIniFile::kMaxFileSize, '#'));
    file.close();
    PreferenceStore large(path(), defaultsPath);
    // Oversize defaults are skipped without failing the load, so the store starts empty.
    ASSERT_TRUE(large.load());
    EXPECT_FALSE(large.PQ_value(0).isValid());
}

TEST_F(HostPreferenceStore, AHostOfferIsAnsweredButNeverStored)
{
    PreferenceStore store(path());
    store.PQ_setValue(15, 0);
    // The offer overrides the stored 0 when read, but the file keeps only what was set.
    store.setHostOffer(15, 1);
    EXPECT_EQ(store.PQ_value(15), QVariant(1));
    EXPECT_FALSE(fileBytes().contains("15=1"));
}

TEST_F(HostPreferenceStore, AFileThatCannotBeWrittenKeepsTheValueAndSaysSo)
{
    // The configuration folder is a file: nothing can be written below it.
    QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferenceStore store(m_dir.filePath(QStringLiteral("blocked/preferences.ini")));
    // The write fails because a path segment is a plain file, yet the new value stays in memory.
    EXPECT_EQ(store.PQ_setValue(0, 2), kFailure);
    EXPECT_EQ(store.PQ_value(0), QVariant(2));
}

// A disk that takes a file of the store only in part: the preference file
// (written at each change outside a batch) and the user's defaults are not
// taken for written when the disk refuses their last bytes. The old file
// stays byte for byte, the value stays in use, the store says which file
// failed and why, and the next write that goes through writes the value and
// ends the report.
TEST_F(HostPreferenceStore, AFileTheDiskTakesOnlyInPartIsNotTakenForWritten)
{
    const QString defaultsPath = m_dir.filePath(QStringLiteral("rx8c2.conf"));
    PreferenceStore store(path());
    ASSERT_EQ(store.PQ_setValue(1025, QStringLiteral("/a/folder/1")), kOk);
    // The defaults are saved once first, so that case has an old file to compare against.
    const auto saveDefaults = [&] {
        QSettings settings(defaultsPath, QSettings::IniFormat);
        return store.PQ_saveDefaults(settings);
    };
    ASSERT_EQ(saveDefaults(), kOk);
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* what;
        QString file;
        std::function<HResult()> save;
        std::function<HResult()> again;
        QString says;
    } cases[] = {
        // A value of the same length: the new file is as long as the old.
        {"the preference file, at a change", path(),
         [&] { return store.PQ_setValue(1025, QStringLiteral("/a/folder/2")); },
         [&] {
             // Opening and closing an empty batch writes the file again with the values already
             // held.
             store.PQ_batch(true);
             return store.PQ_batch(false);
         },
         QStringLiteral("The preferences could not be saved to \"%1\": File too large.").arg(path())},
        {"the defaults", defaultsPath, saveDefaults, saveDefaults,
         QStringLiteral("The default preferences could not be saved to \"%1\": File too large.").arg(defaultsPath)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = bytesOf(c.file);
        ASSERT_FALSE(before.isEmpty());
        HResult result = kOk;
        {
            // The limit is six bytes under the old file's size and lasts only to the closing
            // brace, so the retry runs without it.
            const TestDisk::FileSizeLimit limit(before.size() - 6);
            ASSERT_TRUE(limit.set());
            result = c.save();
        }
        EXPECT_EQ(result, kFailure);
        EXPECT_EQ(bytesOf(c.file), before);
        // The report names the file that failed and the system's reason.
        EXPECT_EQ(store.PQ_writeFailure(), c.says);
        EXPECT_EQ(store.PQ_value(1025), QVariant(QStringLiteral("/a/folder/2")));

        // A write that goes through stores the kept value and clears the report.
        EXPECT_EQ(c.again(), kOk);
        EXPECT_TRUE(bytesOf(c.file).contains("/a/folder/2"));
        EXPECT_EQ(store.PQ_writeFailure(), QString());
    }
}

} // namespace
