#pragma once
// CCorvoLibInfoBase: one library entry offered to the editor windows as an
// object with named properties. Reading a property reads the entry through
// the entry's accessor; writing one (or calling its set_ slot) performs an
// entry operation: title, protect, store, recall, clear, data transfer,
// recall-safe switch, and an undo of the changes made through the object.
// An action property (lib_store, lib_clear, ...) is written and then
// lib_recallstoreerr read: its null text means success.
//
// Every accessor call runs under the memory API's lock (recursive); an
// undo step is recorded before the lock is taken for the change. Scene
// entries are CCorvoLibInfo objects, which add the scene fields.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CorvoIMemAPI;
class ILibAccessor;
class QRecursiveMutex;

class CCorvoLibInfoBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lib_title READ lib_title WRITE set_lib_title)
    Q_PROPERTY(bool lib_protect READ lib_protect WRITE set_lib_protect)
    Q_PROPERTY(bool lib_read_only READ lib_read_only)
    Q_PROPERTY(bool lib_user_read_only READ lib_user_read_only)
    Q_PROPERTY(int lib_index_buffer READ lib_index_buffer)
    Q_PROPERTY(QByteArray lib_buffer READ lib_buffer WRITE set_lib_buffer)
    Q_PROPERTY(bool lib_clear READ lib_false WRITE set_lib_clear)
    Q_PROPERTY(bool lib_undo READ lib_undo WRITE set_lib_undo)
    Q_PROPERTY(bool lib_clear_undo READ lib_false WRITE set_lib_clear_undo)
    Q_PROPERTY(bool lib_valid READ lib_valid)
    Q_PROPERTY(bool lib_has_undo READ lib_has_undo)
    Q_PROPERTY(bool lib_recall_lib READ lib_false WRITE set_lib_recall_lib)
    Q_PROPERTY(bool lib_store READ lib_false WRITE set_lib_store)
    Q_PROPERTY(QDateTime lib_data_time READ lib_data_time WRITE set_lib_data_time)
    Q_PROPERTY(bool lib_recallorsafe READ lib_recallorsafe)
    Q_PROPERTY(bool lib_recallsafeonoff READ lib_recallsafeonoff WRITE set_lib_recallsafeonoff)
    Q_PROPERTY(QString lib_recallstoreerr READ lib_recallstoreerr)
    Q_PROPERTY(QByteArray lib_buffer_all READ lib_buffer_all WRITE set_lib_buffer_all)
    Q_PROPERTY(QByteArray lib_buffer_plugin1 READ lib_buffer_plugin1 WRITE set_lib_buffer_plugin1)
    Q_PROPERTY(QByteArray lib_buffer_plugin2 READ lib_buffer_plugin2 WRITE set_lib_buffer_plugin2)
    Q_PROPERTY(QByteArray lib_buffer_plugin3 READ lib_buffer_plugin3 WRITE set_lib_buffer_plugin3)
    Q_PROPERTY(QByteArray lib_buffer_plugin4 READ lib_buffer_plugin4 WRITE set_lib_buffer_plugin4)

