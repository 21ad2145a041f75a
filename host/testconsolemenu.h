#pragma once
// The "Test Console" menu of the host while it talks to the built-in test
// console: what a user would otherwise do on the console's own surface. It
// raises warnings of the three kinds the editor shows (a note in the status
// bar, an alarm in red, a message box) and presses the console's window keys
// for the window codes of the loaded editors, slows its link down to MIDI
// speed or back, and lets it fall silent for a while (longer than the
// editor's watch waits for it), as a console does whose cable is pulled.
// Meters and the time code need no menu: the test console sends them as
// soon as a window asks. The editor obeys the window keys only
// while System Setup allows window control from the console: while it does
// not, the keys' menu says so above them (the console still sends them).

#include "host/editorinfo.h"

#include <QList>
#include <QMenu>
#include <QPointer>

#include <functional>

class MainWindow;
class TestConsole;

class TestConsoleMenu {
public:
    // A warning the menu raises: level, display time and text.
    struct Warning {
        int level;
        int seconds;
        const char* title;
        const char* text;
    };
    static const QList<Warning>& warnings();
    // How long the console stays silent.
    static constexpr int kSilenceMs = 10000;

    // windowControlOn: whether the editor obeys the console's window keys
    // now; asked each time the keys' menu opens.
    TestConsoleMenu(MainWindow* window, TestConsole& console, const QList<EditorInfo>& editors,
                    std::function<bool()> windowControlOn = {});
    ~TestConsoleMenu();
    TestConsoleMenu(const TestConsoleMenu&) = delete;
    TestConsoleMenu& operator=(const TestConsoleMenu&) = delete;

    QMenu* menu() const { return m_menu; }

private:
    QPointer<QMenu> m_menu;
    int m_nextWarning = 1;
};
