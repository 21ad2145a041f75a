#pragma once
// TParamClipboard: copy and paste of bound values through the system
// clipboard, so that a value copied in one window (or one editor process)
// can be pasted in another.
//
// The clipboard carries the values' copy/paste records (channel, element,
// parameter as 16-bit integers and the value as a 32-bit integer, big-endian,
// 10 bytes each, no header) under a MIME type of the editor's own. Pasting
// hands the records, in order, to the target values: each value takes the
// records it reads (one for a plain control) and accepts a record only for a
// parameter that is interchangeable with its own. GUI thread only.

#include "parambind/tparaminfo.h"
#include "platform/host/com.h"

#include <QByteArray>
#include <QList>

class QMimeData;
class TMemProxy;

class TParamClipboard {
public:
    // The MIME type of the records on the clipboard.
    static constexpr const char* kMimeType = "application/x-rx8c-param-records";

    // The records of the values, in order (copyParameters of each, into a
    // stream pinned to Qt_3_3, big-endian). Null entries are skipped.
    static QByteArray copyRecords(const QList<TMemProxy*>& values);
    // Puts the records of the values on the system clipboard. 0 on success;
    // 0x80000008 when the values wrote no record, off the GUI thread or
    // without a clipboard.
    static HResult copyToClipboard(const QList<TMemProxy*>& values);

    // The records in the bytes, or none with ok false when the bytes are not
    // a whole number (at least one) of records.
    static QList<TParamInfo> decodeRecords(const QByteArray& bytes, bool* ok = nullptr);
    // The bytes of the records.
    static QByteArray encodeRecords(const QList<TParamInfo>& records);
    // A MIME container holding the records under kMimeType.
    static QMimeData* mimeData(const QByteArray& records);

    // The well-formed records on the system clipboard; empty when it holds
    // none (or no records of ours).
    static QByteArray clipboardRecords();
    // Whether the clipboard holds well-formed records of ours.
    static bool canPaste();

    // Pastes the records onto the values, in order: 0 on success;
    // 0x80000003 for bytes that are not well-formed records (nothing is
    // changed then); 0x80000008 off the GUI thread or without values. With
    // recordUndo, the targets' current values are first pushed as one undo
    // step of their memory API (values whose undo is disabled are left out).
    static HResult pasteRecords(const QByteArray& records, const QList<TMemProxy*>& values, bool recordUndo = true);
    // pasteRecords with the records on the system clipboard; 0x80000008
    // when it holds none.
    static HResult pasteFromClipboard(const QList<TMemProxy*>& values, bool recordUndo = true);
};
