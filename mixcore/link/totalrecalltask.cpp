#include "mixcore/link/totalrecalltask.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/link/editorvalueskept.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/functionreplies.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/link/paramrules.h"
#include "mixcore/link/recalllists.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/hostinterfaces.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <vector>

using namespace NS_SyncUtil;

namespace {

constexpr short kCodec = 398;
constexpr short kCodecType = 0;
constexpr short kCodecActive = 1;
constexpr short kConsoleInfo = 399;
constexpr short kStartupSyncStatus = 2;
constexpr short kLoadingStatus = 3;
constexpr short kFileAccess = 366; // kAccess, channel 1: a synchronisation runs
constexpr short kVSC = 271;
constexpr short kOutputIsolate = 274;
constexpr short kOperationLock = 328;
constexpr short kParameterLock = 4;

constexpr std::uint32_t fourcc(const char (&c)[5])
{
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16
        | std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}
constexpr std::uint32_t kNoCodec = fourcc("NONE");

// Waits for the last progress report at most this many times 10 ms.
constexpr int kFinalReportWaits = 999;

TConsoleSend transferSend(const CorvoIMemAPI* api)
{
    return TConsoleSend::of(TConsoleSend::Kind::Transfer, api ? api->requestNow().generation : 0);
}

} // namespace

// ---------------------------------------------------------------------------
// The memory API's library calls

long TMemAPIRecallLibraryAccess::limits(int kind, int recordKind, IMemAPI::TLibData& info)
{
    return m_api.MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(recordKind));
}

QByteArray TMemAPIRecallLibraryAccess::read(int kind, int index)
{
    // Read as current data, the current scene carries the scene numbers
    // (the selected and the last recalled), which the console takes from it
    // as it does from a console file; without them the console would keep
    // its own and hand them back with its current scene at the end. The
    // copy is taken under the API lock: console changes arriving meanwhile
    // land before or after it, never inside the block sent.
    return m_api.copyLibData(true, kind, index);
}

bool TMemAPIRecallLibraryAccess::hasValidData(int kind, int index)
{
    return m_api.hasValidData(kind, index);
}

long TMemAPIRecallLibraryAccess::store(int kind, int index, const QByteArray& data)
{
    // One hold of the API lock: no editor value leaves between the look at
    // what the block must not overwrite and the store.
    m_api.MAPI_lock(true);
    TEditorValuesKept kept(m_api);
    const long result =
        m_api.MAPI_setLibData(kind, static_cast<short>(index), 0,
                              data.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(data.constData()),
                              int(data.size()), true);
    if (result == kOk) {
        kept.putBack();
        // The data the editor's recall undo was taken from is replaced; the
        // console's recall undo stays as it was.
        TFunctionLink* link = m_api.functionLink();
        if (link && kind >= 0 && kind < ConsoleFunctions::kLibraryKinds)
            link->recallCrossing().recallUndoNotFollowed(kind);
    }
    m_api.MAPI_lock(false);
    return result;
}

// ---------------------------------------------------------------------------
// Construction

TTotalRecallTask::TTotalRecallTask(const TSelection* selection, CorvoIMemAPI* api, bool toConsole, unsigned int flags,
                                   IMPClientProgressHandler* progress, int device, IUnknown* context,
                                   const Setup& setup)
    : m_api(api)
    , m_send(transferSend(api))
    , m_association(api ? api->association() : 0)
    , m_toConsole(toConsole)
    , m_flags(flags)
    , m_progress(progress)
    , m_device(device)
    , m_context(context)
    , m_selection(selection ? *selection : TSelection())
    , m_hasSelection(selection != nullptr)
    , m_setup(setup)
    , m_ownAccess(*api)
    , m_access(setup.access ? setup.access : &m_ownAccess)
{
    // Progress reports are delivered on the GUI thread, whoever starts the task.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    if (m_context)
        m_context->AddRef();
    if (m_api && m_context) {
        if (IClientServices* services = m_api->MAPI_cs()) {
            if (IUnknown* component = services->CS_queryComponent(syncCompressorGuid)) {
                void* out = nullptr;
                if (component->QueryInterface(CFUUIDBytes::fromUuid(syncCompressorGuid), &out) == kOk && out)
                    m_compressor = static_cast<ISyncCompressor*>(out);
                component->Release();
            }
        }
    }
}

