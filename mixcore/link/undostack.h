#pragma once
// One list of the memory API's undo history: records of parameter values,
// the most recent at the front. The list owns its records and keeps at most
// kMaxRecords of them; a push beyond that deletes the oldest.
//
// A record is a QBuffer holding copy/paste records (TParamInfo), one per
// parameter, with nothing else around them.

#include <QList>

class QBuffer;

class UndoStack {
public:
    static constexpr qsizetype kMaxRecords = 1024;

    UndoStack() = default;
    ~UndoStack();
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    bool isEmpty() const { return m_records.isEmpty(); }
    qsizetype size() const { return m_records.size(); }
    // The most recent record; null when the list is empty.
    QBuffer* front() const { return m_records.isEmpty() ? nullptr : m_records.front(); }
    // The records, the most recent first.
    const QList<QBuffer*>& records() const { return m_records; }

    // Takes the most recent record off the list; the caller owns it. Null
    // when the list is empty.
    QBuffer* takeFront();
    // Puts a record at the front and takes it over; deletes the oldest
    // records beyond the limit. A null record is ignored.
    void pushFront(QBuffer* record);
    // Deletes every record, most recent first.
    void clear();

    // Whether two records hold the same bytes.
    static bool sameRecord(const QBuffer& a, const QBuffer& b);

private:
    QList<QBuffer*> m_records;
};
