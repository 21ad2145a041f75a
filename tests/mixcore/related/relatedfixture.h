#pragma once
// A memory built over the console's own descriptor data, for the related
// machinery and pair tests.

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/proctables.h"
#include "mixcore/memory/procs/related_services.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace reltest {

// The console's descriptors and related procedures, with the procedure
// families of other parts (exceptions, limits, defaults, computed reads)
// left out, so that a test sees the related machinery alone.
inline const TableGlobal& relatedOnlyTables()
{
    static const std::array<MinMaxProc, ProcTableSize::kMinMax> noLimits{};
    static const std::array<DefaultProc, ProcTableSize::kDefault> noDefaults{};
    static const std::array<ExceptionProc, ProcTableSize::kException> noExceptions{};
    static const std::array<GetProc, ProcTableSize::kGet> noGets{};
    static const TableGlobal tables = [] {
        TableGlobal t = builtinTableGlobal();
        t.minMaxProcTable = noLimits.data();
        t.defaultProcTable = noDefaults.data();
        t.exceptionProcTable = noExceptions.data();
        t.getProcTable = noGets.data();
        t.relatedProcTable = gRelatedProcTable.data();
        return t;
    }();
    return tables;
}

// Every announcement of the memory, in order.
inline std::vector<CallbackParams>& announcements()
{
    static std::vector<CallbackParams> log;
    return log;
}
inline void recordAnnouncement(CallbackParams p) { announcements().push_back(p); }
inline std::vector<CallbackParams> announcementsOf(std::uint32_t kind)
{
    std::vector<CallbackParams> out;
    for (const CallbackParams& p : announcements())
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

class Memory {
public:
    explicit Memory(const TableGlobal& tables = builtinTableGlobal())
    {
        m_ok = m_memory->Initialize(tables, m_blocks->global(), 1, nullptr, 0) == 0;
        announcements().clear();
        m_memory->SetCallbackProc(DirtyFlag::kAll, recordAnnouncement);
    }
    bool ok() const { return m_ok; }
    CMixerMemory& mixer() { return *m_memory; }
    CElement* e(std::uint32_t index) const { return m_memory->GetElement(index); }
    CElement** elements() const { return m_memory->GetElements(); }
    // The stored value (automatic image).
    std::int32_t get(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const
    {
        return e(element)->GetIndParamCore(channel, parameter, kPreviewStateAuto);
    }
    // The write of the memory API and the procedures: limits, exception and
    // related procedures, store and marks.
    std::int32_t write(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                       std::uint32_t flags = DirtyFlag::kAll)
    {
        return e(element)->SetIndParamAndDirty(channel, parameter, value, flags, kPreviewStateAuto);
    }
    // A related store: no procedures run.
    void put(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value)
    {
        e(0)->SetRelatedParam(element, channel, parameter, value, DirtyFlag::kAll);
    }
    // Pairs channel c with its partner c XOR 1 in a pair element (no procedures run).
    void pair(std::uint32_t pairElement, std::uint32_t c)
    {
        put(pairElement, c, 0, 1);
        put(pairElement, c ^ 1, 0, 1);
    }
    // Marks library `kind` as delivering a recall (or not).
    void recalling(std::uint32_t kind, bool on) { m_memory->GetLibrary(kind)->SetLibRecalling(on, on ? 1 : 0); }
    bool dirty(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags)
    {
        return e(element)->GetIndParamDirty(channel, parameter, flags, false);
    }
    void clearDirty()
    {
        for (std::uint32_t i = 0; i < m_memory->GetElementCount(); ++i)
            e(i)->ResetAllParamDirty(DirtyFlag::kAll);
    }

private:
    std::unique_ptr<MemoryBlocks> m_blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> m_memory = std::make_unique<CMixerMemory>();
    bool m_ok = false;
};

// Installs services for one test and puts the defaults back afterwards.
class ServicesScope {
public:
    explicit ServicesScope(const RelatedServices& services) { installRelatedServices(services); }
    ~ServicesScope() { installRelatedServices(defaultRelatedServices()); }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;
};

} // namespace reltest
