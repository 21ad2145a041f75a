/*
 * Moves bound values between processes as fixed 10-byte records on the system clipboard.
 * copyRecords streams each value's records into one block. pasteRecords hands a single stream to
 * each target in turn, so each one consumes the records it reads. Blocks are checked to be whole
 * records before they are decoded, put on the clipboard or pasted, and only GUI-thread calls touch
 * the clipboard.
 */
#include "parambind/tparamclipboard.h"

#include "parambind/imemapi.h"
#include "parambind/tmemproxy.h"
#include "parambind/tundostep.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

namespace {

void pinStream(QDataStream& stream)
{
    // Writing and reading pin the same stream version and byte order, so a block written by one
    // process reads back the same in another.
    stream.setVersion(QDataStream::Qt_3_3);
    stream.setByteOrder(QDataStream::BigEndian);
}

// A record block is whole records only, at least one.
bool wellFormed(const QByteArray& records)
{
    // 20 bytes pass as two records; 0 or 25 bytes are rejected.
    return !records.isEmpty() && records.size() % TParamInfo::kStreamSize == 0;
}

// Pushes the current values of the targets as one undo step.
void pushUndoStep(const QList<TMemProxy*>& values)
{
    // The first value with a memory API picks the undo stack that gets the step. Values bound to
    // another API, or with undo disabled, are left out.
    IMemAPI* api = nullptr;
    for (TMemProxy* value : values) {
        if (value && value->memAPI()) {
            api = value->memAPI();
            break;
        }
    }
    if (!api)
        return;
    QList<TMemProxy*> undoable;
    for (TMemProxy* value : values) {
        if (value && value->memAPI() == api && value->isUndoEnable())
            undoable.append(value);
    }
    TUndoStep::push(*api, TParamClipboard::copyRecords(undoable));
}

} // namespace

QByteArray TParamClipboard::copyRecords(const QList<TMemProxy*>& values)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QDataStream stream(&buffer);
    pinStream(stream);
    for (TMemProxy* value : values) {
        if (value)
            value->copyParameters(stream, 0);
    }
    buffer.close();
    return bytes;
}

HResult TParamClipboard::copyToClipboard(const QList<TMemProxy*>& values)
{
    if (!TMemProxy::onGuiThread())
        return kFailure;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return kFailure;
    const QByteArray records = copyRecords(values);
    // An empty block means no value wrote a record, and nothing is put on the clipboard.
    if (!wellFormed(records))
        return kFailure;
    // The clipboard takes ownership of the MIME data.
    clipboard->setMimeData(mimeData(records));
    return kOk;
}

QList<TParamInfo> TParamClipboard::decodeRecords(const QByteArray& bytes, bool* ok)
{
    QList<TParamInfo> records;
    const bool whole = wellFormed(bytes);
    if (ok)
        *ok = whole;
    if (!whole)
        return records;
    QDataStream stream(bytes);
    pinStream(stream);
    // Each reader takes one record from the shared stream, so 30 bytes give 3 reads.
    const qsizetype total = bytes.size() / TParamInfo::kStreamSize;
    records.reserve(total);
    for (qsizetype i = 0; i < total; ++i) {
        TParamInfoReader reader(&stream);
        records.append(reader);
    }
    return records;
}

QByteArray TParamClipboard::encodeRecords(const QList<TParamInfo>& records)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    pinStream(stream);
    for (const TParamInfo& record : records)
        TParamInfoWriter(record, &stream);
    return bytes;
}

QMimeData* TParamClipboard::mimeData(const QByteArray& records)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), records);
    return data;
}

QByteArray TParamClipboard::clipboardRecords()
{
    if (!TMemProxy::onGuiThread())
        return {};
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return {};
    const QByteArray records = data->data(QString::fromLatin1(kMimeType));
    return wellFormed(records) ? records : QByteArray();
}

bool TParamClipboard::canPaste()
{
    return !clipboardRecords().isEmpty();
}

HResult TParamClipboard::pasteRecords(const QByteArray& records, const QList<TMemProxy*>& values, bool recordUndo)
{
    if (!TMemProxy::onGuiThread())
        return kFailure;
    // Checked before the values and before the undo step, so a bad block changes nothing.
    if (!wellFormed(records))
        return kInvalidArg;
    if (values.isEmpty())
        return kFailure;
    // The undo step holds the values as they were before any record is read.
    if (recordUndo)
        pushUndoStep(values);
    QDataStream stream(records);
    pinStream(stream);
    // All values read from one stream in order: two records on three plain controls fill the first
    // two and leave the third as it is.
    for (TMemProxy* value : values) {
        // Once the records are used up, the remaining values read nothing
        // whole and stay as they are.
        if (value)
            value->pasteParameters(stream, 0);
    }
    return kOk;
}

HResult TParamClipboard::pasteFromClipboard(const QList<TMemProxy*>& values, bool recordUndo)
{
    const QByteArray records = clipboardRecords();
    // Off the GUI thread clipboardRecords is empty too, so that case also answers kFailure.
    if (records.isEmpty())
        return kFailure;
    return pasteRecords(records, values, recordUndo);
}
