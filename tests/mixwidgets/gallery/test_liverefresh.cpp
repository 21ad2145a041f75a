// One control of each main family bound to the real memory API with the test
// console attached: a change made on the console shows on the control within
// one GUI refresh, and what it shows is what a full refresh would show.

#include "tools/gallery/consolesession.h"
#include "tests/common/waituntil.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/controls/statedisplaywidget.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestWait::waitUntil;

struct Family {
    const char* name;
    QString address;
    int consoleValue;
    // Makes the control (bound by address) and reads what it shows.
    std::function<TMemProxy*(QWidget*)> make;
    std::function<int(TMemProxy*)> shown;
};

template <typename Control>
TMemProxy* makeControl(QWidget* parent, int x)
{
    auto* control = new Control(parent);
    control->setGeometry(x, 10, 30, 120);
    return control;
}

template <typename Control>
int valueOf(TMemProxy* proxy)
{
    return dynamic_cast<Control*>(proxy)->value();
}

TEST(GalleryLiveRefresh, ConsoleChangesShowOnEachFamilyWithinOneRefresh)
{
    ConsoleSession session;
    ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();

    const Family families[] = {
        // The channels are on after the power-on recall of scene 0: the console switches them off.
        {"on button", QStringLiteral("00kInputOn/kChannelOn"), 0,
         [](QWidget* w) { return makeControl<COnOffButton>(w, 0); },
         [](TMemProxy* p) { return dynamic_cast<COnOffButton*>(p)->isChecked() ? 1 : 0; }},
        {"dial", QStringLiteral("00kInputPan/kChannelPan"), 40, [](QWidget* w) { return makeControl<CDial>(w, 40); },
         valueOf<CDial>},
        {"fader", QStringLiteral("00kInputFader/kFader"), 823, [](QWidget* w) { return makeControl<CFader>(w, 80); },
         valueOf<CFader>},
        {"text slider", QStringLiteral("00kInputDelay/kDelayTime"), 120,
         [](QWidget* w) { return makeControl<CTextSlider>(w, 120); }, valueOf<CTextSlider>},
        {"state display", QStringLiteral("01kInputOn/kChannelOn"), 0,
         [](QWidget* w) { return makeControl<StateDisplayWidget>(w, 160); }, valueOf<StateDisplayWidget>},
    };

    QWidget window;
    window.resize(220, 150);
    std::vector<TMemProxy*> controls;
    for (const Family& f : families) {
        TMemProxy* control = f.make(&window);
        dynamic_cast<QObject*>(control)->setProperty("namedAddress", f.address);
        controls.push_back(control);
    }
    window.show();
    ASSERT_EQ(session.api()->MAPI_assignServer(&window, 0), kOk);

    std::vector<int> before;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        ASSERT_TRUE(controls[i]->memAPIReady()) << families[i].name << " did not resolve";
        before.push_back(families[i].shown(controls[i]));
    }

    for (std::size_t i = 0; i < controls.size(); ++i) {
        const IMemAPI::TSingleAddress& a = controls[i]->ownAddress();
        ASSERT_NE(session.console().consoleValue(a.element, a.parameter, a.channel), families[i].consoleValue)
            << families[i].name << ": the new value must differ from the stored one";
        ASSERT_TRUE(session.console().changeOnConsole(a.element, a.parameter, a.channel, families[i].consoleValue))
            << families[i].name;
    }

    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Family& f = families[i];
        TMemProxy* c = controls[i];
        const IMemAPI::TSingleAddress& a = c->ownAddress();
        EXPECT_TRUE(waitUntil(
            [&] { return session.api()->MAPI_getIndParam(a.element, a.parameter, a.channel, false, nullptr) == f.consoleValue; }))
            << f.name << ": the editor's memory did not take the console's change";
        // Each control shows the console's value (the button: on for 1).
        EXPECT_TRUE(waitUntil([&] { return f.shown(c) == f.consoleValue; }))
            << f.name << " shows " << f.shown(c) << " instead of " << f.consoleValue << " (before: " << before[i] << ")";
        // What the live refresh showed is what a full refresh shows.
        c->process(nullptr, TMemProxy::eRefresh, 0);
        EXPECT_EQ(f.shown(c), f.consoleValue) << f.name;
    }
}

} // namespace
