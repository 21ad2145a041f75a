// The whole road: the host program runs with its test console, loads the
// graphic-EQ plug-in from its plug-in folder and lists its views; Windows >
// GEQ Editor > Active Unit opens the window, its unit buttons select the
// editor's GEQ, a fader edit reaches the console and undoes, a console
// change shows, a unit change in a burst of console changes moves the whole
// window, the console's GEQ keys open the units' views and nothing else, the
// link button stays as the memory holds the link while the linking dialog
// is up, a locked view comes back on its unit from a saved session, and the
// window is kept as a picture beside the test build.

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "host/preferencestore.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/tmemproxy.h"
#include "platform/host/hostinterfaces.h"
#include "tests/common/waituntil.h"

#include <QAction>
#include <QDataStream>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

const QUuid kGEQEditor(0x0C7E9F91, 0x94A8, 0x4EE9, 0xA1, 0xF8, 0x93, 0x45, 0x24, 0xDF, 0x27, 0xD8);
constexpr short kGEQ = 115;
constexpr short kGEQGain1 = 4;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectGEQ = 36;
constexpr short kNumActiveFx = 117;
constexpr short kGEQLink = 0;
constexpr short kGeqPeq = 114;
constexpr short kPEQ = 116;
constexpr short kSceneOutputLink = 26;
constexpr short kLinkEnableGEQ = 2;

template <class Widget>
Widget* child(QWidget* window, const char* name)
{
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

int shownUnit(QWidget* window)
{
    auto* on = child<COnOffButton>(window, "geq_on_off_switch");
    return on ? on->ownAddress().channel : -1;
}

// Calls back when a dialog of that caption shows, before its modal run
// handles any event.
class DialogShowWatcher : public QObject {
public:
    DialogShowWatcher(const QString& caption, std::function<void()> shown)
        : m_caption(caption)
        , m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~DialogShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(object); dialog && dialog->windowTitle() == m_caption)
                m_shown();
        return false;
    }

private:
    QString m_caption;
    std::function<void()> m_shown;
};

class GEQEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        ASSERT_TRUE(host.session()->editorPlugins()->hasEditor(kGEQEditor))
            << host.session()->editorPlugins()->messages().join('\n').toStdString();
        host.session()->mainWindow()->resize(900, 600);
        host.session()->mainWindow()->show();
    }
    void TearDown() override { host.stop(); }

    // An entry of the Windows menu.
    QAction* windowsEntry(const QStringList& path)
    {
        return PluginTest::menuEntry(host.session()->mainWindow()->windowsMenu(), path);
    }
    QWidget* openWindow(const QString& title)
    {
        for (QMdiSubWindow* sub : host.session()->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && sub->widget()->windowTitle() == title && !sub->isHidden())
                return sub->widget();
        return nullptr;
    }

    // The console selects the unit as the editor's GEQ.
    void selectOnConsole(int unit)
    {
        ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectGEQ, 0, unit));
        ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(kBackupKeySelect, kKeySelectGEQ, 0) == unit; }));
    }
    // Windows > GEQ Editor > Active Unit, opened and on the selected unit;
    // null when it did not come.
    QWidget* openActiveUnitView()
    {
        QAction* active = windowsEntry({QStringLiteral("GEQ Editor"), QStringLiteral("Active Unit")});
        if (!active)
            return nullptr;
        active->trigger();
        const int unit = host.memory(kBackupKeySelect, kKeySelectGEQ, 0);
        QWidget* window = nullptr;
        if (!TestWait::waitUntil([&] { return (window = openWindow(QStringLiteral("GEQ Editor"))) != nullptr; })
            || !QTest::qWaitForWindowExposed(window) || !TestWait::waitUntil([&] { return shownUnit(window) == unit; }))
            return nullptr;
        return window;
    }
    struct Change {
        short element;
        short parameter;
        short channel;
        int value;
    };
    // Changes made on the console one after the other; the editor's memory
    // holds them all before the windows run any of their refreshes.
    void burst(std::initializer_list<Change> changes)
    {
        for (const Change& c : changes)
            ASSERT_TRUE(host.console->changeOnConsole(c.element, c.parameter, c.channel, c.value));
        ASSERT_TRUE(TestWait::waitWithoutEvents([&] {
            for (const Change& c : changes)
                if (host.memory(c.element, c.parameter, c.channel) != c.value)
                    return false;
            return true;
        }));
    }
    // The units the window's controls address with its unit ("FE"), the
    // insert's channel name aside.
    static QSet<int> boundUnits(QWidget* window)
    {
        QSet<int> units;
        for (QObject* object : window->findChildren<QObject*>()) {
            auto* proxy = dynamic_cast<TMemProxy*>(object);
            if (proxy && proxy->namedAddress().startsWith(QLatin1String("FE"), Qt::CaseInsensitive)
                && !proxy->namedAddress().contains(QLatin1String("kName")))
                units.insert(proxy->ownAddress().channel);
        }
        return units;
    }
    static std::string unitList(QWidget* window)
    {
        QStringList units;
        for (int unit : boundUnits(window))
            units.append(QString::number(unit));
        units.sort();
        return units.join(QLatin1Char(',')).toStdString();
    }
    // The window shows the unit: every control on it, its unit button alone
    // lit.
    static bool showsUnit(QWidget* window, int unit)
    {
        if (boundUnits(window) != QSet<int> {unit})
            return false;
        for (int n = 1; n <= 20; ++n)
            if (child<COnOffButton>(window, QByteArray("module_" + QByteArray::number(n)).constData())->isChecked()
                != (n == unit + 1))
                return false;
        return true;
    }

    TestConsoleHost host;
};

