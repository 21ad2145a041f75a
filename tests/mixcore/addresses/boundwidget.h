/*
 * Pairs a QWidget with TMemProxy so that tests can observe every call the memory API makes on a
 * bound value. process counts each call, records its extra argument and the silent state, and
 * stores the decoded value in shown. The reset and paste operations write that value back unless
 * the proxy is silent. step reads the stored parameter and writes it back raised by the step,
 * posted to the console.
 */
#pragma once
// A bound control for the binding tests: a widget that shows one parameter
// and counts how the memory API reaches it. With steps on, a wheel step or
// an Up key raises the parameter by one, as a dial does.

#include "mixcore/link/corvoimemapi.h"
#include "parambind/tmemproxy.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

class BoundWidget : public QWidget, public TMemProxy {
public:
    explicit BoundWidget(QWidget* parent = nullptr, const QString& address = QString())
        : QWidget(parent)
    {
        if (!address.isEmpty())
            setNamedAddress(address);
    }

    void connectMemAPI() override
    {
        ++connects;
        // Each connect also runs one refresh with null data, so refreshes rises together with
        // connects.
        process(nullptr, eRefresh, 0);
    }

    void process(const quint8* data, int operation, quint32 extra) override
    {
        ++calls;
        lastExtra = extra;
        if (operation == eRefresh)
            ++refreshes;
        // Recorded before processValue, so that calls which return early still report their silent
        // state.
        silentDuringLastCall = isSilent();
        int value = 0;
        // When processValue fails, shown keeps its earlier value, which is -1 if nothing was ever
        // shown.
        if (!processValue(data, operation, value))
            return;
        shown = value;
        const bool writes = operation == eResetDefault || operation == eResetAltDefault || operation == ePaste;
        if (writes && !isSilent()) {
            IMemAPI* api = memAPI();
            api->MAPI_setIndParam(element, parameter, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
        }
    }

    IMemAPI::TSingleBaseAddress address() const { return {element, channel, parameter}; }

    void wheelEvent(QWheelEvent* event) override
    {
        // One wheel notch is 120 angle units; a smaller delta divides to 0, and step then writes
        // back the unchanged value.
        if (steps)
            step(event->angleDelta().y() / 120);
        // Ignoring the event lets Qt pass it on to the parent widget.
        event->ignore();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (steps && event->key() == Qt::Key_Up)
            step(1);
    }
    void step(int by)
    {
        IMemAPI* api = memAPI();
        // The step builds on the value held in memory, not on shown.
        const int value = api->MAPI_getIndParam(element, parameter, channel, false, nullptr) + by;
        api->MAPI_setIndParam(element, parameter, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }

    bool steps = false;

    int calls = 0;
    int refreshes = 0;
    int connects = 0;
    quint32 lastExtra = 0;
    int shown = -1;
    bool silentDuringLastCall = false;
};
