/*
 * Builds and takes down a host run. start creates the preferences, main window, client services,
 * console recall, MIDI proxy and memory API in that order and wires their signals. It then opens
 * the console ports the options ask for, loads the editor plug-ins with their menus, and starts a
 * periodic service timer. Proxy callbacks post queued calls, so their work runs later on this
 * object's thread. shutdown reverses the build: it stops input first, closes the editors, drops
 * the plug-ins before the memory API, and releases the proxy, services, window and preferences
 * last.
 */
#include "host/hostsession.h"

#include "host/closequery.h"

#include "host/clientservices.h"
#include "host/consolerecall.h"
#include "host/editormenus.h"
#include "host/effectuniteditor.h"
#include "host/editorpluginhost.h"
#include "host/hostmidiproxy.h"
#include "host/librarypageentries.h"
#include "host/mainwindow.h"
#include "host/memapihost.h"
#include "host/mixcoreloader.h"
#include "host/preferencestore.h"
#include "host/portid.h"
#include "host/rtmidiports.h"
#include "host/sessionmenu.h"
#include "host/testconsolemenu.h"
#include "platform/deskutil/tdocusaveload.h"
#include "platform/host/defaultpreferences.h"
#include "testconsole/testconsolecontrol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextStream>

namespace {
// Writes to stderr, prefixed with the application name. It is also the plug-in host's log
// function.
void reportLine(const QString& text)
{
    QTextStream err(stderr);
    err << QCoreApplication::applicationName() << ": " << text << Qt::endl;
}
} // namespace

HostSession::HostSession(const HostOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
    // Each timeout runs serviceTick, which services the memory API. The timer starts only at the
    // end of start.
    m_serviceTimer.setInterval(kServiceIntervalMs);
    connect(&m_serviceTimer, &QTimer::timeout, this, &HostSession::serviceTick);
}

HostSession::~HostSession()
{
    // Safe after an explicit shutdown, since shutdown returns early the second time.
    shutdown();
}

TestConsole* HostSession::testConsole() const
{
    return m_proxy ? m_proxy->testConsole() : nullptr;
}

bool HostSession::hasMemApi() const
{
    // The holder exists after start even when the library failed to load, so both the holder and
    // its interface are checked.
    return m_memApi && m_memApi->memApi();
}