TEST_F(GEQEndToEnd, TheViewsSitInTheWindowsMenus)
{
    QAction* active = windowsEntry({QStringLiteral("GEQ Editor"), QStringLiteral("Active Unit")});
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    EXPECT_NE(windowsEntry({QStringLiteral("GEQ Editor"), QStringLiteral("Additional View")}),
              nullptr);
    QStringList titles;
    PluginTest::allEditorsEntry(*host.session()->mainWindow(), QString(), &titles);
    for (const char* title : {"GEQ Editor (Active Unit)", "GEQ Editor (Additional View)", "GEQ Editor (1)",
                              "GEQ Editor (7)", "GEQ Editor (20)"})
        EXPECT_TRUE(titles.contains(QLatin1String(title))) << title << titles.join('|').toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("GEQ LINKING")));
}

TEST_F(GEQEndToEnd, TheActiveUnitViewEditsTheSelectedGEQOnTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(selectOnConsole(0));
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    const int receivedBefore = host.console->receivedCount();
    QWidget* window = openActiveUnitView();
    ASSERT_NE(window, nullptr);
    // Looking writes nothing.
    QTest::qWait(300);
    EXPECT_EQ(host.console->receivedCount(), receivedBefore);

    // A unit button selects the editor's GEQ; the window follows it.
    QTest::mouseClick(child<COnOffButton>(window, "module_5"), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectGEQ, 0), 4);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kBackupKeySelect, kKeySelectGEQ, 0) == 4; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(window) == 4; }));

    // Fader 1 edits band 1 of GEQ 5 on the console; undo takes it back.
    QList<CFader*> faders = child<QWidget>(window, "fader_scale_bgnd")->findChildren<CFader*>();
    ASSERT_EQ(faders.size(), 31);
    CFader* first = faders.first();
    const int before = host.memory(kGEQ, kGEQGain1, 4);
    first->setFocus();
    QTest::keyClick(first, before >= 100 ? Qt::Key_Down : Qt::Key_Up);
    const int after = host.memory(kGEQ, kGEQGain1, 4);
    EXPECT_NE(after, before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kGEQ, kGEQGain1, 4) == after; }));
    ASSERT_EQ(host.session()->memApiHost()->undo(), kOk);
    EXPECT_EQ(host.memory(kGEQ, kGEQGain1, 4), before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kGEQ, kGEQGain1, 4) == before; }));

    // The console moves band 16: the window's fader follows.
    ASSERT_TRUE(host.console->changeOnConsole(kGEQ, kGEQGain1 + 15, 4, -75));
    EXPECT_TRUE(TestWait::waitUntil([&] { return faders[15]->value() == -75; }));

    // A console change of the selected GEQ moves the window.
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectGEQ, 0, 2));
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(window) == 2; }));

    // A lived-in unit for the picture.
    for (int band = 0; band < 31; ++band)
        ASSERT_TRUE(host.console->changeOnConsole(kGEQ, static_cast<short>(kGEQGain1 + band), 2,
                                                  (band % 7 - 3) * 25));
    EXPECT_TRUE(TestWait::waitUntil([&] { return faders[30]->value() == (30 % 7 - 3) * 25; }));
    QTest::qWait(200);
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("graphiceq-window"));

    // The console turns the unit into a PEQ: the window shows its PEQ page.
    ASSERT_TRUE(host.console->changeOnConsole(kGeqPeq, 0, 2, 1));
    auto* pages = child<QStackedWidget>(window, "pages");
    EXPECT_TRUE(TestWait::waitUntil([&] { return pages->currentWidget() == child<QWidget>(window, "page_peq"); }));
    for (const auto& [parameter, value] : {std::pair<short, int> {10, 120}, {14, -90}, {18, 40}, {30, -150}})
        ASSERT_TRUE(host.console->changeOnConsole(kPEQ, parameter, 2, value));
    QTest::qWait(300);
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("graphiceq-peq"));
}

