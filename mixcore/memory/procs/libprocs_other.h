/*
 * Declares the store and recall procedures that the four tables in libproc_tables.cpp place by
 * procedure number, plus two effect routing helpers. Store procedures take the elements, the
 * record and the flags; recall procedures also take the undo and recall switches. Each declaration
 * must keep that shape to fit a StoreProc or RecallProc slot. The declaration order matches the
 * table order, which makes a misplaced entry easy to spot.
 */
#pragma once
// The store and recall procedures of the patch, channel, EQ, compressor,
// effect and HA libraries and of the collections.

#include "mixcore/memory/collections/libparamrec.h"

#include <cstdint>

// Only pointers to elements are used here, so a forward declaration is enough.
class CElement;

// Pre-store procedures run before an entry is stored. They fill slots 1 to 9 of gPreStoreProcTable
// in this order.
std::int32_t InPatchPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t OutPatchPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t InChPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t OutChPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t OutEQPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t CompPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t EffectPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
// Copies the unit setup into kKA316Setup without marking it dirty.
std::int32_t HAPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
// Copies the remote's titles into the backup title channel before the store.
std::int32_t MIDIRemotePreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);

// Slots 2 and 3 of gPostStoreProcTable; the scene's procedure holds slot 1.
std::int32_t InPatchPostStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
std::int32_t OutPatchPostStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);

// These fill pre-recall slots 2 to 7 in this order; the scene's procedure holds slot 1.
std::int32_t InPatchPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t OutPatchPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t InChPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t OutChPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
// Snapshots the unit types, or turns group pairing off when current data is set.
std::int32_t HAPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
// Clears the tracking offset lock and the unit ports with flags derived from the caller's.
std::int32_t SetupPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);

// These fill post-recall slots 2 to 15 in this order; the scene's procedure holds slot 1.
std::int32_t InPatchPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t OutPatchPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t InChPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t OutChPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t OutEQPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t EffectPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
// Reports port changes, copies the units, rounds the gains of units of type 2, restores the unit
// types and sets the scene link number.
std::int32_t HAPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t SetupPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t TCEventPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
// The EQ collection procedures mark only the EQ on parameter of the recalled channel, and only
// when the resend flag survives.
std::int32_t InEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t MixEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t MatrixEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo,
                                       bool recall);
std::int32_t StereoEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo,
                                       bool recall);
// Marks the recalled effect's four titles dirty under the same condition.
std::int32_t EffectColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo,
                                     bool recall);

// The first patch point fed by each effect output, into kBackupEffectDst;
// flags: those of the recall it follows (DerivedFlags).
void SetEffectDst(CElement** elements, unsigned long flags = 0x1FFF);
// target(c, p) := first(c, p) when not 0, else second(c, p).
void SetBackupSrc(CElement** elements, unsigned long first, unsigned long second, unsigned long target,
                  unsigned long flags);
