#include "mixcore/link/onlinestate.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/coding/elementgroups.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/link/paramrules.h"
#include "mixcore/memory/element.h"
#include "platform/deskutil/nsutilities.h"

#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QRecursiveMutex>

#include <utility>

using namespace OnlineState;

namespace {

// Console states in the memory.
constexpr short kSetupDIOCascade = 197;
constexpr short kDIOCascadeOn = 6;
constexpr short kDIOMemSyncStatus = 10;
constexpr short kBackupFileAccess = 366;
constexpr short kAccess = 0;
constexpr short kBackupOperationLock = 328;
constexpr short kLoadLock = 16;
constexpr short kBackupBattery = 329;
constexpr short kBattery = 0;

constexpr std::int16_t kEndOfList = static_cast<std::int16_t>(0x8000);

constexpr TPrePostParams kInitialSync[] = {
    {kBackupOperationLock, kLoadLock, 0},
    {paramrules::kBackupCurrentFs, kAll, 0},
    {kBackupBattery, kBattery, 0},
    {kBackupFileAccess, kAccess, kAll},
    {kSetupDIOCascade, kDIOCascadeOn, 0},
    {kSetupDIOCascade, kDIOMemSyncStatus, 0},
    {kEndOfList, 0, 0},
};

bool fullyOnline(unsigned int word)
{
    return (word & kFullyOnline) == kFullyOnline;
}

// Before the function-message state exists (early in construction) the
// word changes under this lock.
std::mutex& fallbackOnlineLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// Loading library data into the console is locked while the console's load
// lock is on or while it runs in a cascade.
bool CorvoIMemAPI::MAPI_isLoadLock() const
{
    return MAPI_getIndParam(kBackupOperationLock, kLoadLock, 0, false, nullptr) != 0
        || MAPI_getIndParam(kSetupDIOCascade, kDIOCascadeOn, 0, false, nullptr) != 0;
}

// What a change of the online word from old to now sets off.
static void onlineTransitions(CorvoIMemAPI& api, unsigned int old, unsigned int now)
{
    if (!fullyOnline(old) && fullyOnline(now)) {
        api.initialSync();
        api.checkConfirmSync();
    }
    if (fullyOnline(old) && !fullyOnline(now)) {
        // No answer awaited from the console can come any more.
        api.endConsoleWaits(false);
        // The console's protection of its lowest user scenes and its loading
        // lock end with the link.
        api.setLibUserReadOnlyMax(0, 0, false);
        api.MAPI_setIndParam(kBackupOperationLock, kLoadLock, 0, 0, api.MAPI_dirtyAllFlags(nullptr),
                             IMemAPI::ePostNone);
    }
    if ((old & kLinkEnabled) && !(now & kLinkEnabled))
        api.resetForceOffline();
}

const TPrePostParams* OnlineState::initialSyncList()
{
    return kInitialSync;
}

// ---------------------------------------------------------------------------
// The online word

HResult CorvoIMemAPI::MAPI_setOnline(unsigned int online)
{
    unsigned int old = 0;
    {
        std::lock_guard<std::mutex> guard(m_functionLink ? m_functionLink->onlineLock() : fallbackOnlineLock());
        old = MAPI_online();
        StdIMemAPI::MAPI_setOnline(online);
    }
    onlineTransitions(*this, old, online);
    return kOk;
}

void CorvoIMemAPI::changeOnlineBits(unsigned int set, unsigned int clear)
{
    unsigned int old = 0;
    unsigned int word = 0;
    {
        std::lock_guard<std::mutex> guard(m_functionLink ? m_functionLink->onlineLock() : fallbackOnlineLock());
        old = MAPI_online();
        word = (old & ~clear) | set;
        StdIMemAPI::MAPI_setOnline(word);
    }
    onlineTransitions(*this, old, word);
}

void CorvoIMemAPI::consoleFellSilent()
{
    // Nothing passes the port's gate from here on (the generation ends, and
    // a write that passed it has finished). What the user did for the
    // console and left after the console's last answer: nothing says it
    // arrived. Unless the host switched the proxy to other ports: then it
    // left the console, which did not fall silent.
    changeOnlineBits(0, kConsoleAnswers);
    const std::uint64_t unconfirmed = m_unconfirmed.exchange(0);
    if (unconfirmed != 0 && onConsolePorts())
        notDelivered(TConsoleSend::of(TConsoleSend::Kind::Function, unsigned(unconfirmed - 1)));
}

void CorvoIMemAPI::consoleAnswered()
{
    if (isOfflineByHardState())
        changeOnlineBits(0, kConsoleAnswers);
    else
        changeOnlineBits(kConsoleAnswers, 0);
}

// ---------------------------------------------------------------------------
// Initial synchronisation

HResult CorvoIMemAPI::initialSync()
{
    Locker locker(*this);
    if (!m_memory)
        return kFailure;
    HResult result = query_params(initialSyncList());
    if (result == kOk)
        result = ConsoleFunctions::sendLibReadOnlyMaxRequest(this, false);
    if (result == kOk)
        result = ConsoleFunctions::sendSoftwareVersionRequest(this);
    // The warnings as the main window asks for them (only a workspace in a
    // main window has a status bar to show them in).
    if (result == kOk)
        result = requestWarningMessage();
    return result;
}

void CorvoIMemAPI::doInitialSync_bridge(QObject* target)
{
    auto* qself = qobject_cast<CorvoIMemAPIQObject*>(target);
    if (CorvoIMemAPI* api = qself ? qself->api() : nullptr)
        api->initialSync();
}

HResult CorvoIMemAPI::MAPI_sysSetupChanged()
{
    if (QObject* qself = MAPI_qself())
        CMarshallDispatcher::post(new TMarshallEvent(qself, &CorvoIMemAPI::doInitialSync_bridge));
    return kOk;
}

HResult CorvoIMemAPI::query_params(const TPrePostParams* list)
{
    if (!list)
        return kOk;
    for (const TPrePostParams* record = list; record->element >= 0; ++record) {
        const short element = record->element;
        int firstParam = record->parameter;
        int lastParam = record->parameter;
        if (record->parameter == kAll) {
            firstParam = 0;
            lastParam = MAPI_getNumParams(element, nullptr) - 1;
        }
        int firstChannel = record->channel;
        int lastChannel = record->channel;
        if (record->channel == kAll) {
            firstChannel = 0;
            lastChannel = MAPI_getNumChannels(element, nullptr) - 1;
            // Its all-channel requests cover four channels more than the memory has.
            if (element == NS_SyncUtil::kExtraChannelsElement)
                lastChannel += NS_SyncUtil::kExtraChannels;
        }
        for (int p = firstParam; p <= lastParam; ++p) {
            for (int c = firstChannel; c <= lastChannel; ++c) {
                const HResult result = postParamRequestMIDImsg(element, static_cast<short>(p), static_cast<short>(c));
                if (result != kOk)
                    return result;
            }
        }
    }
    return kOk;
}

// ---------------------------------------------------------------------------
// Hard states and the confirmation

bool CorvoIMemAPI::isOfflineByHardState()
{
    Locker locker(*this);
    if (!m_memory)
        return false;
    // Asked for every console message: the elements are read directly (the
    // checked read MAPI_getIndParam makes of them, without its address checks).
    const auto read = [this](int element, int parameter) {
        const CElement* e = paramElement(element);
        return e ? e->GetIndParam(0, static_cast<std::uint32_t>(parameter), false, kPreviewStateAuto) : 0;
    };
    const bool hard = read(kSetupDIOCascade, kDIOMemSyncStatus) != 0 || read(kBackupFileAccess, kAccess) != 0;
    if (hard)
        m_hardBusy = 1;
    return hard;
}

bool CorvoIMemAPI::hardWasBusy() const
{
    Locker locker(*this);
    return m_hardBusy != 0;
}

void CorvoIMemAPI::clearHardWasBusyFlag()
{
    Locker locker(*this);
    m_hardBusy = 0;
}

void CorvoIMemAPI::checkConfirmSync()
{
    // Without any lock: a note of what the link gave up asks from any thread.
    if (m_confirmPending.exchange(true))
        return;
    QObject* qself = MAPI_qself();
    if (!qself) {
        m_confirmPending.store(false);
        return;
    }
    CMarshallDispatcher::post(new TMarshallEvent(qself, &CorvoIMemAPI::confirmSync_bridge));
}

void CorvoIMemAPI::confirmSync_bridge(QObject* target)
{
    auto* qself = qobject_cast<CorvoIMemAPIQObject*>(target);
    if (CorvoIMemAPI* api = qself ? qself->api() : nullptr)
        api->confirmSync();
}

void CorvoIMemAPI::confirmSync()
{
    if (!NS_Utilities::mainThreadRunning()) {
        if (QObject* qself = MAPI_qself())
            CMarshallDispatcher::post(new TMarshallEvent(qself, &CorvoIMemAPI::confirmSync_bridge));
        else
            m_confirmPending.store(false);
        return;
    }
    // What is noted from here on posts a check of its own.
    m_confirmPending.store(false);
    // One question at a time: asked while one is open (the link left and
    // came back meanwhile), this waits until the user has answered it.
    if (m_confirmOpen) {
        m_confirmAgain = true;
        return;
    }
    bool hard = false;
    bool unsent = false;
    {
        Locker locker(*this);
        hard = m_hardBusy != 0;
    }
    // Unsent changes are asked about once the console answers again. The
    // note is taken now, and the question covers what is given up later of
    // the generations before; both come back when nobody could be asked.
    unsigned askedBefore = 0;
    if (fullyOnline(MAPI_online())) {
        std::lock_guard<std::mutex> guard(m_unsentLock);
        unsent = m_unsentChanges;
        m_unsentChanges = false;
        askedBefore = m_askedGeneration;
        if (unsent && m_functionLink)
            m_askedGeneration = m_functionLink->generation();
    }
    const auto notAsked = [&] {
        if (!unsent)
            return;
        std::lock_guard<std::mutex> guard(m_unsentLock);
        m_unsentChanges = true;
        m_askedGeneration = askedBefore;
    };
    if (!hard && !unsent)
        return;
    if (MAPI_closingDown(false) == kOk) {
        notAsked();
        return;
    }
    if (!NS_Utilities::cancelPopupWidgets()) {
        notAsked();
        return;
    }
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) {
        QMdiArea* workspace = MAPI_workspace(nullptr);
        if (workspace && workspace->isVisible())
            parent = workspace;
    }
    if (!parent) {
        // Nobody to ask now: the hard-busy flag and the note stay, and the
        // next time the link becomes fully online asks again.
        notAsked();
        return;
    }
    // The API lock is not held while the user reads the message.
    m_confirmOpen = true;
    QMessageBox::warning(parent, QString::fromLatin1(kConfirmCaption),
                         QString::fromLatin1(hard ? kConfirmText : kConfirmUnsentText));
    m_confirmOpen = false;
    if (hard) {
        Locker locker(*this);
        m_hardBusy = 0;
    }
    // What came up while the question was open and it does not cover.
    if (std::exchange(m_confirmAgain, false))
        checkConfirmSync();
}