// The console sends a change of the unit together with a change that makes
// the window read the selected GEQ first (a page change of the shown unit,
// the number of active effects): the window moves to the new unit with
// every control, lights its button, and its ON switch edits that unit.
TEST_F(GEQEndToEnd, AUnitChangeInABurstMovesTheWholeWindow)
{
    constexpr short kGEQOn = 1;
    constexpr short kEQOn = 2;
    struct Case {
        const char* what;
        short from;
        Change first;
        short to;
    };
    const int activeFx = host.memory(kNumActiveFx, 0, 0) == 4 ? 2 : 4;
    const Case cases[] = {
        {"the shown unit turns PEQ", 4, {kGeqPeq, 0, 4, 1}, 2},
        {"the active effects change", 0, {kNumActiveFx, 0, 0, activeFx}, 9},
    };
    // Gains of their own on each unit.
    for (short unit : {0, 2, 4, 9})
        for (short band : {0, 15, 30})
            ASSERT_TRUE(host.console->changeOnConsole(kGEQ, static_cast<short>(kGEQGain1 + band), unit,
                                                      (unit * 7 + band) % 13 * 10 - 60));
    ASSERT_NO_FATAL_FAILURE(selectOnConsole(cases[0].to));
    QWidget* window = openActiveUnitView();
    ASSERT_NE(window, nullptr);
    auto* on = child<COnOffButton>(window, "geq_on_off_switch");
    auto* pages = child<QStackedWidget>(window, "pages");
    QList<CFader*> faders = child<QWidget>(window, "fader_scale_bgnd")->findChildren<CFader*>();
    ASSERT_EQ(faders.size(), 31);
    auto moduleButton = [&](int unit) {
        return child<COnOffButton>(window, QByteArray("module_" + QByteArray::number(unit + 1)).constData());
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // How the buttons of the two units look lit and unlit.
        ASSERT_NO_FATAL_FAILURE(selectOnConsole(c.to));
        ASSERT_TRUE(TestWait::waitUntil([&] { return showsUnit(window, c.to); }));
        const QImage toLit = moduleButton(c.to)->grab().toImage();
        const QImage fromUnlit = moduleButton(c.from)->grab().toImage();
        ASSERT_NO_FATAL_FAILURE(selectOnConsole(c.from));
        ASSERT_TRUE(TestWait::waitUntil([&] { return showsUnit(window, c.from); }));
        ASSERT_FALSE(moduleButton(c.to)->grab().toImage() == toLit);

        ASSERT_NO_FATAL_FAILURE(burst({c.first, {kBackupKeySelect, kKeySelectGEQ, 0, c.to}}));
        if (!TestWait::waitUntil([&] { return showsUnit(window, c.to); })) {
            ADD_FAILURE() << "the controls address units " << unitList(window) << ", not " << c.to;
            continue;
        }
        EXPECT_TRUE(moduleButton(c.to)->grab().toImage() == toLit);
        EXPECT_TRUE(moduleButton(c.from)->grab().toImage() == fromUnlit);
        const char* page = host.memory(kGeqPeq, 0, static_cast<short>(c.to)) == 1 ? "page_peq" : "page_geq";
        EXPECT_EQ(pages->currentWidget(), child<QWidget>(window, page));
        EXPECT_TRUE(TestWait::waitUntil([&] {
            for (int band = 0; band < 31; ++band)
                if (faders[band]->value() != host.memory(kGEQ, static_cast<short>(kGEQGain1 + band), c.to))
                    return false;
            return true;
        }));
        const bool available = c.to < 20 - host.memory(kNumActiveFx, 0, 0);
        EXPECT_EQ(child<QLabel>(window, "labelNotAvailable")->isVisible(), !available);

        // ON switches the new unit on the console, and only it.
        const int wasOn = host.console->consoleValue(kGEQ, kGEQOn, c.to);
        const int fromGEQOn = host.console->consoleValue(kGEQ, kGEQOn, c.from);
        const int fromPEQOn = host.console->consoleValue(kPEQ, kEQOn, c.from);
        ASSERT_EQ(on->isChecked(), wasOn == 1);
        QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kGEQ, kGEQOn, c.to) == 1 - wasOn; }));
        ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
        EXPECT_EQ(host.console->consoleValue(kGEQ, kGEQOn, c.from), fromGEQOn);
        EXPECT_EQ(host.console->consoleValue(kPEQ, kEQOn, c.from), fromPEQOn);
    }
}

