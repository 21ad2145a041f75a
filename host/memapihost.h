#pragma once
// The host's hold on the memory API: loads the console-model library, makes
// the factory and the memory API, hands it the host's services, feeds it the
// console's messages and ticks, and takes it down again in order.

#include "host/mixcoreloader.h"
#include "parambind/imemapi.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>

class QMdiArea;

class MemApiHost : public QObject {
    Q_OBJECT
public:
    explicit MemApiHost(QObject* parent = nullptr);
    ~MemApiHost() override;

    // Loads the library at libraryPath, calls its factory and asks it for the
    // memory API. False, with errorString(), when any step fails; the host
    // then runs without a memory API.
    bool create(const QString& libraryPath);
    QString errorString() const { return m_error; }

    // GUI thread only. Null without a memory API.
    IMemAPI* memApi() const { return m_api; }

    // Hands the memory API the host's services and workspace.
    HResult associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, IClientServices* services, QMdiArea* workspace);

    // Any thread: one whole message from the console. Ignored without a
    // memory API or once the memory API is being released.
    void deliverMIDI(const QByteArray& message);

    // GUI thread, at the service rate: the frequent tasks and the online word.
    void service();
    // GUI thread, on user input: a user-interface event for the memory API,
    // at most once a second.
    void userActivity();
    // The online word as last polled (bit 0 link enabled, bit 1 answering);
    // 0 without a memory API.
    unsigned int onlineWord() const { return m_onlineWord; }

    // GUI thread. Whether the memory API holds an edit to undo, or to redo;
    // false without a memory API.
    bool canUndo() const;
    bool canRedo() const;
    // GUI thread. Undoes (redoes) the latest edit: the memory API's answer,
    // kFailure without a memory API or when there is nothing to undo (redo).
    HResult undo();
    HResult redo();

    // Shutdown, in this order: closingDown(), then the host closes its
    // windows and plug-ins, then release().
    void closingDown();
    void release();

signals:
    void onlineWordChanged(unsigned int word);
    // The memory API's undo history changed (the Edit menu may change).
    void editMenuChanged();

private slots:
    // The memory API's companion reports the console's link state: the
    // online word is read again at once instead of at the next service tick.
    void onlineSignal(bool online);

private:
    // The extended interface of the memory API (undo and redo); null without one.
    IMemAPIxtnd* extended() const;
    void refreshOnlineWord();

    MixcoreLoader m_loader;
    IUnknown* m_factory = nullptr;
    IMemAPI* m_api = nullptr;
    QString m_error;
    unsigned int m_onlineWord = 0;
    QElapsedTimer m_lastUiEvent;

    // Held while a message is delivered; release() takes it to stop input.
    QMutex m_inputLock;
    IMemAPI* m_inputApi = nullptr;
};
