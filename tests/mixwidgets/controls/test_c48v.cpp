/*
 * Checks the phantom-power button C48V and the converter gain dial C48VDial on a channel with no
 * converter port in its patch. PhantomTestAPI counts symbolic-name queries and translates only the
 * phantom name, and only once its flag is set. The first test shows the button's extra information
 * is translated on demand, retried after a failure and then cached. The other two show that,
 * unpatched, both controls stay disabled and never reach the API's write path.
 */
#include "mixwidgets/controls/c48v.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// Translates the converter's phantom parameter once it is told to.
class PhantomTestAPI : public ControlsTestAPI {
public:
    // Off at first, so a query fails; turning it on mid-test shows that a failed translation is
    // tried again.
    bool translates = false;
    // Mutable because the const translation method must still count its calls.
    mutable int queries = 0;
    HResult MAPI_translateSymbolicNames(TSymbolQuery* query) const override
    {
        ++queries;
        // Only this exact name is answered. Any other text, including the dial's gain name, is
        // refused with kFailure.
        if (!translates || !query || !query[0].text || std::strcmp(query[0].text, "kKA316/kKA316Phantom1") != 0)
            return kFailure;
        query[0].element = 300;
        query[0].parameter = 1;
        return kOk;
    }
};
} // namespace

TEST(PhantomButton, ExtraInformationIsTranslatedOnDemandAndRetried)
{
    PhantomTestAPI api;
    C48V button;
    button.setProperty("xtraInfo", QStringLiteral("kKA316/kKA316Phantom1"));
    EXPECT_EQ(button.xtraInfo(), QStringLiteral("kKA316/kKA316Phantom1"));
    // With no memory API set there is nothing to translate through, so no query is made and the
    // result is -1.
    EXPECT_EQ(button.baseElement(), -1); // no memory API yet
    button.setMemAPI(&api);
    EXPECT_EQ(button.baseElement(), -1);
    // Exactly one query has been made by now, and it failed, so the base element is still -1.
    EXPECT_EQ(api.queries, 1);
    api.translates = true;
    // This is the retry: the second query succeeds, and both base element and base index come from
    // it.
    EXPECT_EQ(button.baseElement(), 300);
    EXPECT_EQ(button.baseIndex(), 1);
    EXPECT_EQ(api.queries, 2);
    EXPECT_EQ(button.baseIndex(), 1);
    // Once translated, further reads use the stored result and the count stays at 2.
    EXPECT_EQ(api.queries, 2); // translated once only
}

TEST(PhantomButton, UnpatchedChannelIsDisabledAndWritesNothing)
{
    PhantomTestAPI api;
    api.translates = true;
    QWidget window;
    auto* button = new C48V(&window, "p");
    button->setXtraInfo(QStringLiteral("kKA316/kKA316Phantom1"));
    button->setNamedAddress(QStringLiteral("00kTestFader/kOn"));
    button->resize(20, 20);
    window.resize(50, 50);
    window.show();
    // Clearing writes and attempts after binding means only the actions below are counted.
    api.MAPI_assignServer(&window, 0);
    api.writes.clear();
    api.writeAttempts = 0;

    // No converter port in the patch (the memory API offers no converter
    // lookup here): disabled, off, and a click or a state change writes nothing.
    EXPECT_FALSE(button->isPatched());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    // 2 is the numeric value of Qt::Checked. These slots are reached by name, so they must exist
    // with the signatures checked below.
    QMetaObject::invokeMethod(button, "handleStateChanged", Q_ARG(int, 2));
    QMetaObject::invokeMethod(button, "handle_patchInChange", Q_ARG(int, 0));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(api.writeAttempts, 0);

    // Each signature must match exactly, because invokeMethod and indexOfSlot find slots by their
    // normalized text.
    for (const char* slot : {"process(const quint8*,int,quint32)", "setXtraInfo(QString)", "handleStateChanged(int)",
                             "handle_patchInChange(int)"})
        EXPECT_GE(button->metaObject()->indexOfSlot(slot), 0) << slot;
}

#include "mixwidgets/controls/c48vdial.h"

#include <QSignalSpy>

TEST(PhantomGainDial, UnpatchedDialIsDisabledWithRangeZeroAndWritesNothing)
{
    PhantomTestAPI api;
    api.translates = true;
    QWidget window;
    auto* dial = new C48VDial(&window);
    EXPECT_TRUE(dial->objectName().isEmpty());
    QSignalSpy enabled(dial, SIGNAL(enabledUpdate(bool)));

    // Before any connection a write has no patch to follow: nothing happens.
    dial->setMemAPI(&api);
    // Before any binding, changeMemApiValue only returns the dial's current value. The API is then
    // detached again, so the binding below comes from assignServer.
    EXPECT_EQ(dial->changeMemApiValue(), dial->value());
    dial->setMemAPI(nullptr);

    dial->setXtraInfo(QStringLiteral("kKA316/kKA316Gain1"));
    dial->setNamedAddress(QStringLiteral("00kTestFader/kOn"));
    dial->resize(40, 30);
    window.resize(50, 50);
    window.show();
    api.MAPI_assignServer(&window, 0);
    api.writes.clear();
    api.writeAttempts = 0;

    EXPECT_FALSE(dial->isPatched());
    EXPECT_FALSE(dial->isEnabled());
    // Unpatched, the range collapses to 0..0, and the value is pulled to 0 with it.
    EXPECT_EQ(dial->minimum(), 0);
    EXPECT_EQ(dial->maximum(), 0);
    EXPECT_EQ(dial->value(), 0);
    // The enabled state is announced at every change.
    enabled.clear();
    dial->setEnabled(true);
    dial->setEnabled(false);
    ASSERT_EQ(enabled.size(), 2);
    EXPECT_TRUE(enabled.at(0).at(0).toBool());
    EXPECT_FALSE(enabled.at(1).at(0).toBool());
    QPixmap canvas(40, 30);
    dial->render(&canvas); // range 0..0 paints without dividing by zero
    EXPECT_EQ(api.writeAttempts, 0);
}
