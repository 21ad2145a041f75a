// The name observer: characters in parameter words, writing names back,
// one emission per burst of changes, and the wiring to its text field.

#include "boundtestapi.h"
#include "testcontrols.h"

#include "guiserver/cmarshalldispatcher.h"
#include "parambind/tnameobserver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

namespace {

// The address prefix 05 and kChannel 5 go together: every write made through the 05kTestName
// addresses below is expected to carry this element and channel.
constexpr int kElement = 40; // kTestName
constexpr int kChannel = 5;

// SetUp makes sure the marshall dispatcher exists and flushes posted events, so each test starts
// with an empty queue. TearDown flushes again, so refreshes a test queued still run while its
// fixture members exist.
class NameObserver : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(); }

    // An observer bound at 40/parameter/5, its first emission delivered.
    TNameObserver* bound(bool longName, const char* parameterName = "kName")
    {
        // Creating only connects the observer to the field. MAPI_assignServer then binds it, and
        // the flush delivers the first emission, so every test starts from an observer whose first
        // refresh has already run.
        TNameObserver* observer = TNameObserver::CreateAndConnect(
            &field, QStringLiteral("05kTestName/") + QString::fromLatin1(parameterName), longName);
        api.MAPI_assignServer(&field, 0);
        QCoreApplication::sendPostedEvents();
        return observer;
    }
    std::vector<BoundTestAPI::Write> nameWrites() const { return api.writes; }

    // Members are destroyed in reverse order, so the api outlives the window and the field that
    // the observers hang on.
    BoundTestAPI api;
    QWidget window;
    TestNameField field {&window};
};

TEST_F(NameObserver, AShortNameIsOneWordWithBlanksBehind)
{
    TNameObserver* observer = bound(false);
    ASSERT_TRUE(observer->isShortNameObserver());
    // The two-argument signal is expected once, with true and with the text exactly as given,
    // before the blank that storage adds.
    QSignalSpy flagged(observer, SIGNAL(nameChange(bool,QString)));
    observer->setShortName(QStringLiteral("Vox"));
    // A short name costs one write: parameter 0 of the bound element and channel, with post 1.
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].element, kElement);
    EXPECT_EQ(api.writes[0].parameter, 0);
    EXPECT_EQ(api.writes[0].channel, kChannel);
    EXPECT_EQ(static_cast<quint32>(api.writes[0].value), 0x566F7820u);
    EXPECT_EQ(api.writes[0].post, 1);
    ASSERT_EQ(flagged.size(), 1);
    EXPECT_EQ(flagged[0][0].toBool(), true);
    EXPECT_EQ(flagged[0][1].toString(), QStringLiteral("Vox"));

    // The write's refresh reads it back with its blank.
    QCoreApplication::sendPostedEvents();
    // Three characters are padded to fill the single word, so the name read back has a trailing
    // blank.
    EXPECT_EQ(observer->getName(), QStringLiteral("Vox "));
    EXPECT_EQ(field.text(), QStringLiteral("Vox "));
}

TEST_F(NameObserver, WordsReadBackUpToTheFirstZeroByte)
{
    struct Case {
        const char* what;
        quint32 words[4];
        const char* name;
    };
    // Each case stores four words and pairs them with the name expected back. Reading stops at the
    // first zero byte, so characters stored after it are ignored. A zero in the first byte gives
    // an empty name, and four words without a zero give sixteen characters.
    const Case cases[] = {
        {"two letters", {0x41420000, 0x43444546, 0, 0}, "AB"},
        {"empty", {0x00414243, 0, 0, 0}, ""},
        {"across words", {0x41424344, 0x45460000, 0x47000000, 0}, "ABCDEF"},
        {"full", {0x41424344, 0x45464748, 0x494A4B4C, 0x4D4E4F50}, "ABCDEFGHIJKLMNOP"},
        {"latin-1", {0x43E92000, 0, 0, 0}, "C\u00e9 "},
    };
    TNameObserver* observer = bound(true);
    for (const Case& c : cases) {
        // All four words are changed before the single flush, so the name is checked once per case
        // with every word in place.
        for (int i = 3; i >= 0; --i)
            api.consoleChange(kElement, i, kChannel, static_cast<int>(c.words[i]));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(observer->getName(), QString::fromUtf8(c.name)) << c.what;
    }
}

