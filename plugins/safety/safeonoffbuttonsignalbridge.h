#pragma once
// SafeOnOffButtonSignalBridge: tells which row's safe button of the output
// isolation dialog was toggled. Each row's button feeds its own bridge,
// which passes the toggle on with the row it carries.

#include <QObject>

class SafeOnOffButtonSignalBridge : public QObject {
    Q_OBJECT

public:
    // A child of the parent, with no object name, carrying the row.
    SafeOnOffButtonSignalBridge(QObject* parent, int index);

    int index() const { return m_index; }

public slots:
    // Emits toggled with the carried row and the state.
    void slotToggled(bool on);

signals:
    void toggled(int index, bool on);

private:
    int m_index;
};
