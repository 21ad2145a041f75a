/*
 * Keeps a text field and a run of name parameters in step. A refresh reported on any thread only
 * raises an atomic count and posts one marshalled event. emitChanges then runs on the GUI thread,
 * rereads the parameters into m_name and emits nameChange. Edits go the other way through setName,
 * which packs the text into the parameters under the API lock. Refreshes arrive only after
 * connectMemAPI has registered the keys, and the destructor leaves them before the members are
 * destroyed.
 */
#include "parambind/tnameobserver.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "parambind/memapitask.h"

#include <QLineEdit>
#include <QMetaObject>

#include <algorithm>

namespace {

// Counts whole parameters, rounded toward zero and held in a byte: 16 gives 4, 4 gives 1, 3 gives
// 0, and a negative count gives 0.
quint8 parameterCount(int characters)
{
    return static_cast<quint8>(std::clamp(characters / 4, 0, 255));
}

bool hasSignal(const QObject* object, const char* signature)
{
    return object->metaObject()->indexOfSignal(signature) >= 0;
}

bool hasSlot(const QObject* object, const char* signature)
{
    return object->metaObject()->indexOfSlot(signature) >= 0;
}

} // namespace

TNameObserver::TNameObserver(QObject* parent, const QString& namedAddress, int firstChars, int lastChars)
    : QObject(parent)
    , m_first(parameterCount(firstChars))
    , m_second(parameterCount(lastChars))
{
    setNamedAddress(namedAddress);
}

TNameObserver::~TNameObserver()
{
    m_registeredKeys.leave(this);
    setConnected(false);
}

TNameObserver* TNameObserver::CreateAndConnect(QObject* field, const QString& namedAddress, bool longName)
{
    if (!field)
        return nullptr;
    // A first count of 0 and a last count of 16 or 4 give a name of four parameters (long) or one
    // (short).
    auto* observer = new TNameObserver(field, namedAddress, 0, longName ? 16 : 4);
    const char* accept = longName ? SLOT(setLongNameFromParent()) : SLOT(setShortNameFromParent());
    if (hasSignal(field, "returnPressed()"))
        QObject::connect(field, SIGNAL(returnPressed()), observer, accept);
    if (hasSignal(field, "acceptEdit()"))
        QObject::connect(field, SIGNAL(acceptEdit()), observer, accept);
    if (hasSignal(field, "abortEdit()"))
        QObject::connect(field, SIGNAL(abortEdit()), observer, SLOT(reloadValues()));
    if (hasSlot(field, "setText(QString)"))
        QObject::connect(observer, SIGNAL(nameChange(QString)), field, SLOT(setText(QString)));
    return observer;
}

void TNameObserver::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!onGuiThread() || !memAPIReady() || !api || !isConnected())
        return;
    // The name's own parameters, from the address's parameter on: a change
    // of any of them refreshes the name, and nothing else does.
    m_registeredKeys.leave(this);
    // Leaving just before keeps a repeated connect from listing every key twice. For a long name
    // from CreateAndConnect this covers parameter to parameter + 3; enter skips keys that do not
    // fit.
    for (int p = parameter + m_first; p < parameter + m_second; ++p)
        m_registeredKeys.enter(this, element, p, channel);
    // readName queues only on a change, so the extra call makes sure the field is told even when
    // the name is unchanged. The shared count folds both calls into one posted event.
    readName(true);
    queueEmission();
}

void TNameObserver::disconnectMemAPI()
{
    if (memAPIReady() && isConnected() && memAPI())
        m_registeredKeys.leave(this);
    setConnected(false);
}

void TNameObserver::readName(bool queue)
{
    IMemAPI* api = memAPI();
    if (!onGuiThread() || !api || !memAPIReady())
        return;
    QString text;
    bool ended = false;
    // Takes the top byte first and stops at the first zero byte: a word 0x41420000 gives "AB" and
    // ends the read, while a 16-character name reads all four words.
    for (int i = 0; i < m_second && !ended; ++i) {
        const quint32 word = static_cast<quint32>(api->MAPI_getIndParam(element, parameter + i, channel, false, nullptr));
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto byte = static_cast<unsigned char>((word >> shift) & 0xFF);
            if (byte == 0) {
                ended = true;
                break;
            }
            text.append(QChar::fromLatin1(static_cast<char>(byte)));
        }
    }
    if (text != m_name) {
        m_name = text;
        if (queue)
            queueEmission();
    }
}

