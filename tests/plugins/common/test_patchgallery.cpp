// The whole road of a confirmed patch change: the host runs offscreen with
// the test console ("--console test") and preference 5 (ask before every
// patch change) on in its preference file; the gallery's patch page holds
// the selected-channel window's direct-out pop-up for CH 6 with its
// confirmation. Choosing the first slot output asks (the question is kept as
// a picture beside the test build); Yes writes CH 6's source number 42 into
// slot 1 output 1 and the console receives it, No writes nothing.

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/patchtestsupport.h"
#include "tools/gallery/page_patch.h"

#include <QDir>
#include <QImage>
#include <QMessageBox>

#include <memory>

namespace {

using namespace PatchTest;

constexpr int kSource = 5 + 37;        // CH 6's direct out
constexpr short kMarkerElement = 132; // kNameInputChannel: a write sent after the choice

class PatchGalleryEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(run.start("[preferences]\n5=1\n"));
        api = run.api;
        console = run.console;
        // The host's own preference store answers the patch preferences.
        ASSERT_NE(api->MAPI_prefs(), nullptr);
        ASSERT_EQ(api->MAPI_prefs()->PQ_value(Pref::ConfirmPatchChange), QVariant(true));
        ASSERT_EQ(api->MAPI_prefs()->PQ_value(Pref::ConfirmPatchTakeover), QVariant(false));

        page.reset(makePatchGalleryPage(nullptr));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_EQ(api->MAPI_assignServer(page.get(), 0), kOk);
        connectPatchGalleryPage(page.get(), api);
        direct = page->findChild<CPopup*>(QStringLiteral("directOut"));
        ASSERT_NE(direct, nullptr);
        ASSERT_EQ(direct->currentSelection(), 0);
        ASSERT_EQ(direct->labelList().size(), 71);
        EXPECT_EQ(direct->labelList().at(1), QStringLiteral("S1-1"));
    }
    void TearDown() override
    {
        page.reset();
        run.stop();
    }

    int memory(short element, short parameter, short channel) { return run.memory(element, parameter, channel); }
    // Asks the question as the user sees it: the toolkit's box, shown, kept
    // as a picture, then answered.
    void answerQuestionsWith(bool yes)
    {
        questionFunction = NS_Utilities::setQuestionFunction(
            [this, yes](QWidget* parent, const QString& title, const QString& text) {
                std::unique_ptr<QMessageBox> box(NS_Utilities::createQuestionBox(parent, title, text));
                box->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
                asked << title + QLatin1Char('|') + text;
                const QImage picture = box->grab().toImage();
                const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
                EXPECT_TRUE(QDir().mkpath(folder));
                EXPECT_TRUE(picture.save(folder + QStringLiteral("/patch-confirmation.png")));
                EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/patch-gallery-page.png")));
                return yes;
            });
    }

    TestConsoleHost run;
    IMemAPI* api = nullptr;
    TestConsole* console = nullptr;
    std::unique_ptr<QWidget> page;
    CPopup* direct = nullptr;
    QStringList asked;
    NS_Utilities::QuestionFunction questionFunction;
};

const QString kQuestion = QStringLiteral(
    "Confirmation|Change patch?\n[DIR CH 6] : NONE -> S1-1\n\nYes to cancel the current DIR CH 6 patches.");

TEST_F(PatchGalleryEndToEnd, YesWritesTheDirectOutAndTheConsoleReceivesIt)
{
    answerQuestionsWith(true);
    choose(direct, 1);
    NS_Utilities::setQuestionFunction(std::move(questionFunction));
    EXPECT_EQ(asked, QStringList {kQuestion});
    EXPECT_EQ(memory(128, 0, 0), kSource);
    EXPECT_EQ(direct->currentSelection(), 1);
    EXPECT_TRUE(TestWait::waitUntil([this] { return console->consoleValue(128, 0, 0) == kSource; }));
}

TEST_F(PatchGalleryEndToEnd, NoWritesNothing)
{
    answerQuestionsWith(false);
    choose(direct, 1);
    NS_Utilities::setQuestionFunction(std::move(questionFunction));
    EXPECT_EQ(asked, QStringList {kQuestion});
    EXPECT_EQ(memory(128, 0, 0), 0);
    EXPECT_EQ(direct->currentSelection(), 0);
    // Sent in order: once a later write has reached the console, a write of
    // the choice would have too.
    api->MAPI_setIndParam(kMarkerElement, 0, 0, 0x4D41524B, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::ePostToConsole);
    ASSERT_TRUE(
        TestWait::waitUntil([this] { return console->consoleValue(kMarkerElement, 0, 0) == 0x4D41524B; }));
    EXPECT_EQ(console->consoleValue(128, 0, 0), 0);
}

} // namespace