TTotalRecallTask::~TTotalRecallTask()
{
    // The owner ends the thread first; releases what run did not.
    wait();
    if (m_compressor)
        m_compressor->Release();
    if (m_context)
        m_context->Release();
}

// ---------------------------------------------------------------------------
// Error word, messages, progress

void TTotalRecallTask::terminate(long code)
{
    QMutexLocker locker(&m_taskLock);
    if (!m_terminated.load() && !m_consoleChanged.load())
        m_error = code;
    m_terminated = true;
}

void TTotalRecallTask::consoleChanged()
{
    QMutexLocker locker(&m_taskLock);
    if (m_terminated.load() || m_consoleChanged.exchange(true))
        return;
    m_error = kConsoleChanged;
}

long TTotalRecallTask::error() const
{
    return errorWord();
}

long TTotalRecallTask::errorWord() const
{
    QMutexLocker locker(&m_taskLock);
    return m_error;
}

void TTotalRecallTask::setError(long code)
{
    // A failure after the ports switched to another console, before the
    // memory API heard of it: the recall's messages no longer reach the
    // console it began with.
    if (code != 0 && m_api && !m_api->consoleIs(m_association))
        consoleChanged();
    QMutexLocker locker(&m_taskLock);
    // A termination's code stays, and so does the change of console.
    if (!m_terminated.load() && !m_consoleChanged.load())
        m_error = code;
}

void TTotalRecallTask::setLibraryError(long code, const char* displayName)
{
    QMutexLocker locker(&m_taskLock);
    setError(code);
    if (m_error != 0 && m_failedLibrary.isEmpty())
        m_failedLibrary = QString::fromLatin1(displayName);
}

QString TTotalRecallTask::failedLibrary() const
{
    QMutexLocker locker(&m_taskLock);
    return m_failedLibrary;
}

void TTotalRecallTask::setReceptionResult(long code, const char* displayName)
{
    QMutexLocker locker(&m_taskLock);
    m_result = code;
    m_resultLibrary = displayName;
}

void TTotalRecallTask::adoptReceptionResult()
{
    QMutexLocker locker(&m_taskLock);
    if (m_error != 0 || m_result.load() == 0)
        return;
    setError(m_result.load());
    if (m_error != 0)
        m_failedLibrary = QString::fromLatin1(m_resultLibrary ? m_resultLibrary : "");
}

bool TTotalRecallTask::stopped() const
{
    return m_terminated.load() || errorWord() != 0;
}

QString TTotalRecallTask::get_msg() const
{
    QMutexLocker locker(&m_taskLock);
    return m_message;
}

void TTotalRecallTask::set_msg(const QString& text)
{
    QMutexLocker locker(&m_taskLock);
    m_message = text;
}

int TTotalRecallTask::progressTotal() const
{
    QMutexLocker locker(&m_taskLock);
    return m_total;
}

int TTotalRecallTask::progressDone() const
{
    QMutexLocker locker(&m_taskLock);
    return m_done;
}

void TTotalRecallTask::bumpProgress(int count, const QString* text, bool post)
{
    {
        QMutexLocker locker(&m_taskLock);
        if (m_error == 0)
            m_done += count;
        if (text)
            m_message = *text;
        m_shown = m_message;
        m_shownFast = m_codecActive;
    }
    postProgress(post);
}

void TTotalRecallTask::finishProgress(const QString* text, bool post)
{
    {
        QMutexLocker locker(&m_taskLock);
        if (m_error == 0)
            m_done = m_total;
        if (text)
            m_message = *text;
        m_shown = m_message;
        m_shownFast = m_codecActive;
    }
    postProgress(post);
}

void TTotalRecallTask::postProgress(bool post)
{
    if (!post) {
        update_progress();
        return;
    }
    // At most one report waits for the GUI thread; it shows the latest state.
    if (m_pending.fetch_add(1) == 0)
        QMetaObject::invokeMethod(this, [this] { update_progress(); }, Qt::QueuedConnection);
}

