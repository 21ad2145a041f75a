/*
 * Backs the link's function tables. Kind names come from the library-kind table (findLibInfo), and
 * channel numbering is passed through to LibChannels. The function-name table is a
 * reference-counted map built from the function layouts: register_function_handlers builds it on
 * the first call and only counts later calls, and unregister_function_handlers deletes it when the
 * count returns to zero. Every function that touches the map or its count holds
 * CAppServer::s_lock, and lookups answer 0 while no map exists.
 */
#include "mixcore/link/functiontables.h"

#include "guiserver/cappserver.h"
#include "mixcore/library/libchannels.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/link/coding/functionlayouts.h"

#include <QMap>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QString>

#include <cstring>

namespace ConsoleFunctions {
namespace {

constexpr const char* kLibEditNames[] = {"LibCpy__", "LibPst__", "LibClr__", "LibCut__",
                                         "LibIns__", "LibMov__", "LibEdtUd"};

struct TFnInfo {
    std::int32_t code = 0;
};

// Under CAppServer::s_lock.
QMap<QString, TFnInfo>* g_functionTable = nullptr;
int g_functionTableUsers = 0;

} // namespace

const char* libKindName(int kind)
{
    // Kinds outside the signed 16-bit range are refused before the cast to unsigned short, so a
    // kind such as 70000 cannot wrap onto another row.
    if (kind < -32768 || kind > 32767)
        return nullptr;
    const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(kind));
    return row ? row->consoleKindName : nullptr;
}

QByteArray libKindNameBytes(int kind)
{
    const char* name = libKindName(kind);
    // Exactly kNameWidth bytes are copied from the row's name, whatever NULs they hold.
    return name ? QByteArray(name, NS_SyncUtil::kNameWidth) : QByteArray();
}

bool libKindOfName(const QByteArray& name, int& kind)
{
    // Only a name of exactly kNameWidth bytes is looked up; kind is left untouched on every false
    // return.
    if (name.size() != NS_SyncUtil::kNameWidth)
        return false;
    const TCAT_ID_Plus_LibKind* row = findLibInfo(name.constData());
    if (!row)
        return false;
    kind = row->kindNumber;
    return true;
}

const char* libEditName(int operation)
{
    // Negative operations are refused as well as those past the last name.
    if (operation < 0 || operation >= int(std::size(kLibEditNames)))
        return nullptr;
    return kLibEditNames[operation];
}

int consoleNumber(int kind, int part, int index)
{
    return LibChannels::consoleNumber(kind, part, index);
}

void partAndIndex(int kind, int number, int& part, int& index)
{
    LibChannels::partAndIndex(kind, number, part, index);
}

int receptionIndex(int number)
{
    // Worked example: number 100 gives 612, number 1024 gives 1280, number 1300 gives 1556.
    return number <= 1023 ? number + 512 : number + 256;
}

int currentDataIndex(int kind, int number)
{
    constexpr int kCurrentData = 512;
    // For kinds 0, 1, 2 and 11 the number is ignored and the single current-data index is
    // returned.
    const bool single = kind == kSceneKind || kind == 1 || kind == 2 || kind == 11;
    return single ? kCurrentData : receptionIndex(number);
}

void register_function_handlers()
{
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    // A later registration only adds a reference; the layouts are read once, when the map is first
    // built.
    if (g_functionTable) {
        ++g_functionTableUsers;
        return;
    }
    g_functionTable = new QMap<QString, TFnInfo>;
    for (const NS_SyncUtil::TFunctionLayout& row : NS_SyncUtil::functionLayouts()) {
        // Only codes 1 to 26 with a nonzero read class enter the map, each keyed by the first
        // kNameWidth characters of its name.
        if (row.code >= 1 && row.code <= 26 && row.readClass != 0)
            g_functionTable->insert(QString::fromLatin1(row.name, NS_SyncUtil::kNameWidth), TFnInfo {row.code});
    }
    g_functionTableUsers = 1;
}

void unregister_function_handlers()
{
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    if (!g_functionTable || g_functionTableUsers <= 0)
        return; // an unbalanced release must not take the count below zero
    if (--g_functionTableUsers == 0) {
        delete g_functionTable;
        g_functionTable = nullptr;
    }
}

int functionHandlerCode(const QByteArray& name)
{
    // A name of the wrong width answers 0 before the lock is taken.
    if (name.size() != NS_SyncUtil::kNameWidth)
        return 0;
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    if (!g_functionTable)
        return 0;
    // fromLatin1 maps each byte to one character, which matches how the keys were built at
    // registration.
    const auto it = g_functionTable->constFind(QString::fromLatin1(name));
    return it == g_functionTable->constEnd() ? 0 : it->code;
}

int functionHandlerUsers()
{
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    return g_functionTable ? g_functionTableUsers : 0;
}

} // namespace ConsoleFunctions