void CorvoIMemAPI::changeForConsole()
{
    if (!fullyOnline(MAPI_online()))
        noteUnsentChanges(m_functionLink ? m_functionLink->generation() : 0);
}

bool CorvoIMemAPI::isMixElement(short element)
{
    std::uint8_t type = 0;
    int base = 0;
    return NS_SyncUtil::paramMessageType(element, type, base) && element != paramrules::kBackupKeySelect
           && element != paramrules::kConsoleInfo && element != paramrules::kCodec;
}

void CorvoIMemAPI::changeForConsole(short element)
{
    if (isMixElement(element))
        changeForConsole();
}

void CorvoIMemAPI::clearUnsentChanges()
{
    std::lock_guard<std::mutex> guard(m_unsentLock);
    m_unsentChanges = false;
}

void CorvoIMemAPI::noteUnsentChanges(unsigned generation)
{
    {
        std::lock_guard<std::mutex> guard(m_unsentLock);
        // The user was asked after that generation had ended.
        if (generation < m_askedGeneration)
            return;
        m_unsentChanges = true;
    }
    // Read after the note: a transition to fully online that this misses
    // runs its own check after it, which finds the note.
    if (fullyOnline(MAPI_online()))
        checkConfirmSync();
}

void CorvoIMemAPI::resetForceOffline()
{
    const unsigned int all = MAPI_dirtyAllFlags(nullptr);
    MAPI_setIndParam(kBackupFileAccess, kAccess, 0, 0, all, ePostNone);
    MAPI_setIndParam(kSetupDIOCascade, kDIOMemSyncStatus, 0, 0, all, ePostNone);
}
