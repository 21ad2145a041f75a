// Undo for wheel steps and keys. A wheel step or a key changes a bound value
// without a press, so the event filter takes the undo snapshot for them
// here: one snapshot for a run of such events on one value, so that a turn
// of the wheel is one step of Edit > Undo.
//
// A run is the events on one value (the part of a control under the pointer
// for a wheel step) each within kStepRunGapMs of the one before, with no
// other change of the undo history (another snapshot, an undo or a redo) in
// between. The first event of a run notes the value's state; once it has
// done its work (a call queued behind it on the GUI thread) the state is
// pushed as a snapshot if the value has changed, so that a wheel over a
// control that does not take it, or a key that changes nothing, leaves no
// empty undo step behind.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/corvoimemapiqobject.h"
#include "parambind/tmemproxy.h"
#include "parambind/tparaminfo.h"

#include <QBuffer>
#include <QMetaObject>

#include <memory>

namespace {

// The state of one value as an undo record.
QByteArray stateOf(TMemProxy* value)
{
    TMemProxy* values[1] = {value};
    const std::unique_ptr<QBuffer> record(CorvoIMemAPI::buildUndoRecord(values, 1));
    return record->data();
}

} // namespace

void CorvoIMemAPI::noteStep(QObject* control, TMemProxy* value)
{
    if (!control || !value || value->disabledUI() || !value->isUndoEnable())
        return;
    StepRun& run = m_stepRun;
    const bool sameRun = run.control == control && run.value == value && run.last.isValid()
        && run.last.elapsed() <= kStepRunGapMs && (run.settling || run.undoChanges == m_undoChanges.load());
    if (sameRun) {
        run.last.restart();
        return;
    }
    QByteArray before = stateOf(value);
    CorvoIMemAPIQObject* qself = companion();
    if (before.size() < TParamInfo::kStreamSize || !qself) {
        run = StepRun {};
        return; // nothing that could be restored
    }
    run.control = control;
    run.value = value;
    run.before = std::move(before);
    run.settling = true;
    run.undoChanges = m_undoChanges.load();
    run.last.restart();
    // After the event: the companion, and with it this call, goes with the
    // memory API.
    QMetaObject::invokeMethod(
        qself,
        [qself] {
            if (CorvoIMemAPI* api = qself->api())
                api->settleStepRun();
        },
        Qt::QueuedConnection);
}

void CorvoIMemAPI::settleStepRun()
{
    StepRun& run = m_stepRun;
    if (!run.settling)
        return;
    run.settling = false;
    if (!run.control || stateOf(run.value) == run.before) {
        run = StepRun {};
        return;
    }
    auto* record = new QBuffer;
    record->setData(run.before);
    pushUserSnapshot(record);
    run.undoChanges = m_undoChanges.load();
}
