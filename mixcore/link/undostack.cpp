/*
 * Keeps one undo list as a QList of owned QBuffer records, the most recent first: pushFront trims
 * the oldest from the back, takeFront hands ownership to the caller, and clear and the destructor
 * delete every record.
 */
#include "mixcore/link/undostack.h"

#include <QBuffer>

UndoStack::~UndoStack()
{
    clear();
}

QBuffer* UndoStack::takeFront()
{
    return m_records.isEmpty() ? nullptr : m_records.takeFirst();
}

void UndoStack::pushFront(QBuffer* record)
{
    if (!record)
        return;
    m_records.prepend(record);
    while (m_records.size() > kMaxRecords)
        delete m_records.takeLast();
}

void UndoStack::clear()
{
    while (!m_records.isEmpty())
        delete m_records.takeFirst();
}

bool UndoStack::sameRecord(const QBuffer& a, const QBuffer& b)
{
    return a.data() == b.data();
}