void HostSession::start()
{
    // m_started also gates shutdown, so a session that was never started tears nothing down.
    if (m_started)
        return;
    m_started = true;

    // Without a preference file the store starts from the user's defaults.
    m_prefs = std::make_unique<PreferenceStore>(PreferenceStore::defaultFilePath(), DefaultPreferences::filePath());
    QString error;
    if (!m_prefs->load(&error))
        reportLine(QStringLiteral("preferences not read: %1").arg(error));

    m_window = std::make_unique<MainWindow>();
    m_services = std::make_unique<HostClientServices>(m_window.get());
    m_recall = std::make_unique<ConsoleRecall>(m_window.get());
    // This host has the compressor of Fast Sync and offers it.
    if (IUnknown* compressor = m_services->CS_queryComponent(syncCompressorGuid)) {
        compressor->Release();
        m_prefs->setHostOffer(Pref::FastSyncB, 1);
    }

    m_proxy = std::make_unique<HostMidiProxy>(m_options.midiSpeed);
    // The callback can run inside MP_setPorts, before the plug-ins are loaded. Menu building is
    // queued, and buildConsoleMenu checks its own preconditions.
    m_proxy->setTestConsoleCreated([this](TestConsole* console) {
        emit testConsoleCreated(console);
        QMetaObject::invokeMethod(this, &HostSession::buildConsoleMenu, Qt::QueuedConnection);
    });
    m_proxy->setPortsChanged(
        [this] { QMetaObject::invokeMethod(this, &HostSession::refreshLinkState, Qt::QueuedConnection); });
    HostMidiProxy* proxy = m_proxy.get();
    // The port preparer hands the current port its sink again and always answers kOk.
    m_services->setPortPreparer([proxy] {
        proxy->prepare();
        return kOk;
    });

    m_memApi = std::make_unique<MemApiHost>();
    connect(m_memApi.get(), &MemApiHost::onlineWordChanged, this, &HostSession::updateLinkState);
    connect(m_memApi.get(), &MemApiHost::onlineWordChanged, m_recall.get(), &ConsoleRecall::setOnlineWord);
    connect(m_memApi.get(), &MemApiHost::editMenuChanged, this, &HostSession::updateEditMenu);
    connect(m_window.get(), &MainWindow::editMenuAboutToShow, this, &HostSession::updateEditMenu);
    connect(m_window.get(), &MainWindow::undoRequested, this, [this] { undoRedo(true); });
    connect(m_window.get(), &MainWindow::redoRequested, this, [this] { undoRedo(false); });
    const QString library = MixcoreLoader::libraryPath(QCoreApplication::applicationDirPath());
    // When the library fails to load, the proxy never gets a sink, so incoming MIDI is dropped for
    // the whole run.
    if (m_memApi->create(library)) {
        // Input reaches the memory API only once it knows its services.
        const HResult result =
            m_memApi->associate(m_proxy.get(), m_prefs.get(), m_services.get(), m_window->workspace());
        if (result != kOk)
            reportLine(QStringLiteral("the memory API refused the host's services (code 0x%1)")
                           .arg(quint32(result), 8, 16, QLatin1Char('0')));
        m_recall->setMemApi(m_memApi->memApi());
        MemApiHost* memApi = m_memApi.get();
        // The sink captures the holder raw; shutdown clears the sink before the holder is reset.
        m_proxy->setSink([memApi](const QByteArray& message) { memApi->deliverMIDI(message); });
    } else {
        reportLine(QStringLiteral("%1; running without the console model").arg(m_memApi->errorString()));
    }
    connectConsole();
    loadEditorPlugins();
    // The recall gets the current online word now; later values arrive through onlineWordChanged.
    m_recall->setOnlineWord(m_memApi->onlineWord());
    MemApiHost* holder = m_memApi.get();
    // Not held by the session: shutdown finds it among the window's children and deletes it before
    // the memory API goes.
    new SessionMenu(
        m_window.get(),
        [holder]() -> NS_Utilities::TDocuSaveLoad* {
            IMemAPI* api = holder->memApi();
            return api ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself()) : nullptr;
        },
        [holder] { return holder->memApi(); });
    // Sets the indicator and the edit menu once, before any signal has fired.
    updateLinkState(m_memApi->onlineWord());
    updateEditMenu();

    // An application-wide filter, so any key or mouse press in any window counts as user activity.
    QCoreApplication::instance()->installEventFilter(this);
    m_serviceTimer.start();
    m_window->show();
}

void HostSession::connectConsole()
{
    switch (m_options.console) {
    case HostOptions::Console::Offline:
        break;
    // Ports are opened only when at least one stored identifier is non-null; two null identifiers
    // stay offline without a call.
    case HostOptions::Console::Stored: {
        const QUuid input = m_prefs->PQ_portUuid(0);
        const QUuid output = m_prefs->PQ_portUuid(1);
        if ((!input.isNull() || !output.isNull()) && m_proxy->MP_setPorts(input, output, 0) != kOk)
            reportLine(QStringLiteral("cannot open the MIDI ports chosen in System Setup: %1; running offline")
                           .arg(m_proxy->errorString()));
        break;
    }
    case HostOptions::Console::Test:
        useConsolePorts(TestConsoleControl::portUuid(), TestConsoleControl::portUuid(), TestConsoleControl::portName(),
                        TestConsoleControl::portName());
        break;
    case HostOptions::Console::Port: {
        const RtMidiPorts::Listing listing = RtMidiPorts::list();
        // The option's name must match in both lists. When both are missing, the message names the
        // input.
        const int input = listing.ok ? PortId::findPort(listing.inputs, m_options.portName) : -1;
        const int output = listing.ok ? PortId::findPort(listing.outputs, m_options.portName) : -1;
        if (input < 0 || output < 0) {
            const QString reason = !listing.ok ? listing.error
                                               : QStringLiteral("no MIDI %1 port named \"%2\"")
                                                     .arg(input < 0 ? QStringLiteral("input") : QStringLiteral("output"),
                                                          m_options.portName);
            reportLine(QStringLiteral("cannot connect to the console \"%1\": %2; running offline")
                           .arg(m_options.portName, reason));
            break;
        }
        // Identifiers are derived from the port names, so the same names give the same identifiers
        // on the next start.
        useConsolePorts(PortId::uuidForName(listing.inputs[input]), PortId::uuidForName(listing.outputs[output]),
                        listing.inputs[input], listing.outputs[output]);
        break;
    }
    }
    // Runs in every case, offline included, so the indicator matches the outcome.
    refreshLinkState();
}

