#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/comprintf.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/metertables.h"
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

    m_hardState[0] = m_hardState[1] = 0;

    auto* qself = new CorvoIMemAPIQObject(this);
    setQself(qself);

    // The console-warning queue is created here once it exists.

    stopTimer(m_selRecallTimer);
    QObject::connect(&m_selRecallTimer, SIGNAL(timeout()), qself, SLOT(startSelectiveBulkReception()));

    fillMeterTables();

    reset2defaults(true);

    MAPI_setOnline(1);

    MAPI_fsNotifier(nullptr);
}

void CorvoIMemAPI::Destroy_CorvoIMemAPI()
{
    // The worker is asked to end and waited for here once it exists.

    MAPI_cancelRecall();

    if (m_recallTaskLock) {
        QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
        // The total-recall task is deleted here once it exists.
    }

    // The warning queue and the sampling-frequency notifier are deleted here
    // once they exist.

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
        // The meter observer is deleted here once it exists.
        reset2defaults(false);
    }

    if (CorvoIMemAPIQObject* qself = companion())
        qself->terminate();

    StdIMemAPI::terminate();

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

    // The total-recall task is cancelled and deleted here, under the
    // recall-task lock and before the API lock, once it exists: it may be
    // waiting for the API lock itself.

    Locker locker(*this);

    for (QMap<int, QBitArray>*& selection : m_selection) {
        delete selection;
        selection = nullptr;
    }
    stopTimer(m_selRecallTimer);

    // The worker is asked to end and waited for here once it exists; it is
    // never killed, which could leave the API lock held.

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

    CorvoCMixerMemory::Dispose(m_memory);
    delete m_tables;
    m_tables = nullptr;

    m_updateDepth = 0;
    // The sampling-frequency notifier is deleted here once it exists.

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
    }

    m_hardState[0] = m_hardState[1] = 0;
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

// Pair copy and break come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_pairCopy(short, int, int, bool)
{
    return kNotImplemented;
}

// Pair copy and break come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_pairBreak(short, int, int)
{
    return kNotImplemented;
}

// The memory's shape comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getNumElements(long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// The memory's shape comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getNumParams(short, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// The memory's shape comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getNumChannels(short, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Library data comes with library access.
HResult CorvoIMemAPI::MAPI_getLibData(bool, int, short, short, unsigned char*, int, int* written) const
{
    if (written)
        *written = 0;
    return kNotImplemented;
}

// Library data comes with library access.
HResult CorvoIMemAPI::MAPI_setLibData(int, short, short, const unsigned char*, int, bool)
{
    return kNotImplemented;
}

// Library descriptions come with library access.
HResult CorvoIMemAPI::MAPI_getLibInfo(int, short, QObject** entry, TLibData*, bool, unsigned char) const
{
    if (entry)
        *entry = nullptr;
    return kNotImplemented;
}

// Defaults, limits and values come with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getIndParamDefault(short, short, short, bool, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Defaults, limits and values come with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getIndParamMin(short, short, short, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Defaults, limits and values come with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getIndParamMax(short, short, short, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Defaults, limits and values come with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getIndParam(short, short, short, bool, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Writes come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_setIndParam(short, short, short, int, unsigned int, EPostAction)
{
    return kNotImplemented;
}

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

// Named addresses come with window binding.
HResult CorvoIMemAPI::MAPI_parse(TCompleteAddress& out, const QString*) const
{
    out.count = 0;
    out.addresses = nullptr;
    return kNotImplemented;
}

// Window binding comes with named addresses.
HResult CorvoIMemAPI::MAPI_assignServerChannel(TMemProxy*, int) const
{
    return kNotImplemented;
}

// Window binding comes with named addresses.
HResult CorvoIMemAPI::MAPI_assignServer(QObject*, int) const
{
    return kNotImplemented;
}

// The reply-handler slot comes with the parameter messages.
HResult CorvoIMemAPI::MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler*) const
{
    return kNotImplemented;
}

MemAPITask* CorvoIMemAPI::MAPI_memApiTaskObject(long* result) const
{
    // The background worker is created and started here on first request
    // once it exists; until then there is none.
    setResult(result, kFailure);
    return nullptr;
}