void TTotalRecallTask::update_progress()
{
    m_pending = 0;
    if (!m_progress || m_terminated.load())
        return;
    int done = 0;
    int total = 0;
    QString text;
    bool fast = false;
    {
        QMutexLocker locker(&m_taskLock);
        done = m_done;
        total = m_total;
        text = m_shown;
        fast = m_shownFast;
    }
    // A step's text before its first block still holds the block counter's
    // places; the counter is left out until the transfer fills it in.
    text.remove(TBulkTransfer::blockCounterPlaces());
    if (fast)
        text = QStringLiteral("%1 via Fast Sync").arg(text);
    m_progress->progress(m_context, done, total, reinterpret_cast<const char16_t*>(text.utf16()));
}

// ---------------------------------------------------------------------------
// Parameter lists

std::vector<TPrePostParams> TTotalRecallTask::receivedLibraryStatus() const
{
    std::vector<RecallLists::ReceivedLibrary> libraries;
    if (m_hasSelection && !m_toConsole) {
        CLibraryBase** library = m_api->library();
        for (auto it = m_selection.cbegin(); it != m_selection.cend(); ++it) {
            const int kind = it.key();
            if (kind >= 0 && kind < ConsoleFunctions::kLibraryKinds && it->count(true) > 0)
                libraries.push_back({kind, library && library[kind] ? library[kind]->GetUndoSupport() : 0u});
        }
    }
    return RecallLists::libraryStatus(libraries);
}

int TTotalRecallTask::count_jobs(const TPrePostParams* list, bool oneChannel) const
{
    return RecallLists::countJobs(*m_api, list, oneChannel);
}

template <typename Address>
int TTotalRecallTask::forEachAddress(const TPrePostParams* list, bool countOnly, Address address)
{
    if (countOnly)
        return count_jobs(list, false);
    int jobs = 0;
    for (const TPrePostParams* r = list; r && r->element >= 0; ++r) {
        const int parameters = r->parameter == OnlineState::kAll ? m_api->MAPI_getNumParams(r->element, nullptr) : 1;
        int channels = 1;
        if (r->channel == OnlineState::kAll) {
            channels = m_api->MAPI_getNumChannels(r->element, nullptr);
            if (r->element == kExtraChannelsElement)
                channels += kExtraChannels;
        }
        for (int i = 0; i < parameters; ++i) {
            const short p = r->parameter == OnlineState::kAll ? short(i) : r->parameter;
            for (int k = 0; k < channels; ++k) {
                const short c = r->channel == OnlineState::kAll ? short(k) : r->channel;
                if (!address(r->element, p, c))
                    return jobs;
                ++jobs;
            }
        }
    }
    return jobs;
}

int TTotalRecallTask::query_params(int timeoutMs, const QString& format, const TPrePostParams* list, bool countOnly)
{
    setError(0);
    if (countOnly)
        return count_jobs(list, false);
    if (stopped())
        return 0;
    std::vector<TParmQueryChain::Query> queries;
    const int jobs = forEachAddress(list, false, [&](short e, short p, short c) {
        QByteArray request;
        if (encodeParamRequest(request, m_device, e, p, c) == kLinkOk && !request.isEmpty())
            queries.push_back({e, p, c, request});
        return true; // an element without a message is left out
    });
    // Each reply sends the next request from the thread that delivers it;
    // a run ends where the pacing pauses, and the next one starts there.
    TParmQueryChain::Hooks hooks;
    hooks.stop = [this] { return stopped(); };
    hooks.sent = [&](std::size_t i) {
        const TParmQueryChain::Query& q = queries[i];
        const QString text = format.arg(q.element).arg(q.parameter).arg(q.channel + 1);
        bumpProgress(1, &text, true);
    };
    std::size_t next = 0;
    while (next < queries.size() && !stopped()) {
        TParmQueryChain chain(*m_api, queries, next, hooks);
        setError(chain.run(timeoutMs));
        next = chain.next();
    }
    return jobs;
}

int TTotalRecallTask::send_params(const QString& format, const TPrePostParams* list, bool countOnly)
{
    setError(0);
    return forEachAddress(list, countOnly, [&](short e, short p, short c) {
        if (m_terminated.load())
            return false;
        const int value = m_api->MAPI_getIndParam(e, p, c, false, nullptr);
        m_api->MAPI_postParamChangeMIDImsg(e, p, c, value);
        const QString text = format.arg(e).arg(p).arg(c + 1);
        bumpProgress(1, &text, true);
        return true;
    });
}

