// The operation lock and the procedures that apply it.
#include "mixcore/memory/routing/operationlock.h"

#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/routing/outputisolation.h"

using namespace excid;

namespace operationlock {

// Reads channel 0 of kBackupOperationLock at the given parameter. The parameter is either a master
// switch (kParameterLock, kRecallLock) or one lock item. Only a stored value of exactly 1 counts
// as on.
bool LockSwitchOn(CElement** elements, std::uint32_t parameter)
{
    return exc::Value(elements, kBackupOperationLock, 0, parameter) == 1;
}

// Does nothing when the library is null or not recalling. IsParamLockedWhileRecall is checked
// before the flag is set, so several refusals in the same recall set the flag only once.
void NoteLockedWhileRecall(CElement** elements, unsigned library)
{
    CLibraryBase* lib = exc::Library(elements, library);
    if (lib && lib->GetLibRecalling(nullptr) && !lib->IsParamLockedWhileRecall())
        lib->SetParamLockedWhileRecall();
}

// The order of the steps is the rule. The recall test comes first, so a recall with kRecallLock
// off passes even when kParameterLock and the item are both on. Example: the scene library is
// recalling and kRecallLock is off, so the result is kOk. Another example: nothing is recalling,
// and kParameterLock and the item are on, so the result is kLocked.
std::int32_t RecallAwareLock(CElement** elements, std::initializer_list<unsigned> libraries, std::uint32_t item)
{
    bool recalling = false;
    for (unsigned library : libraries)
        recalling = recalling || exc::LibRecalling(elements, library);
    if (recalling && !LockSwitchOn(elements, kRecallLock))
        return MemResult::kOk;
    if (!LockSwitchOn(elements, kParameterLock) || !LockSwitchOn(elements, item))
        return MemResult::kOk;
    // Runs only after a refusal. Libraries that are not recalling are skipped inside
    // NoteLockedWhileRecall, so every listed library can be passed here.
    for (unsigned library : libraries)
        NoteLockedWhileRecall(elements, library);
    return MemResult::kLocked;
}

// Ignores recalls entirely: a library recall cannot override this rule, whatever kRecallLock
// holds.
std::int32_t PlainLock(CElement** elements, std::uint32_t item)
{
    return LockSwitchOn(elements, kParameterLock) && LockSwitchOn(elements, item) ? MemResult::kLocked
                                                                                   : MemResult::kOk;
}

} // namespace operationlock

using operationlock::PlainLock;
using operationlock::RecallAwareLock;
namespace Category = outputisolation::Category;

std::int32_t InChOnExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    // While a channel is being moved, its on switch may change regardless of the lock.
    if (exc::ChannelMoving(elements))
        return MemResult::kOk;
    return RecallAwareLock(elements, {kSceneLibrary}, kLockInChOn);
}

std::int32_t OutChOnExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Isolation is tested first. Any nonzero code it returns is final, and the lock is not
    // consulted.
    if (const std::int32_t code = outputisolation::IsolateExceptionProcSub(elements, rec, Category::kChannelOn))
        return code;
    return RecallAwareLock(elements, {kSceneLibrary}, kLockOutChOn);
}

std::int32_t MixToStOnExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    // As above, an isolation refusal takes precedence over the operation lock.
    if (const std::int32_t code = IsolateOutputExceptionProc(elements, rec, dirty))
        return code;
    return RecallAwareLock(elements, {kSceneLibrary}, kLockMixToStOn);
}

std::int32_t DCAMuteOnExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    return RecallAwareLock(elements, {kSceneLibrary}, kLockDCAMuteOn);
}

std::int32_t InPatchExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    if (exc::ChannelMoving(elements))
        return MemResult::kOk;
    // A recall of either the input patch library or the scene library can override this item.
    return RecallAwareLock(elements, {kInPatchLibrary, kSceneLibrary}, kLockInPatch);
}

std::int32_t OutPatchExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    return RecallAwareLock(elements, {kOutPatchLibrary, kSceneLibrary}, kLockOutPatch);
}

std::int32_t DitherExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    return PlainLock(elements, kLockDither);
}

std::int32_t WCExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    return PlainLock(elements, kLockWCSetup);
}

std::int32_t VSCOnExceptionProc(CElement** elements, ElemParamRec*, unsigned long)
{
    return PlainLock(elements, kLockSysConfig);
}

// The phantom master of head-amp channels 0 to 8 is not part of the system
// configuration lock.
std::int32_t PhantomMasterExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // Channels 0 to 8 always pass. From channel 9 up, the system configuration item decides, with
    // no recall override.
    if (rec->channel < 9)
        return MemResult::kOk;
    return PlainLock(elements, kLockSysConfig);
}

// The system configuration: surround mode, centre bus, pair mode, pan law,
// cascade and NXB connection, mix types.
std::int32_t MixerSetupExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    // The centre bus is tested for isolation as a whole output (stereo channel 2 in OutputOf)
    // before any lock rule.
    if (rec->element == kSceneCenterBusControl) {
        if (const std::int32_t code = outputisolation::IsolateExceptionProcSub(elements, rec, Category::kWhole))
            return code;
    }
    const bool sceneRecalling = exc::LibRecalling(elements, kSceneLibrary);
    // For these three elements, a scene recall with kRecallLock, kParameterLock and kLockSysConfig
    // all on is refused and noted in the scene library. This has to come before the
    // scene-parameter pass below, which would otherwise let the recall through.
    if (rec->element == kSceneSurroundMode || rec->element == kSceneCenterBusControl || rec->element == kMixType) {
        if (sceneRecalling && operationlock::LockSwitchOn(elements, kRecallLock)
            && operationlock::LockSwitchOn(elements, kParameterLock)
            && operationlock::LockSwitchOn(elements, kLockSysConfig)) {
            operationlock::NoteLockedWhileRecall(elements, kSceneLibrary);
            return MemResult::kLocked;
        }
    }
    const CElement* written = exc::Element(elements, rec->element);
    // Any other scene parameter written by a scene recall passes, whatever the lock switches hold.
    // If the element lookup returns null, the write falls through to the plain rule.
    if (written && written->IsSceneParam() && sceneRecalling)
        return MemResult::kOk;
    return PlainLock(elements, kLockSysConfig);
}