void TNameObserver::queueEmission()
{
    // fetch_add answers the old count, so only the call that lifts it from 0 posts. Later calls
    // only raise it until emitChanges sets it back to 0.
    if (m_pendingEmission.fetch_add(1) != 0)
        return; // one emission is on its way already
    if (!CAppServer::s_marshallDispatcher) {
        // Nothing can run on the GUI thread: keep no count that would block
        // every later emission.
        m_pendingEmission.store(0);
        return;
    }
    CMarshallDispatcher::post(new TMarshallEvent(this, &TNameObserver::emitChanges_bridge));
}

void TNameObserver::emitChanges_bridge(QObject* target)
{
    if (auto* observer = dynamic_cast<TNameObserver*>(target))
        observer->emitChanges();
}

void TNameObserver::emitChanges()
{
    // A count of 0 means this emission was already handled; nothing is read or emitted.
    if (m_pendingEmission.load() <= 0)
        return;
    m_pendingEmission.store(0);
    // A change reported from here on queues the next emission itself; the
    // reading does not queue one more for the change this emission shows.
    readName(false);
    // Copied so that both signals carry the same text even if a slot of the first one calls
    // setName and changes m_name.
    const QString name = m_name;
    emit nameChange(shortFlag(), name);
    emit nameChange(name);
}

void TNameObserver::process(const quint8*, int operation, quint32)
{
    // Operations 1 to 4 (reset, paste, copy) are ignored, and the bytes and extra word go unused.
    if (operation != eRefresh || !memAPIReady() || !memAPI())
        return;
    // On every thread, the GUI thread included: the name is read when the
    // emission runs.
    queueEmission();
}

void TNameObserver::setNamedAddress(const QString& text)
{
    TMemProxy::setNamedAddress(text);
}

void TNameObserver::setUndoEnable(bool enable)
{
    TMemProxy::setUndoEnable(enable);
}

void TNameObserver::setNumDefaultKind(int kind)
{
    TMemProxy::setNumDefaultKind(kind);
}

void TNameObserver::setLongName(const QString& name)
{
    setName(false, name);
}

void TNameObserver::setShortName(const QString& name)
{
    setName(true, name);
}

void TNameObserver::setShortNameFromParent()
{
    // Only a QLineEdit parent is read. Any other field that sends acceptEdit writes nothing, and
    // dropping focus ends the edit.
    if (auto* edit = qobject_cast<QLineEdit*>(parent())) {
        setShortName(edit->text());
        edit->clearFocus();
    }
}

void TNameObserver::setLongNameFromParent()
{
    if (auto* edit = qobject_cast<QLineEdit*>(parent())) {
        setLongName(edit->text());
        edit->clearFocus();
    }
}

void TNameObserver::setName(bool shortName, const QString& name)
{
    // Each kind of name goes only to an observer of that kind: a long name
    // written through a short-name observer would overwrite the three
    // parameters behind the short name.
    if (shortName != isShortNameObserver())
        return;
    // m_name is set before the writes and is emitted even without a memory API, so the field shows
    // the edit either way.
    if (name == m_name)
        return;
    m_name = name;
    IMemAPI* api = memAPI();
    if (api && memAPIReady()) {
        const bool locked = api->MAPI_lock(true) == kOk;
        // Suspending notifications keeps each of the one or four writes from refreshing observers
        // on its own.
        api->MAPI_suspendNotifications(true);
        // Uses 4 characters for a short name and 16 for a long one. As a short name, "AB" packs
        // 'A', 'B' and two blanks into 0x41422020, which is written at position 3 to parameter +
        // 0. Text beyond the count is not written.
        const int characters = 4 * (shortName ? 1 : 4);
        const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
        quint32 word = 0;
        for (int position = 0; position < characters; ++position) {
            const char16_t code = position < name.size() ? name.at(position).unicode() : u' ';
            const quint32 byte = code > 255 ? 0u : static_cast<quint32>(code & 0xFF);
            word = (word << 8) | byte;
            if (position % 4 == 3) {
                api->MAPI_setIndParam(element, static_cast<short>(parameter + position / 4), channel,
                                      static_cast<int>(word), flags, IMemAPI::ePostToConsole);
                word = 0;
            }
        }
        api->MAPI_suspendNotifications(false);
        // One refresh for the whole name instead of one per parameter.
        if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr); task && api->MAPI_blocked() != kOk)
            task->alertProxy(element, parameter + m_first, channel);
        if (locked)
            api->MAPI_lock(false);
    }
    const QString stored = m_name;
    emit nameChange(shortName, stored);
    emit nameChange(stored);
}

void TNameObserver::reloadValues()
{
    // An aborted edit rereads the stored name through the refresh path. Nothing happens while the
    // memory API is not ready.
    process(nullptr, eRefresh, 0);
}
