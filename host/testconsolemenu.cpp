/*
 * Builds the Test Console menu in the main window's menu bar. Each action becomes a
 * TestConsoleControl call on the console passed to the constructor, whose address the lambdas
 * capture, so the console must outlive the menu. The menu is held through a guarded pointer and
 * deleted by the destructor.
 */
#include "host/testconsolemenu.h"

#include "host/mainwindow.h"
#include "testconsole/testconsolecontrol.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>

const QList<TestConsoleMenu::Warning>& TestConsoleMenu::warnings()
{
    static const QList<Warning> list {
        {1, 5, "Send &Note", "Scene 12 stored"},
        {5, 8, "Send &Alarm", "Word clock unlocked"},
        {10, 0, "Send &Message", "Console memory protected"},
    };
    return list;
}

TestConsoleMenu::TestConsoleMenu(MainWindow* window, TestConsole& console, const QList<EditorInfo>& editors,
                                 std::function<bool()> windowControlOn)
{
    // Without a window nothing is built, and menu() stays null.
    if (!window)
        return;
    // Before Help, which stays last.
    m_menu = new QMenu(QObject::tr("&Test Console"), window->menuBar());
    m_menu->setObjectName(QStringLiteral("testConsoleMenu"));
    window->menuBar()->insertMenu(window->helpMenu()->menuAction(), m_menu);

    TestConsole* target = &console;
    for (const Warning& w : warnings()) {
        QAction* action = m_menu->addAction(QObject::tr(w.title));
        action->setObjectName(QStringLiteral("testConsoleWarning%1").arg(w.level));
        // Each warning its own number, so that they queue instead of replacing one another.
        QObject::connect(action, &QAction::triggered, m_menu, [this, target, w] {
            // The mask keeps the number within 14 bits, so the 16384th warning gets 0 and the next
            // one 1 again.
            TestConsoleControl::raiseWarning(*target, m_nextWarning++ & 0x3FFF, w.level, w.seconds, QByteArray(w.text));
        });
    }

    QMenu* keys = m_menu->addMenu(QObject::tr("Window &Keys"));
    keys->setObjectName(QStringLiteral("testConsoleWindowKeys"));
    QSet<QByteArray> seen;
    for (const EditorInfo& editor : editors) {
        // Only eight-byte window codes are offered, each one once even when several editors share
        // it.
        if (editor.winCtrlName.size() != 8 || seen.contains(editor.winCtrlName))
            continue;
        seen.insert(editor.winCtrlName);
        const QByteArray code = editor.winCtrlName;
        QAction* action = keys->addAction(QString::fromLatin1(code));
        QObject::connect(action, &QAction::triggered, keys, [target, code] {
            TestConsoleControl::pressWindowKey(*target, code);
        });
    }
    keys->setEnabled(!seen.isEmpty());
    if (windowControlOn) {
        // A line above the keys while the editor ignores them.
        QAction* first = keys->actions().value(0);
        auto* ignored = new QAction(QObject::tr("Ignored: Window Control is off in System Setup"), keys);
        ignored->setObjectName(QStringLiteral("testConsoleWindowKeysIgnored"));
        ignored->setEnabled(false);
        keys->insertAction(first, ignored);
        QAction* separator = keys->insertSeparator(first);
        // Visibility is decided each time the submenu opens, so the note follows the current
        // setting.
        QObject::connect(keys, &QMenu::aboutToShow, keys, [ignored, separator, windowControlOn] {
            const bool off = !windowControlOn();
            ignored->setVisible(off);
            separator->setVisible(off);
        });
    }

    m_menu->addSeparator();
    QAction* midiSpeed = m_menu->addAction(QObject::tr("MIDI &Speed"));
    midiSpeed->setObjectName(QStringLiteral("testConsoleMidiSpeed"));
    midiSpeed->setCheckable(true);
    // The check mark starts from the console's current speed, and each toggle sets the speed
    // again.
    midiSpeed->setChecked(TestConsoleControl::atMidiSpeed(console));
    QObject::connect(midiSpeed, &QAction::toggled, m_menu, [target](bool on) {
        TestConsoleControl::setMidiSpeed(*target, on);
    });

    QAction* silence = m_menu->addAction(QObject::tr("Fall Si&lent for %1 Seconds").arg(kSilenceMs / 1000));
    silence->setObjectName(QStringLiteral("testConsoleSilence"));
    QObject::connect(silence, &QAction::triggered, m_menu, [target, silence] {
        TestConsoleControl::setSilent(*target, true);
        silence->setEnabled(false);
        // The action stays disabled until the silence ends. The action is the timer's context, so
        // the timer is not called if the action is deleted first.
        QTimer::singleShot(kSilenceMs, silence, [target, silence] {
            TestConsoleControl::setSilent(*target, false);
            silence->setEnabled(true);
        });
    });
}

TestConsoleMenu::~TestConsoleMenu()
{
    // If the menu bar has already deleted the menu, the QPointer is null and this delete does
    // nothing.
    delete m_menu.data();
}
