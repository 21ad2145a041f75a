// Window control from the console and the opening of editor windows
// through the host's client services.
#include "tests/mixcore/consoleservices/servicesfixture.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/memory/callbackparams.h"

#include <QDialog>

namespace {

// The two editor identifiers differ only in their last byte, so each entry in opened shows which
// of the two registered editors a console request reached.
const QUuid kSceneEditor {0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01};
const QUuid kChannelEditor {0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x02};

// Each test starts with the window shown and two codes registered: "SCENE___" with base 10 and
// "SEL_CH__" with base 0. The cases below expect a sub-identifier of base + page + 1. For example,
// "SEL_CH__" with number 3 gives 0 + 3 + 1 = 4, and "LIBRARY_" registered with 40 and sent number
// 1 gives 42.
class WindowControlTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        window->show();
        ASSERT_EQ(api->MAPI_registerWindowControl("SCENE___", kSceneEditor, 10), kOk);
        ASSERT_EQ(api->MAPI_registerWindowControl("SEL_CH__", kChannelEditor, 0), kOk);
    }
    // The console's request and everything it posted, windows closed before
    // included.
    void console(const QByteArray& code, int number)
    {
        read(windowControlMessage(code, number));
        // Settling after the read lets the test check the editors that the request opened or
        // closed, not ones still waiting in the event queue.
        settle();
    }
    static void settle()
    {
        deliverPosted();
        // Deferred deletions are delivered explicitly here so that widgets closed with deleteLater
        // are really gone before openWindows() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void closeAll()
    {
        // The loops call this between cases, so each case starts with no editor open.
        services->CS_closeWidget(nullptr);
        settle();
        // Clearing opened lets the next case compare against only the entry its own request adds.
        opened.clear();
    }
};

