#pragma once
// The memory API inside the host's own main window and client services,
// with a MIDI proxy that records what reaches the console: the fixture of
// the console's warnings, window control, meters, time code and selective
// recall. Editor windows are plain widgets made by an opener that records
// every request.

#include "tests/mixcore/companion/companionfixture.h"

#include "host/clientservices.h"
#include "host/mainwindow.h"
#include "mixcore/link/coding/consolecoding.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include <memory>

// Hand-made console messages (the bytes as the console sends them).
inline QByteArray hexMessage(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A console warning: number and length as 7-bit pairs, level, seconds, text.
inline QByteArray warningMessage(int number, int level, int seconds, const QByteArray& text)
{
    QByteArray m = QByteArray::fromHex("F07D102A0B30");
    m.append(char((number >> 7) & 0x7F)).append(char(number & 0x7F));
    m.append(char(level)).append(char(seconds));
    m.append(char((text.size() >> 7) & 0x7F)).append(char(text.size() & 0x7F));
    m.append(text);
    m.append(char(0xF7));
    return m;
}

// "WindCtrl" with a window code and a number.
inline QByteArray windowControlMessage(const QByteArray& code, int number)
{
    QByteArray m = QByteArray::fromHex("F07D102A0B00") + "WindCtrl" + code;
    m.append(char((number >> 7) & 0x7F)).append(char(number & 0x7F));
    m.append(char(0xF7));
    return m;
}

class ServicesTest : public ::testing::Test {
protected:
    struct Opened {
        QUuid editor;
        int subId;
        bool operator==(const Opened&) const = default;
    };

    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(api, nullptr);
        window = std::make_unique<MainWindow>();
        services = std::make_unique<HostClientServices>(window.get());
        services->setEditorOpener([this](const QUuid& editor, int subId, QWidget** made) {
            opened.append({editor, subId});
            if (!makeWindows) {
                *made = nullptr;
                return kFailure;
            }
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("editor %1").arg(subId));
            w->resize(200, 100);
            *made = w;
            return kOk;
        });
        prefs.values.insert(Pref::ObeyWindowControl, true);
        ASSERT_EQ(api->MAPI_associate(&proxy, &prefs, 0, services.get()), kOk);
        ASSERT_EQ(api->MAPI_setWorkspace(window->workspace()), kOk);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (api)
            EXPECT_EQ(api->Release(), 0);
        services.reset();
        window.reset();
        QCoreApplication::processEvents();
    }

    // The console's message as the host hands it over, on this thread.
    void read(const QByteArray& message) { api->MAPI_readMIDI(message.constData(), int(message.size()), false, false); }
    // Fully online, without the initial synchronisation's requests.
    void goOnline() { api->StdIMemAPI::MAPI_setOnline(3); }
    // Calls posted to the GUI thread run.
    static void deliverPosted() { QCoreApplication::sendPostedEvents(); }
    QList<QByteArray> sent() const { return proxy.sent(); }
    // The editor windows open in the workspace (not closed).
    QStringList openWindows() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : window->workspace()->subWindowList())
            if (sub->widget() && !sub->isHidden())
                names << sub->widget()->objectName();
        return names;
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    SafeMidiProxy proxy;
    MapPrefs prefs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<HostClientServices> services;
    QList<Opened> opened;
    bool makeWindows = true;
};