// Sending comes with the parameter messages.
HResult CorvoIMemAPI::MAPI_writeMIDI(const void*, int) const
{
    return kNotImplemented;
}

// Reading console messages comes with the parameter messages.
HResult CorvoIMemAPI::MAPI_readMIDI(const void*, int, bool, bool)
{
    return kNotImplemented;
}

// Direct reads come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_getIndParamDirectMemAPI(int&, short, short, short) const
{
    return kNotImplemented;
}

// Dirty queries come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_getElementDirty(short, unsigned int)
{
    return kNotImplemented;
}

// Dirty queries come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_getIndParamDirty(short, short, short, unsigned int, bool)
{
    return kNotImplemented;
}

// Value look-ups come with the value display.
int CorvoIMemAPI::MAPI_getIndFloatParam(int, float, int)
{
    return 0;
}

// Value texts come with the value display.
HResult CorvoIMemAPI::MAPI_getDisplayStringForValue(short, int, QString*, QPixmap*, int, int, short, short) const
{
    return kNotImplemented;
}

// The sampling frequency comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_frequency(long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// The fader law comes with the value display.
HResult CorvoIMemAPI::MAPI_faderConvertLinearToNonLinear(int&, short, short, int)
{
    return kNotImplemented;
}

// The fader law comes with the value display.
HResult CorvoIMemAPI::MAPI_faderConvertNonLinearToLinear(int&, short, short, int)
{
    return kNotImplemented;
}

IMemAPIxtnd* CorvoIMemAPI::MAPI_xtndInterface(long* result)
{
    setResult(result, kOk);
    return this;
}

// Symbolic names come with named addresses.
HResult CorvoIMemAPI::MAPI_translateSymbolicNames(TSymbolQuery*) const
{
    return kNotImplemented;
}

// The channel maximum comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_maxAllChannels(long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Posted parameter messages come with the parameter messages.
HResult CorvoIMemAPI::MAPI_postParamChangeMIDImsg(short, short, short, int) const
{
    return kNotImplemented;
}