TEST_F(WindowControlTest, OnlyCodesOfEightCharactersAreRegistered)
{
    struct Case {
        const char* code;
        HResult result;
    };
    // Only a code of exactly eight characters is accepted: null, empty, seven and nine characters
    // all fail.
    const Case cases[] = {
        {nullptr, kFailure}, {"SCENE__", kFailure}, {"SCENE____", kFailure}, {"", kFailure}, {"GEQ_EDIT", kOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(api->MAPI_registerWindowControl(c.code, kSceneEditor, 0), c.result) << (c.code ? c.code : "null");
    // Sending a window control to the console answers kNotImplemented, even for the code
    // registered just above.
    EXPECT_EQ(api->MAPI_sendWindowControl("GEQ_EDIT", 1), kNotImplemented);
}

TEST_F(WindowControlTest, TheConsolesNumberPicksTheSubIdentifier)
{
    struct Case {
        const char* code;
        int number;
        Opened expected;
    };
    // The scene window numbers its pages 2, 3, 4 as 3, 4, 2.
    const Case cases[] = {
        {"SCENE___", 3, {kSceneEditor, 15}}, {"SCENE___", 2, {kSceneEditor, 14}},
        {"SCENE___", 4, {kSceneEditor, 13}}, {"SCENE___", 1, {kSceneEditor, 12}},
        {"SCENE___", 5, {kSceneEditor, 16}}, {"SEL_CH__", 3, {kChannelEditor, 4}},
        {"SEL_CH__", 2, {kChannelEditor, 3}},
    };
    for (const Case& c : cases) {
        console(c.code, c.number);
        // The assert stops the case before front() is read from an empty list.
        ASSERT_EQ(opened.size(), 1) << c.code << " " << c.number;
        EXPECT_EQ(opened.front(), c.expected) << c.code << " " << c.number;
        EXPECT_EQ(openWindows(), QStringList {QStringLiteral("editor %1").arg(c.expected.subId)});
        closeAll();
    }
}

// The GEQ keys name the twenty GEQ units; the numbers past them would reach
// the editors that follow the units' views, which no key names.
TEST_F(WindowControlTest, TheGEQKeysOpenOnlyTheViewsOfTheGEQUnits)
{
    ASSERT_EQ(api->MAPI_registerWindowControl("GEQ_EDIT", kChannelEditor, 0), kOk);
    struct Case {
        int number;
        int subId; // 0: nothing opens
    };
    // With base 0, numbers 0 to 19 give sub-identifiers 1 to 20, one for each unit. Number 20 and
    // every higher number, up to 0x3FFF, open nothing.
    const Case cases[] = {{0, 1}, {19, 20}, {20, 0}, {21, 0}, {22, 0}, {0x3FFF, 0}};
    for (const Case& c : cases) {
        console("GEQ_EDIT", c.number);
        const QList<Opened> expected = c.subId ? QList<Opened> {{kChannelEditor, c.subId}} : QList<Opened> {};
        EXPECT_EQ(opened, expected) << c.number;
        closeAll();
    }
}

// Two lookups of an unregistered code must leave no trace, so a later registration of that code
// works normally.
TEST_F(WindowControlTest, ACodeThatWasNeverRegisteredOpensNothing)
{
    console("LIBRARY_", 1);
    console("LIBRARY_", 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(openWindows().isEmpty());
    // A registration afterwards is not spoilt by the lookups.
    ASSERT_EQ(api->MAPI_registerWindowControl("LIBRARY_", kChannelEditor, 40), kOk);
    console("LIBRARY_", 1);
    EXPECT_EQ(opened, (QList<Opened> {{kChannelEditor, 42}}));
}

// Number 0 on "SEL_CH__" is editor 1. The second request closes it and records nothing, so opened
// holds only the two opens.
TEST_F(WindowControlTest, ARequestForTheWindowInFrontClosesItAndTheNextOpensIt)
{
    console("SEL_CH__", 0);
    EXPECT_EQ(openWindows(), QStringList {QStringLiteral("editor 1")});
    console("SEL_CH__", 0);
    EXPECT_TRUE(openWindows().isEmpty());
    console("SEL_CH__", 0);
    EXPECT_EQ(openWindows(), QStringList {QStringLiteral("editor 1")});
    EXPECT_EQ(opened.size(), 2);

    // A window that is open but not in front comes to the front.
    console("SEL_CH__", 1);
    EXPECT_EQ(openWindows().size(), 2);
    console("SEL_CH__", 0);
    EXPECT_EQ(openWindows().size(), 2);
    EXPECT_EQ(window->workspace()->currentSubWindow()->widget()->objectName(), QStringLiteral("editor 1"));
}

TEST_F(WindowControlTest, IgnoredWithThePreferenceOffOrWhileAModalWindowIsOpen)
{
    prefs.values.insert(Pref::ObeyWindowControl, false);
    console("SEL_CH__", 0);
    EXPECT_TRUE(opened.isEmpty());

    prefs.values.insert(Pref::ObeyWindowControl, true);
    {
        QDialog modal(window.get());
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        console("SEL_CH__", 0);
        EXPECT_TRUE(opened.isEmpty());
    }
    console("SEL_CH__", 0);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(WindowControlTest, TheEffectUnitEditorOpensForAUnitWithinRangeAndShowsItself)
{
    api->activateEffectUnitEditor(12);
    settle();
    ASSERT_EQ(opened, (QList<Opened> {{CorvoIMemAPI::kEffectUnitEditor, 0x4008}}));
    EXPECT_EQ(openWindows(), QStringList {QStringLiteral("editor %1").arg(0x4008)});
    closeAll();

    // A negative unit is the current one.
    ASSERT_EQ(api->MAPI_setCurrentEffectUnit(2, IMemAPI::ePostNone), kOk);
    // With current unit 2, the expected sub-identifier is 0x4003, one more than 0x4000 + 2. The
    // recall test below shows the same step for units 6 and 4.
    api->activateEffectUnitEditor(-1);
    settle();
    EXPECT_EQ(opened, (QList<Opened> {{CorvoIMemAPI::kEffectUnitEditor, 0x4003}}));
}

TEST_F(WindowControlTest, EffectRecallsAndCurrentEffectDataOpenTheUnitsWindow)
{
    constexpr std::uint32_t kEffectKind = 10;
    // Each call reports a change of kind on the effect element for the given unit, then settles so
    // any editor it opens is recorded.
    auto callback = [&](std::uint32_t kind, std::uint32_t unit) {
        CallbackParams params {kind, api->mixerMemory(), {kEffectKind, 5, 0, unit, 0}, 0x1FDF, 0};
        api->elementChanged(params);
        settle();
    };
    ASSERT_EQ(api->MAPI_setCurrentEffectUnit(4, IMemAPI::ePostNone), kOk);
    callback(1, 6); // an entry recalled into unit 6
    callback(38, 3); // current data of a unit that is not the current one
    callback(38, 4); // current data of the current unit
    // Only the recall into unit 6 and the current data of the current unit 4 open editors. The
    // current data of unit 3 opens nothing because unit 3 is not current.
    EXPECT_EQ(opened, (QList<Opened> {{CorvoIMemAPI::kEffectUnitEditor, 0x4007},
                                      {CorvoIMemAPI::kEffectUnitEditor, 0x4005}}));
}

TEST_F(WindowControlTest, NothingOpensWithoutClientServicesOrWorkspace)
{
    api->MAPI_setWorkspace(nullptr);
    console("SEL_CH__", 0);
    EXPECT_TRUE(opened.isEmpty());
    api->MAPI_setWorkspace(window->workspace());
    // Sub-identifiers 0 and -3 given straight to doOpenAnEditor open nothing, even with the
    // workspace set again.
    api->doOpenAnEditor(kChannelEditor, 0);
    api->doOpenAnEditor(kChannelEditor, -3);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