public:
    // The kinds of undo step.
    enum eUndoType {
        kUndoSnapshot = 0,    // the whole entry, written back
        kUndoRecall = 3,      // a scene recall, undone through the library
        kUndoRecallRedo = 4,  // the same recall undo again, which redoes it
        kUndoTitle = 7,       // a title change
        kUndoEmpty = 8,       // the entry held no data: the undo clears it
    };
    // The undo list keeps at most this many steps; the oldest go first.
    static constexpr std::size_t kMaxUndoSteps = 64;

    // One undo step of the entry.
    class CUndoData {
    public:
        CUndoData(ILibAccessor* accessor, CCorvoLibInfoBase& owner, QRecursiveMutex* mutex);
        ~CUndoData();
        CUndoData(const CUndoData&) = delete;
        CUndoData& operator=(const CUndoData&) = delete;

        // Records what an undo of a coming change of the entry needs.
        void set(unsigned int number, eUndoType kind);
        // Undoes the step; it becomes its own inverse.
        void goDoUndo();
        bool valid() const { return m_valid; }
        eUndoType kind() const { return m_kind; }

    private:
        void freeData();

        CCorvoLibInfoBase& m_owner;
        ILibAccessor* m_accessor;
        bool m_valid = false;
        unsigned char* m_data = nullptr;
        unsigned int m_size = 0;
        unsigned int m_number = 0;
        eUndoType m_kind = kUndoSnapshot;
        QString m_title;
        QRecursiveMutex* m_mutex;
    };

    // Takes the accessor over; the mutex is the memory API's lock.
    CCorvoLibInfoBase(const CorvoIMemAPI* memApi, ILibAccessor* accessor, unsigned short number,
                      QRecursiveMutex* mutex);
    ~CCorvoLibInfoBase() override;

    QString lib_title() const;
    bool lib_protect() const;
    bool lib_read_only() const;
    bool lib_user_read_only() const;
    int lib_index_buffer() const { return m_number; }
    QByteArray lib_buffer() const;
    bool lib_undo() const;
    bool lib_valid() const;
    bool lib_has_undo() const { return !m_undoList.empty(); }
    QDateTime lib_data_time() const;
    bool lib_recallorsafe();
    bool lib_recallsafeonoff();
    QString lib_recallstoreerr() const;
    QByteArray lib_buffer_all() const;
    QByteArray lib_buffer_plugin1() const { return lib_buffer_plugin_data(0); }
    QByteArray lib_buffer_plugin2() const { return lib_buffer_plugin_data(1); }
    QByteArray lib_buffer_plugin3() const { return lib_buffer_plugin_data(2); }
    QByteArray lib_buffer_plugin4() const { return lib_buffer_plugin_data(3); }
    QByteArray lib_buffer_plugin_data(unsigned short slot) const;
    // The reading of the action properties.
    bool lib_false() const { return false; }
    // Whether the entry would take the bytes as its main record (as written
    // to lib_buffer), changing nothing: a record from outside is checked
    // before anything is written.
    Q_INVOKABLE bool lib_check_buffer(const QByteArray& record) const;

    // Records an undo step for a coming change (nothing while the undo list runs).
    void addUndo(eUndoType kind);
    ILibAccessor* accessor() const { return m_accessor.get(); }

public slots:
    void set_lib_recallsafeonoff(const bool on);
    void set_lib_title(const QString& title);
    void set_lib_protect(const bool& on);
    void set_lib_buffer(const QByteArray& bytes);
    void set_lib_recall_lib(const bool);
    void set_lib_clear(const bool);
    void set_lib_undo(const bool);
    void set_lib_clear_undo(const bool);
    void set_lib_store(const bool);
    void set_lib_data_time(const QDateTime& moment);
    void set_lib_buffer_all(const QByteArray& image);
    void set_lib_buffer_plugin1(const QByteArray& bytes) { set_lib_buffer_plugin_data(0, bytes); }
    void set_lib_buffer_plugin2(const QByteArray& bytes) { set_lib_buffer_plugin_data(1, bytes); }
    void set_lib_buffer_plugin3(const QByteArray& bytes) { set_lib_buffer_plugin_data(2, bytes); }
    void set_lib_buffer_plugin4(const QByteArray& bytes) { set_lib_buffer_plugin_data(3, bytes); }
    // The memory API's lock, for a caller that holds it across several property accesses.
    QRecursiveMutex* mutex() const { return m_mutex; }

protected:
    // Holds the memory API's lock for a scope (nothing without one).
    class Lock {
    public:
        explicit Lock(QRecursiveMutex* mutex);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        QRecursiveMutex* m_mutex;
    };

    // The first width characters of a text in Latin-1, padded with blanks to width.
    static QByteArray blankPadded(const QString& text, int width);
    unsigned short number() const { return static_cast<unsigned short>(m_number); }
    void set_lib_buffer_plugin_data(unsigned short slot, const QByteArray& bytes);
    // The main record (whole: the entry image) of an entry with data; empty otherwise.
    QByteArray readEntry(bool whole) const;
    // Writes the main record or the entry image; an empty array clears the entry.
    void writeEntry(bool whole, const QByteArray& bytes);
    // Reads the scene's recall-safe master into the two caches.
    void refreshRecallSafe();
    // The undo step of a coming change, null while the undo list runs;
    // recorded with keepUndo once the change was made.
    std::unique_ptr<CUndoData> makeUndo(eUndoType kind);
    void keepUndo(std::unique_ptr<CUndoData> step);

    std::unique_ptr<ILibAccessor> m_accessor;
    int m_number;
    QRecursiveMutex* m_mutex;
    const CorvoIMemAPI* m_memApi;
    std::vector<std::unique_ptr<CUndoData>> m_undoList;
    bool m_recallOrSafe = false;
    bool m_recallSafeOn = false;
    bool m_undoRunning = false;
    bool m_nextUndoBackward = true;
};