// Element comparison comes with the parameter reads and writes.
bool CorvoIMemAPI::MAPI_identicalElements(short, short, short, long* result) const
{
    setResult(result, kNotImplemented);
    return false;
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

// Whole-element messages come with the element-change callback.
HResult CorvoIMemAPI::MAPI_isPostAllIndexParam(short) const
{
    return kNotImplemented;
}

// Whole-element messages come with the element-change callback.
HResult CorvoIMemAPI::MAPI_postCurrentParamChangeMIDImsg(short, short, short) const
{
    return kNotImplemented;
}

// ---------------------------------------------------------------------------
// Slots 100 to 135

// Effect types come with the parameter reads and writes.
int CorvoIMemAPI::MAPI_fxTypeName2Index(const char*, int*, long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// Effect types come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_effectTypeName(int, QString*) const
{
    return kNotImplemented;
}

// Effect types come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_effectTypeName(QString*, int) const
{
    return kNotImplemented;
}

// Effect types come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_effectIOtype(QString*, int) const
{
    return kNotImplemented;
}

// Writes come with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_setIndParamAndDirty(short, short, short, int, unsigned int)
{
    return kNotImplemented;
}

// The effect unit comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_selectedEffectUnit(long* result) const
{
    setResult(result, kNotImplemented);
    return 0;
}

// The effect unit comes with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_setCurrentEffectUnit(int, EPostAction)
{
    return kNotImplemented;
}

// Effect recall comes with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_recallEffect(int, int)
{
    return kNotImplemented;
}

// Parameter names come with the value display.
HResult CorvoIMemAPI::MAPI_getParamName(int&, int&, QString&, short&, short&, int, bool*) const
{
    return kNotImplemented;
}

// The converter patch comes with the parameter reads and writes.
int CorvoIMemAPI::MAPI_getKA316FromPatch(int, short, short, short, bool*, TSingleBaseAddress*, long* result)
{
    setResult(result, kNotImplemented);
    return 0;
}

// The converter patch comes with the parameter reads and writes.
HResult CorvoIMemAPI::MAPI_setKA316FromPatch(int, short, short, short, int)
{
    return kNotImplemented;
}

// Level metering comes with the meters.
HResult CorvoIMemAPI::MAPI_setLevelMeter(bool)
{
    return kNotImplemented;
}

// Library-file marks come with library access.
HResult CorvoIMemAPI::MAPI_setLibFileDirty(int, bool)
{
    return kNotImplemented;
}

// Library-file marks come with library access.
bool CorvoIMemAPI::MAPI_libFileDirty(int, long* result) const
{
    setResult(result, kNotImplemented);
    return false;
}

// Library-file names come with library access.
HResult CorvoIMemAPI::MAPI_setLibFileName(int, const QString&)
{
    return kNotImplemented;
}

// Library-file names come with library access.
QString CorvoIMemAPI::MAPI_libFileName(int, long* result) const
{
    setResult(result, kNotImplemented);
    return QString();
}

// Total recall comes with synchronisation.
HResult CorvoIMemAPI::MAPI_totalRecallEx(void*, bool, unsigned int, IMPClientProgressHandler*, long* result,
                                         QProgressDialog*)
{
    setResult(result, kFailure);
    return kFailure;
}

// Read-only maxima come with library access.
int CorvoIMemAPI::MAPI_getLibUserReadOnlyMax() const
{
    return 0;
}

// Read-only maxima come with library access.
bool CorvoIMemAPI::MAPI_hasLibUserReadOnlyData() const
{
    return false;
}

// Read-only maxima come with library access.
HResult CorvoIMemAPI::MAPI_setUpdateLibUserReadOnlyData(bool)
{
    return kNotImplemented;
}

// The output-EQ library flag comes with library access.
bool CorvoIMemAPI::MAPI_isOutEQLibPEQ() const
{
    return m_outEQLibPEQ != 0;
}

// The output-EQ library flag comes with library access.
HResult CorvoIMemAPI::MAPI_setOutEQLibPEQ(bool)
{
    return kNotImplemented;
}

// The initial synchronisation comes with the online state.
HResult CorvoIMemAPI::MAPI_sysSetupChanged()
{
    return kNotImplemented;
}

// Channel copy comes with channel copy and move.
bool CorvoIMemAPI::MAPI_canPasteCh(unsigned int)
{
    return false;
}

// Channel copy comes with channel copy and move.
HResult CorvoIMemAPI::MAPI_copyCh(unsigned int)
{
    return kNotImplemented;
}

// Channel copy comes with channel copy and move.
HResult CorvoIMemAPI::MAPI_pasteCh(unsigned int)
{
    return kNotImplemented;
}

// Channel move comes with channel copy and move.
HResult CorvoIMemAPI::MAPI_moveCh(unsigned int, unsigned int)
{
    return kNotImplemented;
}

// Channel move comes with channel copy and move.
int CorvoIMemAPI::MAPI_getNumMoveChannels(unsigned int, unsigned int)
{
    return 0;
}

// Software versions come with the companion's version texts.
HResult CorvoIMemAPI::MAPI_getSoftwareVersion(unsigned int, QString*)
{
    return kFailure;
}

// Undo data comes with undo and redo.
bool CorvoIMemAPI::MAPI_hasUndoData()
{
    return false;
}

// Redo data comes with undo and redo.
bool CorvoIMemAPI::MAPI_hasRedoData()
{
    return false;
}

// Name files come with channel copy and move.
HResult CorvoIMemAPI::MAPI_getCSVFileSize(unsigned short, unsigned int* size)
{
    if (size)
        *size = 0;
    return kNotImplemented;
}

// Name files come with channel copy and move.
HResult CorvoIMemAPI::MAPI_writeNameCSV(unsigned short, unsigned char*, unsigned int* length)
{
    if (length)
        *length = 0;
    return kNotImplemented;
}

// Name files come with channel copy and move.
HResult CorvoIMemAPI::MAPI_readNameCSV(unsigned short, unsigned char*, unsigned int)
{
    return kNotImplemented;
}

// The loading lock comes with channel copy and move.
bool CorvoIMemAPI::MAPI_isLoadLock() const
{
    return false;
}

// Channel move comes with channel copy and move.
bool CorvoIMemAPI::MAPI_canMoveCh(unsigned int) const
{
    return false;
}
