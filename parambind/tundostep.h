#pragma once
// TUndoStep: hands a group of parameter values to a memory API as one undo
// step, so that a command that writes many values is taken back by one undo.
// The records are the copy records of TParamInfo (10 bytes each, pinned to
// Qt_3_3, big-endian), as the values' copyParameters writes them.

#include "parambind/tparaminfo.h"

#include <QByteArray>
#include <QList>

class IMemAPI;

namespace TUndoStep {

// Hands the records to the memory API as one undo step: true when it took
// them. Nothing is pushed for no records or when the memory API gives no
// undo buffer.
bool push(IMemAPI& api, const QByteArray& records);
// One undo step holding the current value of each parameter (element,
// channel and parameter of each entry; its value is not used), in order.
bool pushCurrentValues(IMemAPI& api, const QList<TParamInfo>& parameters);

} // namespace TUndoStep
