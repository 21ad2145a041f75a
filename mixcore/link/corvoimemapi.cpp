#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/comprintf.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/metertables.h"
#include "mixcore/link/onlinestate.h"
#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/names/lookuputility.h"
#include "mixcore/memory/tableglobal.h"
#include "platform/deskutil/interlocked.h"
#include "platform/deskutil/nsutilities.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRecursiveMutex>
#include <QThread>

namespace {

// Timers are stopped on their own thread.
void stopTimer(QTimer& timer)
{
    if (timer.thread() == QThread::currentThread()) {
        if (timer.isActive())
            timer.stop();
    } else {
        QMetaObject::invokeMethod(&timer, "stop", Qt::QueuedConnection);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CorvoIMemAPI* CorvoIMemAPI::Create()
{
    CorvoIMemAPI* api = nullptr;
    try {
        api = new CorvoIMemAPI;
        api->Init_CorvoIMemAPI();
        return api;
    } catch (...) {
        // Whatever was built so far is torn down again; no object is handed out.
        if (api)
            api->Destroy_CorvoIMemAPI();
        return nullptr;
    }
}

CorvoIMemAPI::CorvoIMemAPI()
{
    COMPRINTF("CorvoIMemAPI::CorvoIMemAPI() Constructor called - useCount: %ld", m_useCount);
}

CorvoIMemAPI::~CorvoIMemAPI() = default;

void CorvoIMemAPI::Init_CorvoIMemAPI()
{
    // The symbolic-name lookup gains a user; its first user builds it.
    NS_LookupUtility::AddRef();
    m_lookupUser = true;

    m_updateDepth = 0;
    m_errorTexts = nullptr;
    m_quickSends = 0;

    StdIMemAPI::initialize();
    m_functionLink = new TFunctionLink(*this);

    m_recallTask = nullptr;
    m_incomingHandler = nullptr;
    m_memory = nullptr;
    m_tables = nullptr;
    m_selection[0] = m_selection[1] = nullptr;
    m_fsNotifier = nullptr;
    m_meterObserver = nullptr;
    m_meterDataObserver = nullptr;
    m_timeCodeObserver = nullptr;

    m_recallTaskLock = new QRecursiveMutex;

    m_hardBusy = 0;

    auto* qself = new CorvoIMemAPIQObject(this);
    setQself(qself);

    createWarningStatus();

    stopTimer(m_selRecallTimer);
    QObject::connect(&m_selRecallTimer, SIGNAL(timeout()), qself, SLOT(startSelectiveBulkReception()));

    fillMeterTables();

    reset2defaults(true);

    MAPI_setOnline(1);

    MAPI_fsNotifier(nullptr);
}

void CorvoIMemAPI::Destroy_CorvoIMemAPI()
{
    stopWorker();
    if (m_functionLink)
        m_functionLink->stop();

    // A running recall is cancelled and its thread joined before anything
    // it uses goes.
    endRecallTask(false);

    deleteWarningStatus();
    deleteFsNotifier();

    MAPI_flushUndoBuffers();

    if (m_recallTaskLock) {
        // A holder finishes first.
        m_recallTaskLock->lock();
        m_recallTaskLock->unlock();
        delete m_recallTaskLock;
        m_recallTaskLock = nullptr;
    }

    {
        Locker locker(*this);
        deleteMeterObserver();
        reset2defaults(false);
    }

    if (CorvoIMemAPIQObject* qself = companion())
        qself->terminate();

    StdIMemAPI::terminate();
    delete m_functionLink;
    m_functionLink = nullptr;

    if (m_lookupUser) {
        NS_LookupUtility::Release();
        m_lookupUser = false;
    }
    delete m_errorTexts;
    m_errorTexts = nullptr;

    delete this;
}

void CorvoIMemAPI::fillMeterTables()
{
    for (const MeterTables::Table& table : MeterTables::kTables)
        m_meterTables.insert(table.key, TMeterTableInformationEntry {table.count, table.values});
}

void CorvoIMemAPI::reset2defaults(bool build)
{
    if (NS_Utilities::mainThreadRunning())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // A running recall is cancelled and its task deleted, under the
    // recall-task lock and before the API lock: it may be waiting for the
    // API lock itself.
    endRecallTask(true);

    Locker locker(*this);

    // Nothing awaited for the memory that goes lands in the new one.
    endConsoleWaits(true);

    stopWorker();

    for (QObject* entry : std::as_const(m_libEntries))
        delete entry;
    m_libEntries.clear();

    m_libFileDirty.clear();
    m_libFileName.clear();
    m_userReadOnlyMax.clear();

    setDeviceNumber(0);
    m_ignoreReadOnlyMaxMessage = 0;
    m_updateLibUserReadOnlyData = 0;
    m_outEQLibPEQ = 0;
    if (IPrefsQuery* prefs = MAPI_prefs())
        setDeviceNumber(deviceNumberFromPreference(prefs->PQ_value(Pref::DeviceNumber)));

    MAPI_flushUndoBuffers();

    detachConsoleLink();
    CorvoCMixerMemory::Dispose(m_memory);
    delete m_tables;
    m_tables = nullptr;

    m_updateDepth = 0;
    deleteFsNotifier();

    if (build) {
        m_tables = new TableGlobal(builtinTableGlobal());
        m_memory = new CorvoCMixerMemory(this);
        if (CorvoCMixerMemory::Initialize(*m_tables, *m_memory) != 0)
            CorvoCMixerMemory::Dispose(m_memory); // nothing usable was built
    }

    if (m_memory) {
        // A fresh memory neither refreshes the editors nor sends anything by itself.
        const unsigned int flags = MAPI_lcdFlags(nullptr) | MAPI_dkxFlags(nullptr);
        for (std::uint32_t i = m_memory->GetElementCount(); i-- > 0;) {
            if (CElement* element = m_memory->GetElement(i))
                element->ResetAllParamDirty(flags);
        }
        MAPI_fsNotifier(nullptr);
        attachConsoleLink();
    }

    m_hardBusy = 0;
}

void CorvoIMemAPI::dropSelectiveRequests()
{
    for (QMap<int, QBitArray>*& selection : m_selection) {
        delete selection;
        selection = nullptr;
    }
    stopTimer(m_selRecallTimer);
}

void CorvoIMemAPI::endConsoleWaits(bool sessionReplaced)
{
    Locker locker(*this);
    if (m_functionLink)
        m_functionLink->endAwaited(sessionReplaced);
    // A write that passed the port's gate before the generation ended is
    // let finish; every one after is refused there.
    m_sendLock.lock();
    m_sendLock.unlock();
    if (sessionReplaced)
        dropSelectiveRequests();
}

CorvoIMemAPI::LinkIdentity CorvoIMemAPI::linkIdentity() const
{
    LinkIdentity identity;
    identity.proxy = MAPI_ioProxy(0);
    if (identity.proxy) {
        identity.input = identity.proxy->MP_port(0);
        identity.output = identity.proxy->MP_port(1);
    }
    identity.device = deviceNumber();
    return identity;
}

HResult CorvoIMemAPI::MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved,
                                     IClientServices* services)
{
    const HResult result = StdIMemAPI::MAPI_associate(proxy, prefs, reserved, services);
    if (result != kOk)
        return result;
    // The proxy may have switched its ports since the last association (the
    // host's does so before it associates again): they are compared too.
    // From that switch on the port's gate already refuses what was meant
    // for the console before.
    const LinkIdentity now = linkIdentity();
    {
        Locker locker(*this);
        bool heard = false;
        {
            std::lock_guard<std::mutex> guard(m_identityLock);
            if (now == identity())
                return result;
            heard = m_consoleHeard.load();
        }
        // Another console. The one before stops counting as answering and
        // what was handed over for it ends first, so that nothing of it
        // passes the gate once the identity is the new console's; the new
        // one counts as answering once it has answered, and what the user
        // does meanwhile is noted (changeForConsole).
        if (heard)
            changeOnlineBits(0, OnlineState::kConsoleAnswers);
        endConsoleWaits(false);
        {
            std::lock_guard<std::mutex> guard(m_identityLock);
            // What the console before sent from now on is not taken.
            m_associations.fetch_add(1);
            m_consoleHeard.store(false);
            setIdentity(now);
        }
        // What went to the console before while it answered is not asked
        // about when this one falls silent.
        m_unconfirmed.store(0);
    }
    // A whole transfer with the console before ends (recall-task lock
    // before the API lock).
    endRecallForAnotherConsole();
    return result;
}

// ---------------------------------------------------------------------------
// Accessors

CElement** CorvoIMemAPI::elements() const
{
    return m_memory ? m_memory->GetElements() : nullptr;
}

CLibraryBase** CorvoIMemAPI::library() const
{
    return m_memory ? m_memory->GetLibraries() : nullptr;
}

CCollectionBase** CorvoIMemAPI::collection() const
{
    return m_memory ? m_memory->GetCollections() : nullptr;
}

CEffectDisp* CorvoIMemAPI::effects() const
{
    return m_memory ? m_memory->effectDisplay() : nullptr;
}

CChCopy* CorvoIMemAPI::chcopy() const
{
    return m_memory ? m_memory->GetChCopy(0) : nullptr;
}

CorvoIMemAPIQObject* CorvoIMemAPI::companion() const
{
    return qobject_cast<CorvoIMemAPIQObject*>(MAPI_qself());
}

// ---------------------------------------------------------------------------
// Slots 0 to 2

HResult CorvoIMemAPI::QueryInterface(CFUUIDBytes iid, void** out)
{
    if (!out)
        return kNoInterface;
    if (iid == CFUUIDBytes::fromUuid(IID_IUnknown) || iid == CFUUIDBytes::fromUuid(IID_IMemAPI)) {
        AddRef();
        *out = static_cast<IMemAPI*>(this);
        return kOk;
    }
    *out = nullptr;
    return kNoInterface;
}

long CorvoIMemAPI::AddRef()
{
    const long count = InterlockedExchangeAdd(&m_useCount, 1) + 1;
    COMPRINTF("CorvoIMemAPI:: AddRef() yields:%ld", count);
    return count;
}

long CorvoIMemAPI::Release()
{
    const long count = InterlockedExchangeAdd(&m_useCount, -1) - 1;
    COMPRINTF("CorvoIMemAPI::Release() yields:%ld", count);
    if (count == 0)
        Destroy_CorvoIMemAPI();
    return count;
}

// ---------------------------------------------------------------------------
// The base's abstract slots

unsigned int CorvoIMemAPI::MAPI_dirtyAllFlags(long* result) const
{
    setResult(result, kOk);
    return 0x1FFF;
}

unsigned int CorvoIMemAPI::MAPI_lcdFlags(long* result) const
{
    setResult(result, kOk);
    return 0x02;
}

unsigned int CorvoIMemAPI::MAPI_dkxFlags(long* result) const
{
    setResult(result, kOk);
    return 0x20;
}

IMemAPIxtnd* CorvoIMemAPI::MAPI_xtndInterface(long* result)
{
    setResult(result, kOk);
    return this;
}

const unsigned short* CorvoIMemAPI::MAPI_meterTable(int key, int& count, long* result) const
{
    const auto it = m_meterTables.constFind(key);
    if (it == m_meterTables.constEnd() || !it->values || it->count < 1) {
        count = 0;
        setResult(result, kFailure);
        return nullptr;
    }
    count = it->count - 1; // the last index
    setResult(result, kOk);
    return it->values;
}

// ---------------------------------------------------------------------------
// Slots 100 to 135

