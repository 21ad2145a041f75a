#pragma once
// The memory API's toolkit companion: the object that owns the slots to
// which the memory API's timers are connected, and through whose signals the
// windows learn of state changes.

#include <QObject>

class CorvoIMemAPI;

class CorvoIMemAPIQObject : public QObject {
    Q_OBJECT
public:
    explicit CorvoIMemAPIQObject(CorvoIMemAPI* api);
    ~CorvoIMemAPIQObject() override;

    // The owning memory API; null after terminate.
    CorvoIMemAPI* api() const { return m_api; }

    // Detaches the companion from its memory API. Acts once and only on the
    // GUI thread; afterwards every slot does nothing.
    void terminate();

public slots:
    // The blink timer's tick: inverts the memory API's blink phase.
    void toggleBlinkOnOffState();
    // The selective-recall timer's handler.
    void startSelectiveBulkReception();

private:
    CorvoIMemAPI* m_api;
    int m_terminated = 0;
};
