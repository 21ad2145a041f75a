#pragma once
// Bound values as the controls of the widget library build them on the
// mix-in: process through processValue, shown inside a silent scope, and a
// change path that writes into the memory unless the value is silent.

#include "parambind/csimplenotifier.h"
#include "parambind/tmemproxy.h"
#include "parambind/tmemsilenthelper.h"

#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include <climits>
#include <vector>

// The part the two test classes share.
template <class Self>
struct ControlBody {
    int shown = INT_MIN;
    int shows = 0;
    int connects = 0;
    bool autoHideDisabled = false;

    void connectBody(Self& self)
    {
        ++connects;
        if (self.memAPIReady() && self.memAPI()) {
            self.memAPI()->MAPI_registerObserver(&self, self.proxyKey(), nullptr);
            TMemSilentHelper silent(self.silentCounter(), 0);
            self.process(nullptr, 0, 0);
        }
    }
    void process(Self& self, const quint8* data, int operation)
    {
        int value = 0;
        if (!self.processValue(data, operation, value))
            return;
        TMemSilentHelper silent(self.silentCounter(), operation);
        showValue(self, value);
    }
    // The control's ordinary change path: show, and write unless silent.
    void showValue(Self& self, int value)
    {
        shown = value;
        ++shows;
        IMemAPI* api = self.memAPI();
        if (!self.isSilent() && api)
            api->MAPI_setIndParam(self.element, self.parameter, self.channel, value, api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
    }
};

class TestControl : public QObject, public TMemProxy, public ControlBody<TestControl> {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)

public:
    explicit TestControl(QObject* parent = nullptr) : QObject(parent) {}
    ~TestControl() override { leaveOwnKey(); }

    void connectMemAPI() override { connectBody(*this); }
    bool disableAutoHide() const override { return autoHideDisabled; }

public slots:
    void process(const quint8* data, int operation, quint32) override { ControlBody::process(*this, data, operation); }
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
};

class TestWidgetControl : public QWidget, public TMemProxy, public ControlBody<TestWidgetControl> {
    Q_OBJECT

public:
    explicit TestWidgetControl(QWidget* parent = nullptr) : QWidget(parent) {}
    ~TestWidgetControl() override { leaveOwnKey(); }

    void connectMemAPI() override { connectBody(*this); }
    bool disableAutoHide() const override { return autoHideDisabled; }

public slots:
    void process(const quint8* data, int operation, quint32) override { ControlBody::process(*this, data, operation); }
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
};

// A window that reacts to notifiers in slots of its own.
class TestReceiver : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    std::vector<int> values;                  // take(int)
    std::vector<int> objValues;               // takeObj(int,CSimpleNotifier*)
    std::vector<CSimpleNotifier*> objSenders;

public slots:
    void take(int value) { values.push_back(value); }
    void takeObj(int value, CSimpleNotifier* notifier)
    {
        objValues.push_back(value);
        objSenders.push_back(notifier);
    }
};

// A name field as the windows use them: a line edit that also reports an
// accepted and an aborted edit.
class TestNameField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void acceptEdit();
    void abortEdit();
};