TEST_F(NameObserver, ALongNameIsCutOrPaddedToFourWords)
{
    struct Case {
        const char* what;
        QString text;
        quint32 words[4];
    };
    // A text longer than 16 characters keeps its first 16, and a short text is filled out with
    // blanks to four whole words.
    const Case cases[] = {
        {"cut at 16", QStringLiteral("ABCDEFGHIJKLMNOPQRS"), {0x41424344, 0x45464748, 0x494A4B4C, 0x4D4E4F50}},
        {"padded", QStringLiteral("Kick"), {0x4B69636B, 0x20202020, 0x20202020, 0x20202020}},
        {"beyond 8 bits", QString::fromUtf8("A\u03a9\u00e9"), {0x4100E920, 0x20202020, 0x20202020, 0x20202020}},
    };
    TNameObserver* observer = bound(true);
    for (const Case& c : cases) {
        // The attempt count is compared before and after, so each case must make exactly four
        // write calls, whatever name was stored before it.
        const int attempts = api.writeAttempts;
        observer->setLongName(c.text);
        EXPECT_EQ(api.writeAttempts - attempts, 4) << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(static_cast<quint32>(api.stored(kElement, i, kChannel)), c.words[i]) << c.what << " word " << i;
        // Parameter 4 lies just past the four name words and must stay 0, so a long name never
        // spills into the next parameter.
        EXPECT_EQ(api.stored(kElement, 4, kChannel), 0) << c.what;
        QCoreApplication::sendPostedEvents();
    }
    // A character beyond 8 bits was stored as 0 and ends the name.
    EXPECT_EQ(observer->getName(), QStringLiteral("A"));
}

TEST_F(NameObserver, ANameOfTheOtherKindOrTheStoredNameWritesNothing)
{
    TNameObserver* shortObserver = bound(false);
    shortObserver->setShortName(QStringLiteral("Abc"));
    QCoreApplication::sendPostedEvents();
    // The writes from setting Abc are cleared, so only the calls below are counted.
    api.writes.clear();
    QSignalSpy emissions(shortObserver, SIGNAL(nameChange(QString)));

    shortObserver->setLongName(QStringLiteral("A long name here"));  // would overwrite three neighbours
    shortObserver->setShortName(shortObserver->getName());             // the stored name
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(emissions.size(), 0);

    // A long-name observer is bound the same way to check the converse: a short name set on it
    // writes nothing either.
    TestNameField longField;
    TNameObserver* longObserver = TNameObserver::CreateAndConnect(&longField, QStringLiteral("05kTestName/kName2"), true);
    api.MAPI_assignServer(&longField, 0);
    longObserver->setShortName(QStringLiteral("Abc"));
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(NameObserver, ABurstFromTheMidiThreadEmitsOnce)
{
    TNameObserver* observer = bound(true);
    QSignalSpy emissions(observer, SIGNAL(nameChange(QString)));
    std::thread([&] {
        // Fifty changes cycle over parameters 0 to 3 on another thread. None is emitted there,
        // which the check right after the join confirms.
        for (int i = 0; i < 50; ++i)
            api.consoleChange(kElement, i % 4, kChannel, 0x41000000 + (i << 16));
    }).join();
    EXPECT_EQ(emissions.size(), 0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(); // nothing more was queued
    ASSERT_EQ(emissions.size(), 1);
    // The single emission carries the name as it reads after the last change of the burst.
    EXPECT_EQ(emissions[0][0].toString(), observer->getName());
}

TEST_F(NameObserver, OnlyTheNamesOwnParametersRefreshIt)
{
    TNameObserver* observer = bound(true, "kName2"); // parameters 6 to 9
    QSignalSpy emissions(observer, SIGNAL(nameChange(QString)));
    struct Case {
        int parameter;
        int emissions;
    };
    // Parameters 6 and 9 are the ends of kName2's four words, and each refreshes once. Parameter
    // 10, just past the end, and parameters 0 and 1, below its start, refresh nothing.
    for (const Case& c : {Case {6, 1}, Case {9, 1}, Case {10, 0}, Case {0, 0}, Case {1, 0}}) {
        emissions.clear();
        api.consoleChange(kElement, c.parameter, kChannel, 0x41000000 + c.parameter);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(emissions.size(), c.emissions) << "parameter " << c.parameter;
    }
}

TEST_F(NameObserver, TheFieldWritesOnReturnAndReloadsOnAbort)
{
    window.show();
    QApplication::setActiveWindow(&window);
    field.setFocus();
    bound(false);
    field.setText(QStringLiteral("Gtr"));
    // Focus is only granted when the platform really activates the window, so the focus check
    // after return runs only if the field held focus.
    const bool hadFocus = field.hasFocus();
    // Return writes the typed text as a short name: one word with one blank behind.
    emit field.returnPressed();
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(static_cast<quint32>(api.writes[0].value), 0x47747220u);
    if (hadFocus)
        EXPECT_FALSE(field.hasFocus());
    QCoreApplication::sendPostedEvents();

    field.setText(QStringLiteral("typed, then aborted"));
    // Abort writes nothing, and the flush lets the reload put the stored name with its blank back
    // into the field.
    emit field.abortEdit();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(field.text(), QStringLiteral("Gtr "));

    field.setText(QStringLiteral("Bs"));
    // Accept writes just as return does, and two characters are padded with two blanks.
    emit field.acceptEdit();
    ASSERT_EQ(api.writes.size(), 2u);
    EXPECT_EQ(static_cast<quint32>(api.writes[1].value), 0x42732020u);
}

TEST(NameObserverCreate, NoFieldGivesNoObserver)
{
    // Without a field there is nothing to connect, so creation returns null rather than an
    // observer.
    EXPECT_EQ(TNameObserver::CreateAndConnect(nullptr, QStringLiteral("05kTestName/kName"), true), nullptr);
}

} // namespace