// The console's GEQ keys 0 to 19 open the locked views of the twenty units;
// the numbers past them, which would reach the other views and the linking
// dialog, open nothing, while the menus still open those views.
TEST_F(GEQEndToEnd, TheConsolesGEQKeysOpenOnlyTheViewsOfTheTwentyUnits)
{
    host.session()->preferences()->PQ_setValue(Pref::ObeyWindowControl, 1);
    QStringList dialogs;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogs.append(dialog->windowTitle());
            dialog->reject();
        }
    });
    poll.start(5);
    auto openViews = [&] {
        QList<int> views;
        for (QMdiSubWindow* sub : host.session()->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && !sub->isHidden()
                && sub->widget()->property(HostClientServices::kEditorProperty).value<QUuid>() == kGEQEditor)
                views.append(sub->widget()->property(HostClientServices::kSubIdProperty).toInt());
        std::sort(views.begin(), views.end());
        return views;
    };

    for (int number : {20, 21, 22, 19})
        ASSERT_TRUE(host.console->streams().sendWindowControl("GEQ_EDIT", number));
    // The keys are obeyed in the order they came: the last one's view is
    // the sign that the others were handled.
    EXPECT_TRUE(TestWait::waitUntil([&] { return openViews().contains(20); }));
    EXPECT_EQ(openViews(), QList<int> {20});
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join('|').toStdString();
    QWidget* locked = openWindow(QStringLiteral("GEQ Editor [Locked]"));
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == 19; }));

    windowsEntry({QStringLiteral("GEQ Editor"), QStringLiteral("Active Unit")})->trigger();
    windowsEntry({QStringLiteral("GEQ Editor"), QStringLiteral("Additional View")})->trigger();
    EXPECT_TRUE(TestWait::waitUntil([&] { return openViews() == QList<int> {20, 21, 22}; }));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(GEQEndToEnd, TheLinkButtonLinksAPairThatThenEditsAsOne)
{
    // The scene lets the first link group repeat edits.
    ASSERT_EQ(host.api->MAPI_setIndParam(kSceneOutputLink, kLinkEnableGEQ, 0, 1,
                                         host.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
              kOk);
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectGEQ, 0, 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(kBackupKeySelect, kKeySelectGEQ, 0) == 0; }));
    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kGEQEditor, 21, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(TestWait::waitUntil([&] { return shownUnit(window) == 0; }));
    auto* link = child<COnOffButton>(window, "link_button");
    ASSERT_FALSE(link->isChecked());
    const QImage unlinked = link->grab().toImage();

    // While the modal dialog is up, from the moment it shows, the button
    // shows the pair unlinked, as the memory holds it: the click does not
    // show as a press or a toggle.
    QList<bool> asUnlinked;
    auto seenWhileUp = [&] {
        asUnlinked.append(!link->isChecked() && !link->isClicked() && link->grab().toImage() == unlinked);
    };
    DialogShowWatcher watcher(QStringLiteral("GEQ LINKING"), seenWhileUp);

    // The dialog opens through the host; its picture is kept, and the first
    // unit's settings go to the second.
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->windowTitle() != QLatin1String("GEQ LINKING"))
            return;
        poll.stop();
        seenWhileUp();
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("left2right_button"));
        shown = button->text();
        PluginTest::saveWindowPicture(*dialog, QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("graphiceq-linking"));
        button->click();
    });
    poll.start(10);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(asUnlinked, (QList<bool> {true, true}));
    EXPECT_EQ(shown, QStringLiteral("GEQ1 -> GEQ2"));
    EXPECT_EQ(host.memory(kGEQ, kGEQLink, 0), 1);
    EXPECT_EQ(host.memory(kGEQ, kGEQLink, 1), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kGEQ, kGEQLink, 1) == 1; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return link->isChecked(); }));

    // A gain moved on GEQ 1 is repeated on GEQ 2.
    QList<CFader*> faders = child<QWidget>(window, "fader_scale_bgnd")->findChildren<CFader*>();
    ASSERT_EQ(faders.size(), 31);
    faders[3]->setFocus();
    QTest::keyClick(faders[3], host.memory(kGEQ, kGEQGain1 + 3, 0) >= 100 ? Qt::Key_Down : Qt::Key_Up);
    const int moved = host.memory(kGEQ, kGEQGain1 + 3, 0);
    EXPECT_EQ(host.memory(kGEQ, kGEQGain1 + 3, 1), moved);
}

TEST_F(GEQEndToEnd, ALockedViewComesBackOnItsUnitFromASession)
{
    HostClientServices* services = host.session()->clientServices();
    QWidget* locked = nullptr;
    ASSERT_EQ(services->CS_startWidget(&kGEQEditor, 22, &locked, 0, 1), kOk);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("GEQ Editor [Locked]"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(locked));
    QTest::mouseClick(child<COnOffButton>(locked, "module_12"), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == 11; }));
    const int selected = host.memory(kBackupKeySelect, kKeySelectGEQ, 0);

    QByteArray saved;
    {
        QDataStream out(&saved, QIODevice::WriteOnly);
        ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    }
    ASSERT_EQ(services->CS_closeWidget(locked), kOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QDataStream in(saved);
    ASSERT_EQ(services->CS_loadViaStream(in), kOk);
    QWidget* restored = nullptr;
    ASSERT_EQ(services->CS_findWidget(&kGEQEditor, 22, &restored), kOk);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(restored) == 11; }));
    EXPECT_TRUE(child<COnOffButton>(restored, "module_12")->isChecked());
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectGEQ, 0), selected);
}

} // namespace
