/*
 * Wraps encoded parameter records in an undo buffer from the memory API and pushes it as one step.
 * pushCurrentValues first reads each listed parameter's present value into a copy of the list.
 */
#include "parambind/tundostep.h"

#include "parambind/imemapi.h"
#include "parambind/tparamclipboard.h"

#include <QBuffer>

namespace TUndoStep {

bool push(IMemAPI& api, const QByteArray& records)
{
    // Fewer bytes than one record leave nothing to undo.
    if (records.size() < TParamInfo::kStreamSize)
        return false;
    QBuffer* buffer = api.MAPI_createUndoObject();
    if (!buffer)
        return false;
    if (!buffer->open(QIODevice::WriteOnly) || buffer->write(records) != records.size()) {
        // The buffer is ours until a push succeeds, so each failure deletes it.
        delete buffer;
        return false;
    }
    buffer->close();
    // The memory API takes the buffer over.
    if (api.MAPI_pushUndoObject(buffer) != kOk) {
        delete buffer;
        return false;
    }
    return true;
}

bool pushCurrentValues(IMemAPI& api, const QList<TParamInfo>& parameters)
{
    QList<TParamInfo> records = parameters;
    for (TParamInfo& record : records)
        record.value = api.MAPI_getIndParam(record.element, record.parameter, record.channel, false, nullptr);
    return push(api, TParamClipboard::encodeRecords(records));
}

} // namespace TUndoStep
