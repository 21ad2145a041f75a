/*
 * Presents one library entry as a Qt object whose property reads and writes become calls on the
 * entry's ILibAccessor, most of them made while the shared recursive mutex is held through the
 * scoped Lock. Before most changes a CUndoData step captures what is needed to reverse them (the
 * whole entry image, a recall, or the title), and keepUndo appends it to a list capped at
 * kMaxUndoSteps. set_lib_undo replays that list. Each step turns into its own inverse, and the
 * direction alternates between calls, so the next call redoes what the last one undid. Buffers
 * handed out by the accessor are copied into QByteArray and freed here with delete[].
 */
#include "mixcore/libaccess/ccorvolibinfobase.h"

#include "mixcore/libaccess/ilibaccessor.h"
#include "mixcore/library/libstatus.h"

#include <QRecursiveMutex>

#include <cstring>

namespace {

// Bytes handed out by an accessor, freed with delete[].
QByteArray takeBytes(unsigned char* data, int size)
{
    // Copies only when the accessor gave both a pointer and a positive size; callers pass size 0
    // for a failed read, so any buffer is still freed and an empty array is returned.
    QByteArray bytes;
    if (data && size > 0)
        bytes = QByteArray(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return bytes;
}

const unsigned char* bytesOf(const QByteArray& bytes)
{
    // A read-only view of the array's bytes in the accessor's pointer type, usable only while the
    // array lives unchanged.
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

} // namespace

// ---------------------------------------------------------------- lock

CCorvoLibInfoBase::Lock::Lock(QRecursiveMutex* mutex) : m_mutex(mutex)
{
    // A null mutex makes the guard do nothing, so accessor calls then run without any lock.
    if (m_mutex)
        m_mutex->lock();
}

CCorvoLibInfoBase::Lock::~Lock()
{
    if (m_mutex)
        m_mutex->unlock();
}

// ---------------------------------------------------------------- undo steps

CCorvoLibInfoBase::CUndoData::CUndoData(ILibAccessor* accessor, CCorvoLibInfoBase& owner, QRecursiveMutex* mutex)
    : m_owner(owner), m_accessor(accessor), m_mutex(mutex)
{
}

CCorvoLibInfoBase::CUndoData::~CUndoData()
{
    freeData();
}

void CCorvoLibInfoBase::CUndoData::freeData()
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

void CCorvoLibInfoBase::CUndoData::set(unsigned int number, eUndoType kind)
{
    if (!m_accessor)
        return;
    // Any earlier image is freed and the step marked invalid before recording, so a capture that
    // fails leaves an invalid step that goDoUndo ignores.
    m_number = number;
    freeData();
    m_valid = false;
    const auto entry = static_cast<unsigned short>(number);
    switch (kind) {
    case kUndoSnapshot:
    case kUndoEmpty: {
        Lock lock(m_mutex);
        bool hasData = false;
        unsigned char* image = nullptr;
        int size = 0;
        // A snapshot is kept only when the entry holds data and its whole image reads back
        // non-empty; otherwise the step becomes kUndoEmpty, whose undo clears the entry. Asking
        // for kUndoEmpty therefore acts like kUndoSnapshot: the present state decides.
        if (m_accessor->HasValidData(entry, hasData) == kOk && hasData &&
            m_accessor->GetDataAll(entry, &image, size) == kOk && image && size > 0) {
            m_kind = kUndoSnapshot;
            // The step takes over the accessor's new[] buffer, and freeData releases it with
            // delete[].
            m_data = image;
            m_size = static_cast<unsigned int>(size);
        } else {
            delete[] image;
            m_kind = kUndoEmpty;
        }
        m_valid = true;
        break;
    }
    case kUndoRecall:
    case kUndoRecallRedo: {
        Lock lock(m_mutex);
        m_kind = kind;
        // The accessor saves what it needs to undo the coming recall; the step is valid only when
        // that succeeded.
        m_valid = m_accessor->PrepareForundo() == kOk;
        break;
    }
    case kUndoTitle:
        m_kind = kUndoTitle;
        // lib_title takes the recursive mutex itself, which is why this case holds no Lock.
        m_title = m_owner.lib_title();
        m_valid = true;
        break;
    }
}

void CCorvoLibInfoBase::CUndoData::goDoUndo()
{
    if (!m_valid || !m_accessor)
        return;
    const auto entry = static_cast<unsigned short>(m_number);
    switch (m_kind) {
    case kUndoSnapshot: {
        // Keep the saved image while the present state is recorded in its place.
        unsigned char* image = m_data;
        const unsigned int size = m_size;
        // m_data must be cleared before set() runs, because set() frees m_data; without this the
        // saved image would be deleted before it is written back.
        m_data = nullptr;
        m_size = 0;
        set(m_number, kUndoSnapshot);
        {
            Lock lock(m_mutex);
            // The capture above now holds the state being replaced, so a second goDoUndo on this
            // step redoes the change.
            m_accessor->SetDataAll(entry, image, size, ILibAccessor::kAllDirty, true);
        }
        delete[] image;
        break;
    }
    case kUndoEmpty:
        set(m_number, kUndoSnapshot);
        m_owner.set_lib_clear(true);
        break;
    case kUndoRecall:
    case kUndoRecallRedo: {
        Lock lock(m_mutex);
        const bool done = m_accessor->RecallUndo(ILibAccessor::kAllDirty, true) == kOk;
        // Whatever its kind was, the step is now a redo of the recall; a failed RecallUndo
        // invalidates it, so later replays skip it.
        m_kind = kUndoRecallRedo;
        m_valid = done;
        break;
    }
    case kUndoTitle: {
        // Swaps the saved title with the present one, so the step alternates between the two texts
        // on each replay.
        const QString present = m_owner.lib_title();
        m_owner.set_lib_title(m_title);
        m_title = present;
        break;
    }
    }
}

// ---------------------------------------------------------------- the entry object

QByteArray CCorvoLibInfoBase::blankPadded(const QString& text, int width)
{
    // left(width) keeps at most width characters and Latin-1 takes one byte each, so the count
    // added is never negative: "Mix" at width 16 gives 3 bytes plus 13 blanks.
    QByteArray field = text.left(width).toLatin1();
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

CCorvoLibInfoBase::CCorvoLibInfoBase(const CorvoIMemAPI* memApi, ILibAccessor* accessor, unsigned short number,
                                     QRecursiveMutex* mutex)
    : QObject(nullptr), m_accessor(accessor), m_number(number), m_mutex(mutex), m_memApi(memApi)
{
}

CCorvoLibInfoBase::~CCorvoLibInfoBase()
{
    // The accessor goes first, then the undo steps (which only point at it).
    m_accessor.reset();
    m_undoList.clear();
}

std::unique_ptr<CCorvoLibInfoBase::CUndoData> CCorvoLibInfoBase::makeUndo(eUndoType kind)
{
    // No step is made while set_lib_undo replays the list, so the setters it calls do not record
    // new steps.
    if (m_undoRunning || !m_accessor)
        return nullptr;
    auto step = std::make_unique<CUndoData>(m_accessor.get(), *this, m_mutex);
    // The step captures the entry as it is now, before the caller changes it.
    step->set(static_cast<unsigned int>(m_number), kind);
    return step;
}

void CCorvoLibInfoBase::keepUndo(std::unique_ptr<CUndoData> step)
{
    if (!step)
        return;
    m_undoList.push_back(std::move(step));
    // With kMaxUndoSteps at 64, pushing the 65th step drops the oldest from the front.
    if (m_undoList.size() > kMaxUndoSteps)
        m_undoList.erase(m_undoList.begin());
}

void CCorvoLibInfoBase::addUndo(eUndoType kind)
{
    keepUndo(makeUndo(kind));
}

QString CCorvoLibInfoBase::lib_title() const
{
    if (!m_accessor)
        return QString();
    // 17 zeroed bytes give the accessor 16 for the title plus a terminator; strnlen still stops at
    // 16 if none is written.
    char title[17] = {};
    Lock lock(m_mutex);
    if (m_accessor->GetTitle(number(), title) != kOk)
        return QString();
    return QString::fromLatin1(title, qsizetype(strnlen(title, 16)));
}

void CCorvoLibInfoBase::set_lib_title(const QString& text)
{
    if (!m_accessor)
        return;
    // The title is always sent as exactly 16 characters, cut or filled with blanks.
    const QByteArray title = blankPadded(text, 16);
    // When the present title reads back empty, either none is set or the read failed, and this
    // change gets no undo step.
    if (!lib_title().isEmpty())
        addUndo(kUndoTitle);
    Lock lock(m_mutex);
    m_accessor->SetTitle(number(), title.constData(), ILibAccessor::kAllDirty);
}

bool CCorvoLibInfoBase::lib_protect() const
{
    if (!m_accessor)
        return false;
    unsigned short value = 0;
    Lock lock(m_mutex);
    // Any non-zero protect value counts as on; a failed read counts as off.
    return m_accessor->GetProtect(number(), &value) == kOk && value != 0;
}

void CCorvoLibInfoBase::set_lib_protect(const bool& on)
{
    if (!m_accessor)
        return;
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    m_accessor->SetProtect(number(), on, ILibAccessor::kAllDirty);
}

bool CCorvoLibInfoBase::lib_read_only() const
{
    if (!m_accessor)
        return false;
    bool readOnly = false;
    {
        Lock lock(m_mutex);
        // The inner scope releases the lock before lib_user_read_only takes it again; a failed or
        // false answer here falls through to the user flag.
        if (m_accessor->IsReadOnly(number(), &readOnly) == kOk && readOnly)
            return true;
    }
    return lib_user_read_only();
}

bool CCorvoLibInfoBase::lib_user_read_only() const
{
    if (!m_accessor)
        return false;
    bool readOnly = false;
    Lock lock(m_mutex);
    return m_accessor->IsUserReadOnly(number(), &readOnly) == kOk && readOnly;
}

bool CCorvoLibInfoBase::lib_valid() const
{
    if (!m_accessor)
        return false;
    bool valid = false;
    Lock lock(m_mutex);
    // A failed query counts the same as no valid data.
    return m_accessor->HasValidData(number(), valid) == kOk && valid;
}

QByteArray CCorvoLibInfoBase::readEntry(bool whole) const
{
    if (!m_accessor)
        return QByteArray();
    Lock lock(m_mutex);
    bool valid = false;
    // An entry without data gives an empty array, whatever the accessor would return for it.
    if (m_accessor->HasValidData(number(), valid) != kOk || !valid)
        return QByteArray();
    unsigned char* data = nullptr;
    int size = 0;
    const HResult read =
        whole ? m_accessor->GetDataAll(number(), &data, size) : m_accessor->GetData(number(), &data, size);
    // A failed read passes size 0, so takeBytes frees any buffer and returns an empty array.
    return takeBytes(data, read == kOk ? size : 0);
}

void CCorvoLibInfoBase::writeEntry(bool whole, const QByteArray& bytes)
{
    if (!m_accessor)
        return;
    // The step is captured before the write so that it holds the state being overwritten; it is
    // dropped unless it is kept below.
    std::unique_ptr<CUndoData> undo = makeUndo(kUndoSnapshot);
    HResult written = kFailure;
    {
        Lock lock(m_mutex);
        const auto size = static_cast<unsigned int>(bytes.size());
        // An empty array clears the entry instead of writing zero bytes.
        if (bytes.isEmpty())
            written = m_accessor->Clear(number());
        else if (whole)
            written = m_accessor->SetDataAll(number(), bytesOf(bytes), size, ILibAccessor::kAllDirty, true);
        else
            written = m_accessor->SetData(number(), bytesOf(bytes), size, ILibAccessor::kAllDirty, true);
    }
    // The file side takes bytes whole or not at all: bytes it refused left
    // nothing to undo.
    if (written == kOk || !m_accessor->getFileSide())
        keepUndo(std::move(undo));
}

bool CCorvoLibInfoBase::lib_check_buffer(const QByteArray& record) const
{
    if (!m_accessor || record.isEmpty())
        return false;
    Lock lock(m_mutex);
    // CheckData only validates the bytes; the entry is left unchanged.
    return m_accessor->CheckData(number(), bytesOf(record), static_cast<unsigned int>(record.size())) == kOk;
}

QByteArray CCorvoLibInfoBase::lib_buffer() const
{
    return readEntry(false);
}

void CCorvoLibInfoBase::set_lib_buffer(const QByteArray& bytes)
{
    writeEntry(false, bytes);
}

void CCorvoLibInfoBase::set_lib_clear(const bool)
{
    if (!m_accessor)
        return;
    // The argument is ignored: every write records a snapshot and then clears the entry.
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    m_accessor->Clear(number());
}

bool CCorvoLibInfoBase::lib_undo() const
{
    // Tells only whether any step exists, not whether the next replay would undo or redo.
    return m_accessor && !m_undoList.empty();
}

void CCorvoLibInfoBase::set_lib_undo(const bool)
{
    if (!m_accessor)
        return;
    m_undoRunning = true;
    // An undo runs the steps newest first, and the following call runs them oldest first to redo,
    // since each step inverted itself. With steps A then B, the first call runs B, A; the next
    // runs A, B, which restores the state after B.
    if (m_nextUndoBackward) {
        for (auto step = m_undoList.rbegin(); step != m_undoList.rend(); ++step)
            (*step)->goDoUndo();
    } else {
        for (auto& step : m_undoList)
            step->goDoUndo();
    }
    m_undoRunning = false;
    // The direction flips after every replay, whether or not any step ran.
    m_nextUndoBackward = !m_nextUndoBackward;
}

void CCorvoLibInfoBase::set_lib_clear_undo(const bool)
{
    // Emptying the list also resets the direction, so the first replay of new steps is an undo.
    m_nextUndoBackward = true;
    m_undoList.clear();
}

void CCorvoLibInfoBase::set_lib_recall_lib(const bool)
{
    if (!m_accessor)
        return;
    // A recall step is recorded only for a scene accessor that is not on the file side; other
    // recalls cannot be undone through this object.
    if (!m_accessor->getFileSide() && m_accessor->kind() == int(LibKind::kScene))
        addUndo(kUndoRecall);
    Lock lock(m_mutex);
    m_accessor->Recall(number(), ILibAccessor::kAllDirty);
}

void CCorvoLibInfoBase::set_lib_store(const bool)
{
    if (!m_accessor)
        return;
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    // A stored scene carries the moment of its store.
    if (m_accessor->kind() == int(LibKind::kScene))
        m_accessor->updateCurrentDateTime();
    m_accessor->Store(number(), ILibAccessor::kAllDirty);
}

QDateTime CCorvoLibInfoBase::lib_data_time() const
{
    if (!m_accessor)
        return QDateTime();
    QDateTime moment;
    Lock lock(m_mutex);
    // A failed read gives an invalid QDateTime rather than a partly filled one.
    if (m_accessor->GetDateTime(number(), &moment) != kOk)
        return QDateTime();
    return moment;
}

void CCorvoLibInfoBase::set_lib_data_time(const QDateTime& moment)
{
    if (!m_accessor)
        return;
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    // Passes 0 as the flags where the other setters pass kAllDirty.
    m_accessor->SetDateTime(number(), &moment, 0);
}

void CCorvoLibInfoBase::refreshRecallSafe()
{
    if (!m_accessor)
        return;
    Lock lock(m_mutex);
    bool valid = false;
    bool on = false;
    bool recallOrSafe = false;
    // Both caches drop to false when the entry has no data or the read fails, so values from an
    // earlier read never remain.
    if (m_accessor->HasValidData(number(), valid) == kOk && valid &&
        m_accessor->GetRecallSafeMaster(number(), &on, &recallOrSafe) == kOk) {
        m_recallSafeOn = on;
        m_recallOrSafe = recallOrSafe;
    } else {
        m_recallSafeOn = m_recallOrSafe = false;
    }
}

bool CCorvoLibInfoBase::lib_recallorsafe()
{
    // Re-reads the entry on every access, so the cached value is current as of this call; the
    // refresh is why these getters are not const.
    refreshRecallSafe();
    return m_recallOrSafe;
}

bool CCorvoLibInfoBase::lib_recallsafeonoff()
{
    refreshRecallSafe();
    return m_recallSafeOn;
}

void CCorvoLibInfoBase::set_lib_recallsafeonoff(const bool on)
{
    if (!m_accessor)
        return;
    Lock lock(m_mutex);
    // No undo step is recorded for the recall-safe switch.
    m_accessor->SetRecallSafeMaster(number(), on, ILibAccessor::kAllDirty);
}

QString CCorvoLibInfoBase::lib_recallstoreerr() const
{
    // Read without taking the lock.
    return m_accessor ? m_accessor->getRecallStoreError() : QString();
}

QByteArray CCorvoLibInfoBase::lib_buffer_all() const
{
    return readEntry(true);
}

void CCorvoLibInfoBase::set_lib_buffer_all(const QByteArray& image)
{
    writeEntry(true, image);
}

QByteArray CCorvoLibInfoBase::lib_buffer_plugin_data(unsigned short slot) const
{
    if (!m_accessor)
        return QByteArray();
    unsigned char* data = nullptr;
    int size = 0;
    Lock lock(m_mutex);
    const HResult read = m_accessor->GetDataPlugin(number(), slot, &data, size);
    // A failed read passes size 0, so takeBytes frees whatever was handed out and returns an empty
    // array.
    return takeBytes(data, read == kOk ? size : 0);
}

void CCorvoLibInfoBase::set_lib_buffer_plugin_data(unsigned short slot, const QByteArray& bytes)
{
    if (!m_accessor)
        return;
    Lock lock(m_mutex);
    // An empty array empties that slot only; the rest of the entry stays.
    if (bytes.isEmpty())
        m_accessor->ClearPlugin(number(), slot, ILibAccessor::kAllDirty);
    else
        m_accessor->SetDataPlugin(number(), slot, bytesOf(bytes), static_cast<unsigned int>(bytes.size()),
                                  ILibAccessor::kAllDirty, true);
}
