/*
 * Keeps shared records in a key-to-record map guarded by a recursive mutex. insert keeps the first
 * record for each key and deletes later duplicates. find walks an object's parent chain for the
 * cache, and the destructor deletes every record.
 */
#include "mixwidgets/controls/tcacheserver.h"

#include <QMutexLocker>

TCacheServer::~TCacheServer()
{
    QMutexLocker locker(&m_lock);
    qDeleteAll(m_records);
    m_records.clear();
}

TCachedData* TCacheServer::insert(const QString& key, TCachedData* record)
{
    if (!record)
        return nullptr;
    QMutexLocker locker(&m_lock);
    TCachedData*& slot = m_records[key];
    if (!slot) {
        slot = record;
        record->key = QString();
    } else if (slot != record) {
        delete record;
    }
    ++slot->refCount;
    return slot;
}

int TCacheServer::recordCount() const
{
    QMutexLocker locker(&m_lock);
    return int(m_records.size());
}

TCacheServer* TCacheServer::find(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* server = dynamic_cast<TCacheServer*>(o))
            return server;
    }
    return nullptr;
}
