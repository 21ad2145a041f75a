// The add-on effect window template with the vintage-EQ form: binding to a
// unit, the caption lock, the saved unit, and the window closing itself when
// its unit stops running TONESHAPER7, is disabled, stops working or is no
// longer in use; the check carried onto the GUI thread.

#include "tests/plugins/toneshaper/windowfixture.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/controls/cdial.h"
#include "parambind/csimplenotifier.h"

#include <QVariant>

#include <thread>

namespace {

using namespace ToneshaperTest;

class AddOnEffectWindowTest : public WindowTest {};

TEST_F(AddOnEffectWindowTest, BindingFindsTheOwnRowAndWatchesItsEnableChannel)
{
    runToneshaperOn({2});
    long error = -1;
    auto* window = dynamic_cast<Window*>(addOn->GP_create(3, &error));
    ASSERT_NE(window, nullptr);
    windows.append(window);
    EXPECT_EQ(window->objectName(), QStringLiteral("TONESHAPER7"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Toneshaper7"));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->ownType(), -1);
    EXPECT_EQ(window->memapi(), nullptr);
    EXPECT_EQ(window->unit(), 0);
    // Without a memory API the window stays unbound.
    EXPECT_EQ(window->EX_postInitialize(nullptr), kOk);
    EXPECT_EQ(window->memapi(), nullptr);

    ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(window->ownType(), kOwnRow);
    ASSERT_NE(window->enableNotifier(), nullptr);
    const IMemAPI::TSingleAddress& enable = window->enableNotifier()->ownAddress();
    EXPECT_EQ(enable.element, kEffectAddOnEnable);
    EXPECT_EQ(enable.parameter, 0);
    EXPECT_EQ(enable.channel, kOwnRow);
    EXPECT_EQ(Window::enableAddress(kOwnRow), QStringLiteral("38kEffectAddOnEnable/kAddOnEnable"));
    // Rows below 16 keep two digits.
    EXPECT_EQ(Window::enableAddress(5), QStringLiteral("05kEffectAddOnEnable/kAddOnEnable"));
    const int notifiers = window->findChildren<CSimpleNotifier*>().size();
    EXPECT_EQ(notifiers, 4);
    // The same memory API again makes nothing new.
    EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(window->findChildren<CSimpleNotifier*>().size(), notifiers);

    EXPECT_EQ(window->EX_execute(), kNotImplemented);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(window->EX_module(&owner), kOk);
    EXPECT_EQ(owner, addOn);
    EXPECT_EQ(window->EX_module(nullptr), kFailure);
}

TEST_F(AddOnEffectWindowTest, SelectingAUnitLocksTheCaptionOnceAndBindsEveryTime)
{
    runToneshaperOn({2, 4});
    write(kEffect, param(2), 2, 10);
    write(kEffect, param(2), 4, 90);
    Window* window = open(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Toneshaper7 [Unit 3] [Locked]"));
    EXPECT_EQ(window->unit(), 2);
    auto* f1 = find<CDial>(window, "volumeDialF1");
    EXPECT_EQ(f1->value(), 10);

    EXPECT_EQ(addOn->GP_selectSubId(window, 5), kOk);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Toneshaper7 [Unit 3] [Locked]"));
    EXPECT_EQ(window->unit(), 4);
    EXPECT_EQ(f1->value(), 90);

    QWidget foreign;
    const struct {
        QWidget* widget;
        int subId;
    } refused[] = {{window, 9}, {window, 0}, {nullptr, 3}, {&foreign, 3}};
    for (const auto& r : refused)
        EXPECT_EQ(addOn->GP_selectSubId(r.widget, r.subId), kFailure) << r.subId;
    EXPECT_EQ(window->unit(), 4);

    long error = kOk;
    EXPECT_EQ(addOn->GP_extension(nullptr, &error), nullptr);
    EXPECT_EQ(error, HResult(0x8000FFFFu));
    error = kOk;
    EXPECT_EQ(addOn->GP_extension(&foreign, &error), nullptr);
    EXPECT_EQ(error, HResult(0x8000FFFFu));
    EXPECT_EQ(addOn->GP_extension(window, &error), static_cast<IEditorExtensions*>(window));
    EXPECT_EQ(error, kOk);

    // An add-on without a memory API binds no unit.
    auto* unbound = new TSH7_AddOn;
    EXPECT_EQ(unbound->GP_selectSubId(window, 3), kFailure);
    EXPECT_EQ(unbound->Release(), 0);
}

TEST_F(AddOnEffectWindowTest, TheSavedUnitComesBackAndOnlyUnitsZeroToSevenAreTaken)
{
    runToneshaperOn({5});
    Window* window = open(6, false);
    ASSERT_NE(window, nullptr);
    QVariant state;
    EXPECT_EQ(window->ppd_save(&state), kOk);
    EXPECT_EQ(state, QVariant(5));
    EXPECT_EQ(window->ppd_save(nullptr), kOk);

    long error = -1;
    auto* restored = dynamic_cast<Window*>(addOn->GP_create(1, &error));
    ASSERT_NE(restored, nullptr);
    windows.append(restored);
    EXPECT_EQ(restored->ppd_load(&state), kOk);
    EXPECT_EQ(restored->unit(), 5);
    // The caption is locked only by choosing the unit.
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Toneshaper7"));
    EXPECT_EQ(restored->ppd_load(nullptr), kOk);

    // Session data is outside input.
    for (const QVariant& bad : {QVariant(8), QVariant(-1), QVariant(QStringLiteral("two")), QVariant()}) {
        EXPECT_EQ(restored->ppd_load(&bad), kInvalidArg) << bad.toString().toStdString();
        EXPECT_EQ(restored->unit(), 5);
    }
    // Bound after the load, the window shows unit 5.
    ASSERT_EQ(restored->EX_postInitialize(&api()), kOk);
    restored->show();
    settle();
    EXPECT_FALSE(QPointer<Window>(restored).isNull());
}

TEST_F(AddOnEffectWindowTest, AShownWindowClosesWhenItsUnitStopsRunningTheEffect)
{
    const struct {
        const char* what;
        short element;
        short parameter;
        short channel;
        int value;
    } changes[] = {
        {"another effect type", kEffect, kEffectType, 2, kOtherRow},
        {"the type disabled", kEffectAddOnEnable, 0, kOwnRow, 0},
        {"the unit not working", kEffect, kEffectUtility, 2, 0},
    };
    for (const auto& c : changes) {
        runToneshaperOn({2});
        QPointer<Window> window = open(3);
        QPointer<Window> other = open(4);
        ASSERT_FALSE(window.isNull()) << c.what;
        ASSERT_TRUE(other.isNull()) << "unit 3 runs another type";
        ASSERT_TRUE(session().console().changeOnConsole(c.element, c.parameter, c.channel, c.value)) << c.what;
        EXPECT_TRUE(closes(window)) << c.what;
    }
    // Changing back opens nothing again.
    runToneshaperOn({2});
    settle();
    for (const QPointer<QWidget>& w : std::as_const(windows))
        EXPECT_TRUE(w.isNull());
}

TEST_F(AddOnEffectWindowTest, FewerActiveUnitsCloseTheWindowsOfTheUnitsBeyond)
{
    runToneshaperOn({0, 1, 2, 3, 4, 5, 6, 7});
    QList<QPointer<Window>> open8;
    for (int subId = 1; subId <= 8; ++subId)
        open8.append(open(subId));
    for (const QPointer<Window>& w : std::as_const(open8))
        ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(session().console().changeOnConsole(kNumActiveFx, 0, 0, 3));
    ASSERT_TRUE(TestWait::waitUntil([&] { return open8[7].isNull(); }));
    settle();
    for (int unit = 0; unit < 8; ++unit)
        EXPECT_EQ(open8[unit].isNull(), unit >= 3) << unit;
}

TEST_F(AddOnEffectWindowTest, TheChecksRunWhenTheWindowIsShownAndAfterEveryRebinding)
{
    // Hidden, a window on a unit without the effect stays; shown, it goes.
    runToneshaperOn({2, 4});
    QPointer<Window> hidden = open(2, false);
    ASSERT_FALSE(hidden.isNull());
    hidden->show();
    EXPECT_TRUE(closes(hidden));

    // A shown window turned to a unit beyond the active count goes.
    write(kNumActiveFx, 0, 0, 3);
    QPointer<Window> shown = open(3);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(addOn->GP_selectSubId(shown, 5), kOk);
    EXPECT_TRUE(closes(shown));
}

TEST_F(AddOnEffectWindowTest, TheCheckOffTheGuiThreadRunsOnItAndSkipsADeletedWindow)
{
    CMarshallDispatcher::ensureInstance();
    runToneshaperOn({2, 3});
    QPointer<Window> window = open(3);
    QPointer<Window> doomed = open(4);
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(doomed.isNull());
    // The unit leaves the effect while the window hears nothing of it.
    for (auto* notifier : window->findChildren<CSimpleNotifier*>())
        notifier->blockSignals(true);
    write(kEffect, kEffectType, 2, kOtherRow);
    settle();
    ASSERT_FALSE(window.isNull());

    std::thread([w = window.data(), d = doomed.data()] {
        w->effectChanged();
        d->effectChanged();
    }).join();
    // Posted, not run: nothing happened yet.
    EXPECT_FALSE(window.isNull());
    delete doomed.data();
    EXPECT_TRUE(closes(window));
}

} // namespace
