// Whole-channel copy, paste and move through the memory API, and the load lock.

#include "mixcore/link/channelnumbering.h"
#include "mixcore/link/corvoimemapi.h"

#include "mixcore/memory/chcopy.h"
#include "mixcore/memory/element.h"
#include "parambind/memapitask.h"
#include "platform/deskutil/nsutilities.h"

#include <QMdiArea>
#include <QMessageBox>

namespace {

// Index into elements() read by isChMoveLocked; the three constants after it are the parameter
// numbers read from that element.
constexpr std::uint32_t kBackupOperationLock = 328;
constexpr std::uint32_t kParameterLock = 4;
constexpr std::uint32_t kLockInPatch = 8;
constexpr std::uint32_t kLockInChOn = 10;

struct ModuleRange {
    std::uint16_t first, count;
};
// Consecutive select-channel ranges, one per module: select channel 90 falls in {88, 8}, so it is
// module 2, channel 2.
constexpr ModuleRange kModules[4] = {{0, 64}, {64, 24}, {88, 8}, {96, 4}};

} // namespace

std::uint16_t SelectChToModuleCh(std::uint16_t selectChannel, std::uint16_t* module)
{
    // A value of 100 or more matches no range and ends as module 0, channel 0, so callers check
    // the bound themselves.
    for (std::uint16_t m = 0; m < 4; ++m) {
        if (selectChannel >= kModules[m].first && selectChannel < kModules[m].first + kModules[m].count) {
            if (module)
                *module = m;
            return static_cast<std::uint16_t>(selectChannel - kModules[m].first);
        }
    }
    if (module)
        *module = 0;
    return 0;
}

std::uint16_t ModuleChToSelectCh(std::uint16_t module, std::uint16_t channel)
{
    // The channel is added as given without a check against the module's count: (1, 3) gives 67.
    return module < 4 ? static_cast<std::uint16_t>(kModules[module].first + channel) : 0;
}

bool CorvoIMemAPI::MAPI_canPasteCh(unsigned int selectChannel)
{
    Locker locker(*this);
    CChCopy* copy = chcopy();
    ChCopyInfo info {};
    if (!copy || !copy->HasValidData(&info))
        return false;
    std::uint16_t module = 0;
    SelectChToModuleCh(static_cast<std::uint16_t>(selectChannel), &module);
    // A paste is allowed only into the module the copy came from. The bound matters because select
    // channel 100 maps to module 0 and would otherwise match a copy taken from an input.
    return info.kind == module && selectChannel < 100;
}

HResult CorvoIMemAPI::MAPI_copyCh(unsigned int selectChannel)
{
    HResult answer = kFailure;
    {
        Locker locker(*this);
        if (CChCopy* copy = chcopy(); copy && selectChannel < 100) {
            std::uint16_t module = 0;
            const std::uint16_t channel = SelectChToModuleCh(static_cast<std::uint16_t>(selectChannel), &module);
            answer = copy->Copy(module, channel, false) == 0 ? kOk : kFailure;
        }
    }
    // Called after the lock is released, on success and on failure alike.
    postEditMenuChanged();
    return answer;
}

HResult CorvoIMemAPI::MAPI_pasteCh(unsigned int selectChannel)
{
    std::int32_t result = 0;
    {
        Locker locker(*this);
        // MAPI_canPasteCh takes the lock again inside this one. Its true answer also guarantees
        // that chcopy() is non-null for the Paste call.
        if (!MAPI_canPasteCh(selectChannel))
            return kFailure;
        std::uint16_t module = 0;
        const std::uint16_t channel = SelectChToModuleCh(static_cast<std::uint16_t>(selectChannel), &module);
        result = chcopy()->Paste(module, channel, MAPI_dirtyAllFlags(nullptr), true, false);
    }
    // Runs outside the lock, so the modal error box never blocks while the lock is held.
    return finishChannelWork(result);
}

// After a paste or a move: the error shown (on the GUI thread), the worker
// woken, and the undo history dropped after a success.
HResult CorvoIMemAPI::finishChannelWork(std::int32_t result)
{
    if (result != 0) {
        QString text;
        // The box appears only when the code translates to text and the main thread is running;
        // exec() blocks until it is dismissed.
        if (MAPI_translateErrorCode(result, &text) == kOk && NS_Utilities::mainThreadRunning()) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok,
                            MAPI_workspace(nullptr));
            box.exec();
        }
    }
    // The worker is alerted after a failure as well.
    if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
        task->alert(true);
    if (result != 0)
        return kFailure;
    // Undo history is dropped only after a successful change.
    MAPI_flushUndoBuffers();
    return kOk;
}

bool CorvoIMemAPI::isChMoveLocked() const
{
    CElement** e = elements();
    // Without elements, a move counts as locked.
    if (!e)
        return true;
    CElement* lock = e[kBackupOperationLock];
    // A zero parameter lock means unlocked, whatever the two values after it hold. Otherwise the
    // move is locked when either of those values is non-zero.
    if (lock->GetIndParamCore(0, kParameterLock, kPreviewStateAuto) == 0)
        return false;
    return lock->GetIndParamCore(0, kLockInPatch, kPreviewStateAuto) != 0
        || lock->GetIndParamCore(0, kLockInChOn, kPreviewStateAuto) != 0;
}

bool CorvoIMemAPI::MAPI_canMoveCh(unsigned int selectChannel) const
{
    Locker locker(*this);
    // Only the source channel is checked: select channels 0 to 63, the input module. The target is
    // left to ChMove.
    return chcopy() && !isChMoveLocked() && selectChannel < 64;
}

HResult CorvoIMemAPI::MAPI_moveCh(unsigned int from, unsigned int to)
{
    std::int32_t result = 0;
    {
        Locker locker(*this);
        if (!MAPI_canMoveCh(from))
            return kFailure;
        result = chcopy()->ChMove(from, to, MAPI_dirtyAllFlags(nullptr));
    }
    return finishChannelWork(result);
}

int CorvoIMemAPI::MAPI_getNumMoveChannels(unsigned int from, unsigned int to)
{
    Locker locker(*this);
    CChCopy* copy = chcopy();
    // Answers 0 when there is no copy object.
    return copy ? copy->ChMoveChannels(from, to) : 0;
}