void HostSession::useConsolePorts(const QUuid& input, const QUuid& output, const QString& inputName,
                                  const QString& outputName)
{
    if (m_proxy->MP_setPorts(input, output, 0) != kOk) {
        reportLine(QStringLiteral("cannot connect to the console \"%1\": %2; running offline")
                       .arg(inputName, m_proxy->errorString()));
        return;
    }
    // Kept as System Setup keeps a choice, so that the setup shows them and
    // the next start opens them again.
    const bool batch = m_prefs->PQ_batch(true) == kOk;
    m_prefs->PQ_setValue(Pref::InputPort, input.toString());
    m_prefs->PQ_setValue(Pref::InputPortName, inputName);
    m_prefs->PQ_setValue(Pref::OutputPort, output.toString());
    m_prefs->PQ_setValue(Pref::OutputPortName, outputName);
    if (batch)
        m_prefs->PQ_batch(false);
}

void HostSession::buildConsoleMenu()
{
    TestConsole* console = testConsole();
    // Built once. It needs the console, the plug-ins' editor list and the window, and is never
    // built after shutdown. Both loadEditorPlugins and the queued creation call reach here;
    // whichever comes first with all of them present builds it.
    if (m_consoleMenu || !console || !m_plugins || !m_window || m_shutDown)
        return;
    PreferenceStore* prefs = m_prefs.get();
    // The window-control preference is read on every check, so a change applies without
    // rebuilding.
    m_consoleMenu = std::make_unique<TestConsoleMenu>(m_window.get(), *console, m_plugins->editors(), [prefs] {
        return prefs && prefs->PQ_value(Pref::ObeyWindowControl).toBool();
    });
}

void HostSession::refreshLinkState()
{
    if (m_memApi)
        updateLinkState(m_memApi->onlineWord());
}

void HostSession::loadEditorPlugins()
{
    m_plugins = std::make_unique<EditorPluginHost>(reportLine);
    // The context is set before loading, because plug-ins receive it as they load.
    m_plugins->setContext(m_memApi->memApi(), m_services.get());
    m_plugins->attach(*m_services);
    ConsoleRecall* recall = m_recall.get();
    m_plugins->setSelectiveRecallStarter(
        [recall](const RecallSelection& selection, bool upload, const QStringList& entries) {
            return recall->startSelectiveRecall(selection, upload, entries);
        });
    m_plugins->loadDirectory(EditorPluginHost::defaultDirectory(QCoreApplication::applicationDirPath()));
    EditorPluginHost* plugins = m_plugins.get();
    m_menus = std::make_unique<EditorMenus>(
        m_window.get(), [plugins](const QUuid& editor, int subId) { plugins->openEditor(editor, subId); });
    m_menus->build(LibraryPageEntries::withEntries(m_plugins->editors()));
    IMemAPI* api = m_memApi->memApi();
    m_effectUnits = std::make_unique<EffectUnitMenu>(
        m_window.get(),
        [plugins, api](int unit) {
            const NS_EffectUnitEditor::Target target =
                api ? NS_EffectUnitEditor::editorOfUnit(*api, unit) : NS_EffectUnitEditor::Target {};
            return !target.editor.isNull() && plugins->hasEditor(target.editor);
        },
        [plugins](int unit) {
            // Opens the host's effect-unit editor with the unit's sub-identifier, not the effect's
            // editor directly.
            plugins->openEditor(NS_EffectUnitEditor::kEditorGuid, NS_EffectUnitEditor::subIdOfUnit(unit));
        });
    buildConsoleMenu();
}

