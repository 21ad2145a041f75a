#pragma once
// The operation lock: with kParameterLock on, the lock items of
// kBackupOperationLock keep their groups of parameters from changing; a
// library recall overrides the lock unless kRecallLock is on.
//
// The lock procedures themselves are table entries (exception_procs.h).

#include <cstdint>
#include <initializer_list>

class CElement;

namespace operationlock {

// A switch of kBackupOperationLock (channel 0) reads 1.
bool LockSwitchOn(CElement** elements, std::uint32_t parameter);

// The recall-aware rule for a lock item, with the libraries that a recall
// may override it for (the first is the rule's own library; the scene
// library may follow):
//   a recall of one of them with kRecallLock off passes (0);
//   kParameterLock and the item both on refuse (-18), and each of the
//   libraries that is recalling notes the refusal once per recall;
//   otherwise 0.
std::int32_t RecallAwareLock(CElement** elements, std::initializer_list<unsigned> libraries, std::uint32_t item);

// The plain rule: kParameterLock and the item both on refuse (-18), else 0.
std::int32_t PlainLock(CElement** elements, std::uint32_t item);

// Notes in a library that is recalling, once per recall, that the lock
// refused a recalled value.
void NoteLockedWhileRecall(CElement** elements, unsigned library);

} // namespace operationlock
