// The editor's undo and redo history of parameter edits made in its windows.
// A snapshot of one or more bound values, taken before an edit, goes onto
// the undo list; undo writes it back (storing, refreshing every window and
// sending it to the console) and keeps the values it replaced on the redo
// list, and redo does the reverse.
//
// A new edit empties the redo list, whose records belong to the history it
// left. A snapshot is taken before the edit it belongs to, so whether an edit
// followed is only known later: the latest snapshot stays pending until the
// next snapshot, undo or redo, and whenever the redo list is asked for or
// used meanwhile, a value of the snapshot that has changed empties it. A
// press that changed nothing keeps the redo list.

#include "mixcore/link/corvoimemapi.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "parambind/tmemproxy.h"
#include "parambind/tparaminfo.h"

#include <QBuffer>
#include <QDataStream>
#include <QRecursiveMutex>

#include <vector>

namespace {

void pinStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_3_3);
    stream.setByteOrder(QDataStream::BigEndian);
}

// Every whole record of an undo record, in order; a cut-off record at the
// end is left out.
std::vector<TParamInfo> readRecords(const QByteArray& bytes)
{
    std::vector<TParamInfo> records;
    QDataStream stream(bytes);
    pinStream(stream);
    records.reserve(static_cast<std::size_t>(bytes.size() / TParamInfo::kStreamSize));
    for (TParamInfoReader reader; reader.read(stream);)
        records.push_back(reader);
    return records;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

QBuffer* CorvoIMemAPI::buildUndoRecord(TMemProxy* const* values, int count)
{
    auto* record = new QBuffer;
    if (!values || count < 1)
        return record;
    record->open(QIODevice::WriteOnly);
    QDataStream stream(record);
    pinStream(stream);
    for (int i = 0; i < count && values[i]; ++i)
        values[i]->copyParameters(stream, 0);
    record->close();
    return record;
}

// ---------------------------------------------------------------------------
// The two lists

bool CorvoIMemAPI::pushUndoObject(QBuffer* record, bool toUndo, bool clearRedo, bool)
{
    Locker locker(*this);
    bool fresh = true;
    if (clearRedo)
        m_redo.clear();
    ++m_undoChanges;
    UndoStack& target = toUndo ? m_undo : m_redo;
    if (toUndo && !m_undo.isEmpty()) {
        // Two snapshots of the same values in a row are one record.
        QBuffer* latest = m_undo.takeFront();
        if (UndoStack::sameRecord(*record, *latest)) {
            delete latest;
            fresh = false;
        } else {
            m_undo.pushFront(latest);
        }
    }
    target.pushFront(record);
    postEditMenuChanged();
    return fresh;
}

// A snapshot from a window: the start of an edit.
HResult CorvoIMemAPI::pushUserSnapshot(QBuffer* record)
{
    Locker locker(*this);
    if (record->data().size() < TParamInfo::kStreamSize) {
        delete record; // nothing that could be restored
        return kOk;
    }
    resolvePendingEdit();
    const QByteArray bytes = record->data();
    pushUndoObject(record, true, false, false);
    m_pendingSnapshot = bytes;
    return kOk;
}

void CorvoIMemAPI::resolvePendingEdit()
{
    Locker locker(*this);
    if (m_pendingSnapshot.isEmpty())
        return;
    if (m_redo.isEmpty()) {
        m_pendingSnapshot.clear(); // nothing left to protect
        return;
    }
    // Unchanged values may still change: the snapshot stays pending.
    for (const TParamInfo& r : readRecords(m_pendingSnapshot)) {
        if (MAPI_getIndParam(r.element, r.parameter, r.channel, false, nullptr) != r.value) {
            // The snapshot was followed by an edit: the redo records belong
            // to a history that has been left.
            m_pendingSnapshot.clear();
            m_redo.clear();
            postEditMenuChanged();
            return;
        }
    }
}

void CorvoIMemAPI::postEditMenuChanged()
{
    if (MAPI_closingDown(false) == kOk)
        return;
    if (CorvoIMemAPIQObject* qself = companion())
        CMarshallDispatcher::post(new TMarshallEvent(qself, &CorvoIMemAPIQObject::emit_editMenuChanged_bridge));
}

// ---------------------------------------------------------------------------
// Slots 10 to 13, 129, 130

HResult CorvoIMemAPI::MAPI_save4undo(TMemProxy* value)
{
    if (!value)
        return kFailure;
    TMemProxy* values[1] = {value};
    return pushUserSnapshot(buildUndoRecord(values, 1));
}

HResult CorvoIMemAPI::MAPI_pushUndoObject(QBuffer* record)
{
    if (!record)
        return kFailure;
    return pushUserSnapshot(record);
}

HResult CorvoIMemAPI::MAPI_flushUndoBuffers()
{
    Locker locker(*this);
    ++m_undoChanges;
    m_undo.clear();
    m_redo.clear();
    m_pendingSnapshot.clear();
    postEditMenuChanged();
    return kOk;
}

HResult CorvoIMemAPI::MAPI_performUndoRedo(bool undo)
{
    Locker locker(*this);
    // A key or wheel step just made has its snapshot taken now, before the
    // call queued for it has run: the undo takes back that step, not the
    // edit before it.
    settleStepRun();
    // Whatever the pending snapshot saw ends here: the writes below are not
    // an edit.
    resolvePendingEdit();
    m_pendingSnapshot.clear();
    UndoStack& source = undo ? m_undo : m_redo;
    QBuffer* taken = source.takeFront();
    if (!taken) {
        postEditMenuChanged();
        return kFailure;
    }
    const QByteArray bytes = taken->data();
    delete taken;
    const std::vector<TParamInfo> records = readRecords(bytes);

    // The values about to be replaced go onto the other list.
    auto* counter = new QBuffer;
    counter->open(QIODevice::WriteOnly);
    {
        QDataStream stream(counter);
        pinStream(stream);
        for (TParamInfo r : records) {
            r.value = MAPI_getIndParam(r.element, r.parameter, r.channel, false, nullptr);
            TParamInfoWriter(r, &stream);
        }
    }
    counter->close();
    pushUndoObject(counter, !undo, false, false);

    // Stored, shown in every window and sent to the console. A write may
    // flush the history (an equaliser's flat key); nothing here points into
    // the lists any more.
    const unsigned int all = MAPI_dirtyAllFlags(nullptr);
    for (const TParamInfo& r : records)
        MAPI_setIndParam(r.element, r.parameter, r.channel, r.value, all, ePostToConsole);

    postEditMenuChanged();
    return kOk;
}

bool CorvoIMemAPI::MAPI_hasUndoData()
{
    Locker locker(*this);
    return !m_undo.isEmpty();
}

bool CorvoIMemAPI::MAPI_hasRedoData()
{
    Locker locker(*this);
    resolvePendingEdit();
    return !m_redo.isEmpty();
}
