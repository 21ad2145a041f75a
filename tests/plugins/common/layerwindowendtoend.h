#pragma once
// The host running online with its test console around a layer window (a
// row of channel strips): the window of a caption among the host's editor
// windows, its strips and their controls, the entry under Windows, writes
// as a control makes them, and the session kept through the host's client
// services.

#include "tests/host/testconsolehost.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixwidgets/graphs/ccompositeaux.h"

#include <QAction>
#include <QDataStream>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUuid>

#include <initializer_list>

namespace PluginTest {

class LayerWindowEndToEnd : public ::testing::Test {
protected:
    LayerWindowEndToEnd(const QUuid& editor, const QString& caption) : m_editor(editor), m_caption(caption) {}

    void SetUp() override
    {
        // The console may open windows.
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n10=1\n"));
        ASSERT_TRUE(host.session()->editorPlugins()->hasEditor(m_editor))
            << host.session()->editorPlugins()->messages().join('\n').toStdString();
        host.session()->mainWindow()->resize(1100, 950);
        host.session()->mainWindow()->show();
    }
    void TearDown() override { host.stop(); }

    // The shown editor windows of the host with the caption.
    QList<QWidget*> windows(const QString& caption) const
    {
        QList<QWidget*> found;
        for (QMdiSubWindow* sub : host.session()->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && !sub->isHidden() && sub->widget()->windowTitle() == caption)
                found << sub->widget();
        return found;
    }
    // The layer window; null while it is not shown.
    QWidget* layerWindow() const { return windows(m_caption).value(0); }
    QWidget* strip(int number) const
    {
        QWidget* w = layerWindow();
        return w ? w->findChild<QWidget*>(QStringLiteral("ChannelStrip%1").arg(number)) : nullptr;
    }
    // The control of the name in the strip; null while there is none.
    template <class Control>
    Control* control(int number, const char* name) const
    {
        QWidget* s = strip(number);
        return s ? s->findChild<Control*>(QString::fromLatin1(name)) : nullptr;
    }
    // The send composites of the names in strips 1..strips have laid out and
    // painted their sends.
    bool sendsSettled(int strips, std::initializer_list<const char*> names) const
    {
        return TestWait::waitUntil([&] {
            for (int s = 1; s <= strips; ++s)
                for (const char* name : names) {
                    auto* sends = control<CCompositeAux>(s, name);
                    if (!sends || sends->pendingLayouts() != 0 || sends->pendingUpdates() != 0)
                        return false;
                }
            return true;
        });
    }
    // The titles of the entries under Windows, in menu order.
    QStringList windowsMenuTitles() const
    {
        QStringList titles;
        for (QAction* top : host.session()->mainWindow()->menuBar()->actions())
            if (top->text().remove(QLatin1Char('&')) == QLatin1String("Windows") && top->menu())
                for (QAction* a : top->menu()->actions())
                    titles << a->text().remove(QLatin1Char('&'));
        return titles;
    }
    QAction* windowsMenuEntry(const QString& title) const
    {
        for (QAction* top : host.session()->mainWindow()->menuBar()->actions())
            if (top->text().remove(QLatin1Char('&')) == QLatin1String("Windows") && top->menu())
                for (QAction* a : top->menu()->actions())
                    if (a->text().remove(QLatin1Char('&')) == title)
                        return a;
        return nullptr;
    }
    // Opens the window through the host's client services.
    QWidget* openThroughServices()
    {
        QWidget* window = nullptr;
        if (host.session()->clientServices()->CS_startWidget(&m_editor, 1, &window, 0, 1) != kOk)
            return nullptr;
        return window;
    }
    void write(short element, short parameter, short channel, int value)
    {
        ASSERT_EQ(host.api->MAPI_setIndParam(element, parameter, channel, value,
                                             host.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
                  kOk);
    }
    // The session as the host saves it.
    QByteArray savedSession() const
    {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        EXPECT_EQ(host.session()->clientServices()->CS_saveViaStream(out), kOk);
        return data;
    }
    void loadSession(const QByteArray& data) const
    {
        QDataStream in(data);
        EXPECT_EQ(host.session()->clientServices()->CS_loadViaStream(in), kOk);
    }

    TestConsoleHost host;

private:
    QUuid m_editor;
    QString m_caption;
};

} // namespace PluginTest
