/*
 * Loads editor plug-in libraries, keeps one Plugin record per loaded file, and makes and tracks
 * the windows their add-ons create. loadPlugin follows a fixed chain: load the library, resolve
 * the factory, query the editor interface, initialise with the API and services that setContext
 * stored, copy each editor description and register window codes. Any failure undoes what was
 * taken. createWindow routes host-owned identifiers to host dialogs and the effect-unit editor to
 * its effect's editor; otherwise it asks the owning plug-in and records the window, so that
 * extensionsOf, executeWindow and selectSubId can find it. shutdown removes windows, pending
 * marshalled calls, add-ons and then libraries, in that order.
 */
#include "host/editorpluginhost.h"

#include "host/clientservices.h"
#include "host/effectuniteditor.h"
#include "host/pairingdialog.h"
#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "platform/host/editorids.h"
#include "parambind/imemapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLibrary>
#include <QMdiSubWindow>
#include <QTextStream>
#include <QWidget>

#include <cstring>

// One per loaded file. addOn holds the host's reference to the interface, and editors lists the
// distinct identifiers that pluginFor searches.
struct EditorPluginHost::Plugin {
    // The path as given, while file is the resolved form used to detect duplicates.
    QString path;
    // The file it was loaded from, links resolved: one file is loaded once.
    QString file;
    QString name;
    std::unique_ptr<QLibrary> library;
    IGenericEditorPluginInterface* addOn = nullptr;
    QList<QUuid> editors;
};

