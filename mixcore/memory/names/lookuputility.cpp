/*
 * Resolves element and parameter names against the static name table through a map keyed by
 * element name, and maps addresses back to names. Every public call takes s_lock. Every call
 * except terminateLookup and Release rebuilds the map when it is absent, so lookups still work
 * after terminateLookup or the last Release. initializeLookup builds the map without counting a
 * user.
 */
#include "mixcore/memory/names/lookuputility.h"

#include "mixcore/memory/names/nametable.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace NS_LookupUtility {
namespace {

struct ltstr {
    // Orders keys by string content, so find matches a name at any address, not only the table's
    // own pointer.
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using LookupMap = std::map<const char*, const NS_NameTable::ElementEntry*, ltstr>;

// The shared map and its user count. Memory APIs are created on the GUI
// thread, but lookups may come from any thread that holds an API lock, so
// the map is guarded here rather than relying on the callers.
std::mutex s_lock;
std::unique_ptr<LookupMap> s_map;
int s_users = 0;

void buildLocked()
{
    if (s_map)
        return;
    auto map = std::make_unique<LookupMap>();
    for (const auto& entry : NS_NameTable::gElementNames)
        map->emplace(entry.name, &entry); // a name already present is skipped
    s_map = std::move(map);
}

void fill(element_s& out, const NS_NameTable::ParamEntry& entry)
{
    out.element = entry.elementIndex;
    // Only the low 8 bits of the table's parameter number fit in element_s.
    out.parameter = static_cast<std::uint8_t>(entry.parameter & 0xFF);
    out.group = entry.group;
}

} // namespace

void initializeLookup()
{
    std::lock_guard guard(s_lock);
    buildLocked();
}

void terminateLookup()
{
    std::lock_guard guard(s_lock);
    // Drops the map whatever the user count; s_users is left unchanged.
    s_map.reset();
}

int AddRef()
{
    std::lock_guard guard(s_lock);
    buildLocked();
    return ++s_users;
}

int Release()
{
    std::lock_guard guard(s_lock);
    // Release at count 0 changes nothing and returns 0.
    if (s_users > 0 && --s_users == 0)
        s_map.reset();
    return s_users;
}

bool lookup(element_s& out, const char* element, const char* parameter)
{
    if (!element)
        return false;
    std::lock_guard guard(s_lock);
    buildLocked();
    const auto it = s_map->find(element);
    if (it == s_map->end())
        return false;
    const NS_NameTable::ParamEntry* run = it->second->params;
    // An element with an empty parameter run resolves to nothing, even when the parameter name is
    // null.
    if (!run->name)
        return false;
    if (!parameter) {
        fill(out, *run);
        return true;
    }
    // Linear search of the run; the first entry with a matching name wins.
    for (; run->name; ++run) {
        if (std::strcmp(run->name, parameter) == 0) {
            fill(out, *run);
            return true;
        }
    }
    return false;
}

bool reverselookup(const element_s& in, QString& element, QString& parameter)
{
    std::lock_guard guard(s_lock);
    buildLocked();
    // Walks elements in name order and takes the first whose leading parameter matches the element
    // index and group. That entry alone decides, so a position past the end of its run gives false
    // without trying later entries.
    for (const auto& [name, entry] : *s_map) {
        const NS_NameTable::ParamEntry* run = entry->params;
        if (!run->name || run->elementIndex != in.element || run->group != in.group)
            continue;
        for (int position = 0; run[position].name; ++position) {
            if (position == in.parameter) {
                element = QString::fromLatin1(name);
                parameter = QString::fromLatin1(run[position].name);
                return true;
            }
        }
        return false;
    }
    return false;
}

int elementNumber(const element_s& address)
{
    return NS_NameTable::elementOfGroupIndex(address.group, address.element);
}

} // namespace NS_LookupUtility
