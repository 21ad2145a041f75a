#pragma once
// TCachedData and TCacheServer: prepared-image records that controls of one
// editor window with the same sharing key use together, and the window-side
// cache that owns them.

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

// Base of a shareable prepared-image record.
class TCachedData {
public:
    TCachedData() = default;
    virtual ~TCachedData() = default;
    TCachedData(const TCachedData&) = delete;
    TCachedData& operator=(const TCachedData&) = delete;

    // Raised each time the cache hands the record out; never lowered.
    int refCount = 0;
    // The control's sharing key; cleared when the record enters the cache.
    QString key;
};

// Mix-in base of an editor window that lets its controls share records.
class TCacheServer {
public:
    TCacheServer() = default;
    // Deletes every record in the map, whatever its reference count.
    virtual ~TCacheServer();
    TCacheServer(const TCacheServer&) = delete;
    TCacheServer& operator=(const TCacheServer&) = delete;

    // Null for a null record. Otherwise the first record offered under a key
    // is kept (its key cleared); a later one is deleted and the kept one
    // answered instead. The answered record's count is raised by one.
    TCachedData* insert(const QString& key, TCachedData* record);

    int recordCount() const;

    // The nearest TCacheServer among the object and its ancestors (following
    // parent objects), or null.
    static TCacheServer* find(QObject* object);

private:
    mutable QRecursiveMutex m_lock;
    QMap<QString, TCachedData*> m_records;
};