void TTotalRecallTask::writeAndSend(short element, short parameter, short channel, int value)
{
    // Stored for the editor's windows and sent here, not by the worker.
    const unsigned int flags = m_api->MAPI_dirtyAllFlags(nullptr) & ~m_api->MAPI_dkxFlags(nullptr);
    m_api->MAPI_setIndParam(element, parameter, channel, value, flags, IMemAPI::ePostNone);
    m_api->MAPI_postParamChangeMIDImsg(element, parameter, channel, value);
}

void TTotalRecallTask::setSyncStatus(bool on)
{
    writeAndSend(kFileAccess, 0, 1, on ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The task

void TTotalRecallTask::run()
{
    // Every message of the recall goes to the console it began with, or
    // nowhere.
    TConsoleSendScope as(*m_api, m_send);
    setError(0);
    setReceptionResult(0, nullptr);
    m_clock.start();
    {
        QMutexLocker locker(&m_taskLock);
        m_total = 1;
        m_done = 0;
    }
    m_fast = m_compressor && (m_flags & kFastSyncWanted);
    const bool full = !m_hasSelection;

    // The progress total.
    int total = 1 + 2 * count_jobs(RecallLists::consoleInformation(), false);
    if (full)
        total += count_jobs(OnlineState::initialSyncList(), false) + count_jobs(RecallLists::prologue(), false)
            + count_jobs(RecallLists::epilogue(), false);
    total += send_receive_libs(true);
    const std::vector<TPrePostParams> receivedStatus = receivedLibraryStatus();
    total += count_jobs(receivedStatus.data(), false);
    if (full)
        total += 4;
    {
        QMutexLocker locker(&m_taskLock);
        m_total = total;
    }

    setSyncStatus(true);
    // From here on the editor's values that leave are newer than any block
    // received (TReadBackAnswers).
    TReadBackAnswers* answers =
        !m_toConsole && m_api->functionLink() ? &m_api->functionLink()->readBackAnswers() : nullptr;
    if (answers)
        answers->askingBlocks();

    // The console's state.
    query_params(m_setup.consoleInfoMs, QStringLiteral("Receiving Console Information...[%1:%2:%3]"),
                 RecallLists::consoleInformation(), false);
    if (full && !m_terminated.load()) {
        if (m_api->MAPI_getIndParam(kConsoleInfo, kStartupSyncStatus, 0, false, nullptr) & 0xFFF)
            setError(kStartupSync);
        else if (m_api->MAPI_getIndParam(kConsoleInfo, kLoadingStatus, 0, false, nullptr) & 0x7FFFFF)
            setError(kLoading);
        else
            setError(0);
    }

    // The codec of Fast Sync.
    bool codecRan = false;
    if (!m_fast) {
        writeAndSend(kCodec, kCodecActive, 0, 0);
    } else if (errorWord() == 0) {
        codecRan = true;
        const std::uint32_t type = std::uint32_t(m_api->MAPI_getIndParam(kCodec, kCodecType, 0, false, nullptr));
        std::uint32_t id = kNoCodec;
        if (m_compressor->codecId(&id) != kOk)
            id = kNoCodec;
        const int active = type == id && id != kNoCodec ? 1 : 0;
        writeAndSend(kCodec, kCodecActive, 0, active);
        m_codecActive = active != 0;
        NS_Utilities::milisecondDelay(m_setup.codecSettleMs);
        query_params(m_setup.consoleInfoMs, QStringLiteral("Verifying Console Information...[%1:%2:%3]"),
                     RecallLists::consoleInformation(), false);
        setError(0);
    }

    if (m_toConsole && errorWord() == 0 && m_api->MAPI_isLoadLock())
        setError(kLoadLocked);

    // The prologue, queried in both directions.
    if (full && errorWord() == 0) {
        writeAndSend(kVSC, 0, 0, 0);
        query_params(m_setup.listMs, QStringLiteral("Receiving intial Prologue...[%1:%2:%3]"),
                     OnlineState::initialSyncList(), false);
        if (errorWord() == 0)
            query_params(m_setup.listMs, QStringLiteral("Receiving Prologue...[%1:%2:%3]"), RecallLists::prologue(),
                         false);
    }

    if (errorWord() == 0) {
        set_msg(QStringLiteral("Receiving LibReadOnlyMax..."));
        setError(ConsoleFunctions::sendLibReadOnlyMaxRequest(m_api, true));
    }
    m_api->setIgnoreLibUserReadOnlyMaxMsg(true);

    if (errorWord() == 0)
        send_receive_libs(false);

    if (errorWord() == 0)
        query_params(m_setup.listMs, QStringLiteral("Receiving Library Status...[%1:%2:%3]"), receivedStatus.data(),
                     false);

    if (full && errorWord() == 0) {
        // The current scene, patches and setup arrive with nothing isolated or locked.
        const int isolate = m_api->MAPI_getIndParam(kOutputIsolate, 0, 0, false, nullptr);
        const int lock = m_api->MAPI_getIndParam(kOperationLock, kParameterLock, 0, false, nullptr);
        m_api->MAPI_setIndParam(kOutputIsolate, 0, 0, 0, 0, IMemAPI::ePostNone);
        m_api->MAPI_setIndParam(kOperationLock, kParameterLock, 0, 0, 0, IMemAPI::ePostNone);
        long last = 0;
        for (int kind : {0, 1, 2, -1}) {
            last = request_current_library(kind);
            if (last != 0)
                break;
        }
        setError(last);
        m_api->MAPI_setIndParam(kOutputIsolate, 0, 0, isolate, 0, IMemAPI::ePostNone);
        m_api->MAPI_setIndParam(kOperationLock, kParameterLock, 0, lock, 0, IMemAPI::ePostNone);
    }

    m_api->setIgnoreLibUserReadOnlyMaxMsg(false);
    ConsoleFunctions::sendLibReadOnlyMaxRequest(m_api, false);
    m_api->MAPI_setUpdateLibUserReadOnlyData(false);

    if (full && errorWord() == 0) {
        if (m_toConsole)
            send_params(QStringLiteral("Sending Epilogue...[%1:%2:%3]"), RecallLists::epilogue(), false);
        else
            query_params(m_setup.listMs, QStringLiteral("Receiving Epilogue...[%1:%2:%3]"), RecallLists::epilogue(),
                         false);
    }

    if (codecRan) {
        writeAndSend(kCodec, kCodecActive, 0, 0);
        m_codecActive = false;
    }

    setSyncStatus(false);
    if (full && errorWord() == 0)
        m_api->clearHardWasBusyFlag();
    if (answers)
        answers->blocksReceived();

    adoptReceptionResult();
    // The ports switched to another console after the recall's last failure
    // could show it: the recall did not end with the console it began with.
    if (!m_api->consoleIs(m_association))
        consoleChanged();

    const long e = errorWord();
    if (!m_terminated.load()) {
        QString text;
        if (e == 0) {
            text = QStringLiteral("Operation succeeded");
        } else {
            QString reason;
            m_api->MAPI_translateErrorCode(e, &reason);
            text = QStringLiteral("Failure [%1]").arg(reason);
            // The library whose transfer stopped the recall is named.
            const QString library = failedLibrary();
            if (!library.isEmpty())
                text += QStringLiteral(" in %1").arg(library);
        }
        if (m_progress) {
            text = QStringLiteral("%1 [%2 secs]").arg(text).arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1);
            finishProgress(&text, true);
            for (int i = 0; i < kFinalReportWaits && hasPostedEvent(); ++i)
                NS_Utilities::milisecondDelay(10);
            if (hasPostedEvent())
                terminate(e); // a late report is not delivered
            else if (e != 0) {
                // Reported on the GUI thread, after the last progress report.
                IMPClientProgressHandler* progress = m_progress;
                QMetaObject::invokeMethod(this, [progress, e] { progress->progressError(nullptr, HResult(e)); },
                                          Qt::QueuedConnection);
            }
        } else {
            set_msg(text);
        }
    }

    if (m_context) {
        m_context->Release();
        m_context = nullptr;
    }
    if (m_compressor) {
        m_compressor->Release();
        m_compressor = nullptr;
    }
}
