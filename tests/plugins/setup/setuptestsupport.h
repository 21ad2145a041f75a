#pragma once
// What the tests of the System Setup dialog share: a memory API that keeps
// the host's services and records the association and the meter stream, a
// MIDI proxy with a port accessor, client services with or without the
// compressor, the sequencer's ports as a test gives them, and running the
// modal dialog with a test's actions.

#include "host/preferencestore.h"
#include "platform/host/hostinterfaces.h"
#include "platform/porttransport/tmiditransport.h"
#include "plugins/setup/systemsetupieditorextensions.h"
#include "tests/parambind/fakehost.h"
#include "tests/parambind/stubmemapixtnd.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace SetupTest {

class SetupMemAPI : public StubMemAPIxtnd {
public:
    int associations = 0;
    QList<bool> levelMeter;

    HResult MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved, IClientServices* cs) override
    {
        ++associations;
        return StubMemAPIxtnd::MAPI_associate(proxy, prefs, reserved, cs);
    }
    HResult MAPI_setLevelMeter(bool on) override
    {
        levelMeter.append(on);
        return kOk;
    }
};

class AccessorProxy : public RecordingMidiProxy, public IMIDIPortAccessor {
public:
    QList<QPair<QUuid, QUuid>> setPortsCalls;
    QList<OwnPort> own;

    HResult MP_setPorts(const QUuid& in, const QUuid& out, int reserved) override
    {
        setPortsCalls.append({in, out});
        return RecordingMidiProxy::MP_setPorts(in, out, reserved);
    }
    QList<OwnPort> MPA_ownPorts(bool) const override { return own; }
};

class Component : public IUnknown {
public:
    long uses = 1;
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        if (out)
            *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return ++uses; }
    long Release() override { return --uses; }
};

class Services : public NullClientServices {
public:
    IUnknown* compressor = nullptr;
    QWidget* mainWindow = nullptr;
    int prepared = 0;
    QStringList help;
    // What the proxy held when the ports were prepared.
    std::function<void()> onPrepare;

    HResult CS_mainWindow(QWidget** holder) override
    {
        *holder = mainWindow;
        return mainWindow ? kOk : kFailure;
    }
    HResult CS_preparePorts() override
    {
        ++prepared;
        if (onPrepare)
            onPrepare();
        return kOk;
    }
    HResult CS_showHelp(const QString& key) override
    {
        help.append(key);
        return kOk;
    }
    IUnknown* CS_queryComponent(const QUuid& id) override
    {
        if (id != syncCompressorGuid || !compressor)
            return nullptr;
        compressor->AddRef();
        return compressor;
    }
};

class PortSource : public TMIDITransport::IPortSource {
public:
    QStringList inputs;
    QStringList outputs;
    QStringList portNames(bool outputsWanted) override { return outputsWanted ? outputs : inputs; }
};

// A dialog over the test's memory API, store, proxy and services, with the
// sequencer's ports from the test.
class Fixture {
public:
    Fixture()
        : store(dir.filePath(QStringLiteral("preferences.ini")))
    {
        previousSource = TMIDITransport::setPortSource(&source);
        api.MAPI_associate(&proxy, &store, 0, &services);
        api.associations = 0;
    }
    ~Fixture()
    {
        delete dialog.data();
        TMIDITransport::setPortSource(previousSource);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // A new bound dialog.
    SystemSetupIEditorExtensions& open()
    {
        delete dialog.data();
        dialog = new SystemSetupIEditorExtensions(&services);
        dialog->EX_postInitialize(&api);
        return *dialog;
    }

    // Runs the dialog; act runs once it shows (and ends it), then the
    // dialog's deletion is carried out.
    void run(const std::function<void(SystemSetupIEditorExtensions&)>& act)
    {
        QPointer<SystemSetupIEditorExtensions> running = dialog;
        QTimer::singleShot(0, running, [running, act] {
            if (running)
                act(*running);
        });
        running->EX_execute();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QByteArray fileBytes() const
    {
        QFile file(store.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    PreferenceStore store;
    AccessorProxy proxy;
    Services services;
    SetupMemAPI api;
    PortSource source;
    QPointer<SystemSetupIEditorExtensions> dialog;

private:
    TMIDITransport::IPortSource* previousSource = nullptr;
};

inline QStringList items(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

// Answers the next message box that opens with OK and hands back its text.
inline void answerNextMessage(QString* text)
{
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerNextMessage(text);
            return;
        }
        *text = box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
    });
}

} // namespace SetupTest
