#include "mixcore/link/functiontables.h"

#include "guiserver/cappserver.h"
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

struct ChannelRange {
    int kind;
    int part;
    int first;
    int last;
};

// A library's parts on the console's channel numbering.
constexpr ChannelRange kChannelRanges[] = {
    {0, 0, 512, 512},   {1, 0, 512, 512},   {2, 0, 512, 512},   {3, 0, 0, 63},       {4, 0, 256, 279},
    {4, 1, 512, 519},   {4, 2, 1024, 1027}, {5, 0, 0, 63},      {6, 0, 256, 279},    {6, 1, 512, 519},
    {6, 2, 1024, 1027}, {6, 3, 1280, 1299}, {7, 0, 0, 63},      {8, 0, 0, 63},       {8, 1, 256, 279},
    {8, 2, 512, 519},   {8, 3, 1024, 1027}, {9, 0, 0, 19},      {10, 0, 0, 7},       {11, 0, 512, 512},
};

struct TFnInfo {
    std::int32_t code = 0;
};

// Under CAppServer::s_lock.
QMap<QString, TFnInfo>* g_functionTable = nullptr;
int g_functionTableUsers = 0;

} // namespace

const char* libKindName(int kind)
{
    if (kind < -32768 || kind > 32767)
        return nullptr;
    const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(kind));
    return row ? row->consoleKindName : nullptr;
}

QByteArray libKindNameBytes(int kind)
{
    const char* name = libKindName(kind);
    return name ? QByteArray(name, NS_SyncUtil::kNameWidth) : QByteArray();
}

bool libKindOfName(const QByteArray& name, int& kind)
{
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
    if (operation < 0 || operation >= int(std::size(kLibEditNames)))
        return nullptr;
    return kLibEditNames[operation];
}

int consoleNumber(int kind, int part, int index)
{
    for (const ChannelRange& row : kChannelRanges) {
        if (row.kind == kind && row.part == part)
            return row.first == row.last ? row.first : row.first + index;
    }
    return index;
}

void partAndIndex(int kind, int number, int& part, int& index)
{
    for (const ChannelRange& row : kChannelRanges) {
        if (row.kind == kind && row.first <= number && number <= row.last) {
            part = row.part;
            index = row.first == row.last ? 0 : number - row.first;
            return;
        }
    }
    part = number;
    index = 0;
}

void register_function_handlers()
{
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    if (g_functionTable) {
        ++g_functionTableUsers;
        return;
    }
    g_functionTable = new QMap<QString, TFnInfo>;
    for (const NS_SyncUtil::TFunctionLayout& row : NS_SyncUtil::functionLayouts()) {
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
    if (name.size() != NS_SyncUtil::kNameWidth)
        return 0;
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    if (!g_functionTable)
        return 0;
    const auto it = g_functionTable->constFind(QString::fromLatin1(name));
    return it == g_functionTable->constEnd() ? 0 : it->code;
}

int functionHandlerUsers()
{
    QMutexLocker<QRecursiveMutex> locker(CAppServer::s_lock);
    return g_functionTable ? g_functionTableUsers : 0;
}

} // namespace ConsoleFunctions