void HostSession::serviceTick()
{
    if (m_memApi)
        m_memApi->service();
}

void HostSession::updateLinkState(unsigned int onlineWord)
{
    if (!m_window)
        return;
    // Only changes of the online word move the indicator, so a state that
    // the memory API shows through the client services stays as it is.
    const LinkState state = LinkStates::fromOnlineWord(onlineWord, m_proxy && m_proxy->hasPorts(), m_derivedLinkState);
    // The first call always sets the indicator; after that only a different state does.
    if (m_linkStateKnown && state == m_derivedLinkState)
        return;
    m_linkStateKnown = true;
    m_derivedLinkState = state;
    m_window->setLinkState(int(state));
}

void HostSession::updateEditMenu()
{
    // Both are disabled without a memory API holder.
    if (m_window)
        m_window->setUndoRedoEnabled(m_memApi && m_memApi->canUndo(), m_memApi && m_memApi->canRedo());
}

void HostSession::undoRedo(bool undo)
{
    if (!m_memApi)
        return;
    if (undo)
        m_memApi->undo();
    else
        m_memApi->redo();
    // Undo and redo change what can be undone, so the menu is refreshed afterwards.
    updateEditMenu();
}

bool HostSession::eventFilter(QObject* watched, QEvent* event)
{
    // The base result is returned, so key and mouse events are only observed and not consumed.
    if (m_memApi && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        m_memApi->userActivity();
    return QObject::eventFilter(watched, event);
}

void HostSession::shutdown()
{
    if (!m_started || m_shutDown)
        return;
    m_shutDown = true;
    m_serviceTimer.stop();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);

    // A recall that runs is cancelled, and the memory API stops it, while
    // the console still answers.
    if (m_recall)
        m_recall->shutdown();

    // No more console input: waits for a message being delivered.
    if (m_proxy)
        m_proxy->setSink(nullptr);

    if (m_memApi)
        m_memApi->closingDown();
    if (m_window)
        NS_CloseQuery::shuttingDown(m_window->workspace());
    if (m_services)
        m_services->CS_closeWidget(nullptr);
    if (m_window)
        m_window->closeAllEditors();
    // Flushes deferred deletions so that closed editor windows are destroyed before their plug-ins
    // unload.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The plug-ins go before the memory API that their windows used.
    // The session entries use the memory API's document.
    if (m_window)
        delete m_window->findChild<SessionMenu*>();
    // These menus hold callbacks with raw pointers to the plug-in host and the memory API, so they
    // go first.
    m_effectUnits.reset();
    m_menus.reset();
    m_consoleMenu.reset();
    if (m_services) {
        // The services' callbacks are emptied, so nothing calls into the plug-in host or the proxy
        // after they are gone.
        m_services->setEditorOpener({});
        m_services->setEditorExecutor({});
        m_services->setPortPreparer({});
        m_services->setPageSelector({});
    }
    if (m_plugins) {
        m_plugins->shutdown();
        m_plugins.reset();
    }

    if (m_recall) {
        // The recall drops its memory API pointer before the API is released.
        m_recall->setMemApi(nullptr);
        m_recall.reset();
    }
    if (m_memApi) {
        m_memApi->release();
        m_memApi.reset();
    }

    // The proxy goes after the memory API it was associated with. The preferences go last, since
    // the memory API and the console menu read them.
    m_proxy.reset();
    m_services.reset();
    m_window.reset();
    m_prefs.reset();
}