namespace {

// A module's file with links resolved (the absolute path of one that does
// not exist), worked out once per module: comparing file infos would resolve
// both paths again for every module loaded before it.
QString fileIdentity(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a file that does not exist, so the absolute path stands in.
    // Two paths that reach one file through a link resolve to the same text.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString code(HResult result)
{
    // Padded to eight hexadecimal digits: 5 gives "0x00000005".
    return QStringLiteral("0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
}

// The window code of a description: the characters before the first NUL,
// never more than the field holds.
QByteArray windowCode(const TGP_Information& info)
{
    const char* text = info.winCtrlName;
    std::size_t length = 0;
    // The field need not end in NUL, so the scan stops at its size. left(8) caps the result even
    // when the field is larger, and "MIX" followed by a NUL gives "MIX".
    while (length < sizeof(info.winCtrlName) && text[length] != '\0')
        ++length;
    return QByteArray(text, qsizetype(length)).left(8);
}

EditorInfo copyDescription(const TGP_Information& info, int number, const QString& plugin)
{
    EditorInfo editor;
    editor.editor = info.editorId();
    editor.number = number;
    // Title, shortcut and menu path are optional pointers. When one is absent, EditorInfo keeps
    // its default.
    if (info.title)
        editor.title = *info.title;
    if (info.shortcut)
        editor.shortcut = *info.shortcut;
    if (info.menuPath)
        editor.menuPath = *info.menuPath;
    editor.menuGroup = info.menuGroup;
    editor.menuOrder = info.menuOrder;
    editor.flags = info.flags;
    editor.winCtrlName = windowCode(info);
    editor.plugin = plugin;
    return editor;
}

// The console's scene and library keys send "SCENE___" with the number of
// the page; no description carries that code, so the host gives it to the
// library-list plug-in's first editor (the scene memory page). The console's
// number N then opens the plug-in's sub-identifier N + 1: the scene memory at
// 0, library kind N at N.
constexpr char kScenePagesCode[] = "SCENE___";

void giveScenePagesCode(EditorInfo& editor)
{
    // Only the first editor gets the code, and only when it carries no code of its own.
    if (editor.editor == libraryListEditorGuid && editor.number == 1 && editor.winCtrlName.isEmpty())
        editor.winCtrlName = QByteArray(kScenePagesCode);
}

void writeToStderr(const QString& line)
{
    QTextStream err(stderr);
    err << QCoreApplication::applicationName() << ": " << line << Qt::endl;
}

} // namespace

// A null log function falls back to stderr, prefixed with the application name.
EditorPluginHost::EditorPluginHost(LogFunction log)
    : m_log(log ? std::move(log) : LogFunction(writeToStderr))
{
}

EditorPluginHost::~EditorPluginHost()
{
    shutdown();
}

QString EditorPluginHost::defaultDirectory(const QString& applicationDirectory)
{
    return QDir(applicationDirectory).filePath(QStringLiteral("plugins"));
}

void EditorPluginHost::setContext(IMemAPI* api, IClientServices* services)
{
    m_api = api;
    m_services = services;
}

void EditorPluginHost::log(const QString& line)
{
    // Each line is kept in m_messages as well as passed on.
    m_messages.append(line);
    m_log(line);
}

int EditorPluginHost::loadDirectory(const QString& directory)
{
    const QDir dir(directory);
    // A missing directory loads nothing and logs nothing.
    if (!dir.exists())
        return 0;
    int loaded = 0;
    // Files are sorted by name, so the load order is fixed. Among two paths to one file, the first
    // by name wins.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        // Only file names that look like libraries are tried.
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        if (loadPlugin(file.absoluteFilePath()))
            ++loaded;
    }
    return loaded;
}

bool EditorPluginHost::loadPlugin(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A second library object of a loaded file would share its state.
    const QString file = fileIdentity(path);
    for (const auto& loaded : m_plugins) {
        if (loaded->file == file) {
            log(QStringLiteral("plug-in %1 skipped: it is loaded already").arg(name));
            return false;
        }
    }
    auto plugin = std::make_unique<Plugin>();
    plugin->path = path;
    plugin->file = file;
    plugin->name = name;
    plugin->library = std::make_unique<QLibrary>(path);
    // Every failure returns through skip. It logs the reason, terminates and releases the add-on
    // if one was obtained, and unloads the library. The record is dropped when the function
    // returns.
    auto skip = [&](const QString& why) {
        log(QStringLiteral("plug-in %1 skipped: %2").arg(plugin->name, why));
        if (plugin->addOn) {
            plugin->addOn->GP_terminate();
            plugin->addOn->Release();
            plugin->addOn = nullptr;
        }
        if (plugin->library->isLoaded())
            plugin->library->unload();
        return false;
    };

    if (!plugin->library->load())
        return skip(QStringLiteral("it cannot be loaded (%1)").arg(plugin->library->errorString()));
    auto factory = reinterpret_cast<Rx8c2FactoryFunction>(plugin->library->resolve(kEditorPluginFactoryName));
    if (!factory)
        return skip(QStringLiteral("it has no %1").arg(QLatin1String(kEditorPluginFactoryName)));
    IUnknown* unknown = factory();
    if (!unknown)
        return skip(QStringLiteral("its factory made no add-on"));
    void* out = nullptr;
    const HResult query = unknown->QueryInterface(CFUUIDBytes::fromUuid(IID_IGenericEditorPluginInterface), &out);
    // The host keeps the reference of the interface; the factory's goes.
    unknown->Release();
    // When the query fails, addOn is never set, so skip releases nothing more.
    if (query != kOk || !out)
        return skip(QStringLiteral("its add-on refuses the editor plug-in interface (%1)").arg(code(query)));
    plugin->addOn = static_cast<IGenericEditorPluginInterface*>(out);

    // A failed initialisation still has GP_terminate and Release called by skip, since addOn is
    // set by then.
    const HResult initialized = plugin->addOn->GP_initialize(m_api, m_services);
    if (initialized != kOk)
        return skip(QStringLiteral("its initialisation failed (%1)").arg(code(initialized)));
    long error = kOk;
    const long count = plugin->addOn->GP_editorCount(&error);
    // Zero editors are accepted and give a plug-in with no editors. Any count below zero or above
    // kMaxEditors rejects the plug-in.
    if (error != kOk || count < 0 || count > kMaxEditors)
        return skip(QStringLiteral("it reports %1 editors (%2)").arg(count).arg(code(HResult(error))));

    QList<EditorInfo> editors;
    // Descriptions are numbered from 1, and that number becomes EditorInfo::number.
    for (int number = 1; number <= count; ++number) {
        error = kOk;
        TGP_Information* info = plugin->addOn->GP_inforamtion(number, &error);
        if (!info)
            return skip(QStringLiteral("it gives no description of editor %1 (%2)")
                            .arg(number)
                            .arg(code(HResult(error))));
        EditorInfo editor = copyDescription(*info, number, plugin->name);
        // The description is copied before it is released, so nothing keeps pointing into it.
        plugin->addOn->GP_releaseInformation(info);
        giveScenePagesCode(editor);
        if (editor.editor.isNull())
            return skip(QStringLiteral("editor %1 has no identifier").arg(number));
        // Only plug-ins loaded earlier are searched, because this one is not in m_plugins yet. A
        // clash rejects the whole plug-in, while repeats within one plug-in are allowed and stored
        // once.
        if (Plugin* other = pluginFor(editor.editor))
            return skip(QStringLiteral("its identifier %1 belongs to %2 already")
                            .arg(editor.editor.toString(), other->name));
        if (!plugin->editors.contains(editor.editor))
            plugin->editors.append(editor.editor);
        editors.append(editor);
    }

    // Registration runs only after every description has passed, so a rejected plug-in registers
    // no code.
    registerWindowControl(*plugin, editors);
    m_editors.append(editors);
    m_plugins.push_back(std::move(plugin));
    return true;
}

void EditorPluginHost::registerWindowControl(const Plugin& plugin, const QList<EditorInfo>& editors)
{
    if (!m_api)
        return;
    // The console names a window by its code and a number counted from the
    // first editor that carries the code.
    for (const EditorInfo& editor : editors) {
        // Only codes of exactly eight characters are registered, and a code registered once is
        // skipped later. The number passed is the editor's number minus one, so editor 1 registers
        // as 0.
        if (editor.winCtrlName.size() != 8 || m_registeredCodes.contains(editor.winCtrlName))
            continue;
        const HResult result =
            m_api->MAPI_registerWindowControl(editor.winCtrlName.constData(), editor.editor, editor.number - 1);
        // A code the API does not implement is dropped silently and stays unrecorded, so a later
        // editor with it tries again.
        if (result == kOk)
            m_registeredCodes.append(editor.winCtrlName);
        else if (result != kNotImplemented)
            log(QStringLiteral("window code %1 of %2 not registered (%3)")
                    .arg(QString::fromLatin1(editor.winCtrlName), plugin.name, code(result)));
    }
}

bool EditorPluginHost::hasEditor(const QUuid& editor) const
{
    return pluginFor(editor) != nullptr;
}

EditorPluginHost::Plugin* EditorPluginHost::pluginFor(const QUuid& editor) const
{
    for (const auto& plugin : m_plugins)
        if (plugin->editors.contains(editor))
            return plugin.get();
    return nullptr;
}

HResult EditorPluginHost::createWindow(const QUuid& editor, int subId, QWidget** window)
{
    if (!window)
        return kNullPointer;
    *window = nullptr;
    // The host's own dialogs for the plug-ins.
    if (editor == pairingDialogEditorGuid && subId == PairingDialog::kSubId) {
        auto* dialog = new PairingDialog;
        dialog->EX_postInitialize(m_api);
        *window = dialog;
        return kOk;
    }
    if (editor == dialogEditorGuid && subId == SelectiveRecallRequest::kSubId) {
        auto* request = new SelectiveRecallRequest(m_selectiveRecallStarter);
        request->EX_postInitialize(m_api);
        *window = request;
        return kOk;
    }
    // The effect-unit editor is the editor of the effect the unit runs.
    if (editor == NS_EffectUnitEditor::kEditorGuid) {
        const int unit = NS_EffectUnitEditor::unitOfSubId(subId);
        // A sub-identifier that maps to no unit, or a missing API, gives kInvalidArg.
        if (unit < 0 || !m_api)
            return kInvalidArg;
        const NS_EffectUnitEditor::Target target = NS_EffectUnitEditor::editorOfUnit(*m_api, unit);
        // The target must be a different editor owned by a loaded plug-in. Otherwise the recursive
        // call below could return to this branch.
        if (target.editor.isNull() || target.editor == editor || !pluginFor(target.editor))
            return kFailure;
        return createWindow(target.editor, target.subId, window);
    }
    Plugin* plugin = pluginFor(editor);
    if (!plugin)
        return kFailure;
    long error = kOk;
    QWidget* made = plugin->addOn->GP_create(subId, &error);
    if (!made) {
        log(QStringLiteral("%1 made no window for sub-identifier %2 (%3)")
                .arg(plugin->name)
                .arg(subId)
                .arg(code(HResult(error))));
        // The plug-in's own error code is passed on when it set one, and kFailure otherwise.
        return error != kOk ? HResult(error) : kFailure;
    }
    IEditorExtensions* extensions = plugin->addOn->GP_extension(made, &error);
    if (!extensions) {
        log(QStringLiteral("%1 made a window that is no editor window; it is closed").arg(plugin->name));
        // The host deletes a window that offers no editor extensions.
        delete made;
        return kFailure;
    }
    const HResult bound = extensions->EX_postInitialize(m_api);
    // A binding failure is only logged, and the window is still returned.
    if (bound != kOk)
        log(QStringLiteral("a window of %1 was not bound (%2)").arg(plugin->name, code(bound)));
    // Plug-ins with pages turn the window to the page; the others answer
    // that they have none.
    plugin->addOn->GP_selectSubId(made, subId);
    // Destroyed windows read null through the QPointer and are pruned here, so the list does not
    // keep growing.
    m_windows.removeIf([](const Window& w) { return w.window.isNull(); });
    m_windows.append({made, plugin});
    *window = made;
    return kOk;
}

IEditorExtensions* EditorPluginHost::extensionsOf(QWidget* window) const
{
    if (!window)
        return nullptr;
    for (const Window& w : std::as_const(m_windows))
        if (w.window == window)
            return w.plugin->addOn->GP_extension(window, nullptr);
    return nullptr;
}

HResult EditorPluginHost::executeWindow(QWidget* window)
{
    if (!window)
        return kNullPointer;
    IEditorExtensions* extensions = extensionsOf(window);
    return extensions ? extensions->EX_execute() : kFailure;
}

void EditorPluginHost::attach(HostClientServices& services)
{
    // Each function captures this, so the host has to outlive any use of them through the
    // services.
    services.setEditorOpener(
        [this](const QUuid& editor, int subId, QWidget** window) { return createWindow(editor, subId, window); });
    services.setEditorExecutor([this](QWidget* window) { return executeWindow(window); });
    services.setEditorExtensionsFinder([this](QWidget* window) { return extensionsOf(window); });
    services.setPageSelector([this](QWidget* window, int subId) { return selectSubId(window, subId); });
}

HResult EditorPluginHost::selectSubId(QWidget* window, int subId)
{
    if (!window)
        return kNullPointer;
    for (const Window& w : std::as_const(m_windows))
        if (w.window == window)
            return w.plugin->addOn->GP_selectSubId(window, subId);
    return kFailure;
}

HResult EditorPluginHost::openEditor(const QUuid& editor, int subId, QWidget** window)
{
    QWidget* opened = nullptr;
    // The window is opened through the client services. Without them the result is kFailure and
    // *window stays null.
    const HResult result = m_services ? m_services->CS_startWidget(&editor, subId, &opened, 0, 1) : kFailure;
    if (window)
        *window = opened;
    return result;
}

void EditorPluginHost::deliverMarshalledCalls()
{
    if (!CAppServer::s_marshallDispatcher)
        return;
    // Each marshalled event type from kTypeCall through kTypeCallString is delivered synchronously
    // to the dispatcher.
    for (int type = TMarshallEvent::kTypeCall; type <= TMarshallEvent::kTypeCallString; ++type)
        QCoreApplication::sendPostedEvents(CAppServer::s_marshallDispatcher, type);
}

void EditorPluginHost::shutdown()
{
    // The windows' code lives in the plug-ins: every window goes first.
    for (const Window& w : std::as_const(m_windows)) {
        if (!w.window)
            continue;
        QWidget* frame = w.window.data();
        // Inside an MDI area the subwindow frame is deleted, which takes the editor window with
        // it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget()))
            frame = sub;
        delete frame;
    }
    m_windows.clear();
    // Calls the windows posted to the GUI thread run plug-in code: they are
    // delivered now (to targets that are gone), before that code is unloaded.
    deliverMarshalledCalls();
    // Every add-on is terminated and released before any library is unloaded.
    for (const auto& plugin : m_plugins) {
        plugin->addOn->GP_terminate();
        plugin->addOn->Release();
        plugin->addOn = nullptr;
    }
    for (const auto& plugin : m_plugins)
        plugin->library->unload();
    // The lists are emptied, so a second call, such as the destructor's after an explicit
    // shutdown, finds nothing left to do.
    m_plugins.clear();
    m_editors.clear();
    m_registeredCodes.clear();
}
