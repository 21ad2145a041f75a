#pragma once
// A memory built over the console's built-in table set, with helpers to
// arrange values without running procedures and to run the exception
// procedure that a parameter's descriptor selects.

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/proctables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace exctest {

inline constexpr std::uint32_t kAll = 0x1FFF;

struct Outcome {
    std::int32_t code;
    ElemParamRec rec;
};

class BuiltInMemory {
public:
    BuiltInMemory()
    {
        const std::int32_t code = m_memory->Initialize(builtinTableGlobal(), m_blocks->global(), 1, nullptr, 0);
        EXPECT_EQ(code, 0);
    }

    CMixerMemory& memory() { return *m_memory; }
    CElement** elements() const { return m_memory->GetElements(); }
    CElement* element(std::uint32_t e) const { return m_memory->GetElement(e); }
    CLibraryBase* library(unsigned kind) const { return m_memory->GetLibrary(kind); }

    // The stored value of the automatic image.
    std::int32_t get(std::uint32_t e, std::uint32_t ch, std::uint32_t p) const
    {
        return element(e)->GetIndParamCore(ch, p, kPreviewStateAuto);
    }
    // Stores a value without running any procedure.
    void set(std::uint32_t e, std::uint32_t ch, std::uint32_t p, std::int32_t v)
    {
        element(0)->SetRelatedParam(e, ch, p, v, kAll);
        ASSERT_EQ(get(e, ch, p), v) << "element " << e << " parameter " << p;
    }
    // The full write of the memory API (limits, procedures, store).
    std::int32_t write(std::uint32_t e, std::uint32_t ch, std::uint32_t p, std::int32_t v, std::uint32_t flags = kAll)
    {
        return element(e)->SetIndParamAndDirty(ch, p, v, flags);
    }
    // The exception index the parameter's descriptor selects.
    unsigned exceptionIndex(std::uint32_t e, std::uint32_t p) const
    {
        return m_memory->GetTables().paramDesc[element(e)->GetIndParamDescIndex(p)].exceptionProc;
    }
    // Runs the parameter's exception procedure on a write of v, as the write path does.
    Outcome run(std::uint32_t e, std::uint32_t ch, std::uint32_t p, std::int32_t v, std::uint32_t flags = kAll)
    {
        Outcome out{0, {e, ch, p, v}};
        const unsigned index = exceptionIndex(e, p);
        EXPECT_NE(index, 0u) << "element " << e << " parameter " << p << " selects no procedure";
        if (index != 0)
            out.code = gExceptionProcTable[index](elements(), &out.rec, flags);
        return out;
    }

    void pairGroup(bool on) { m_memory->SetGroupPairEnableAll(on); }
    void recall(unsigned kind, bool on, std::uint16_t number = 1) { library(kind)->SetLibRecalling(on, number); }

private:
    std::unique_ptr<MemoryBlocks> m_blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> m_memory = std::make_unique<CMixerMemory>();
};

// Records the announcements of one kind.
struct Announcements {
    static std::vector<CallbackParams>& log()
    {
        static std::vector<CallbackParams> calls;
        return calls;
    }
    static void record(CallbackParams p) { log().push_back(p); }
    static std::vector<CallbackParams> ofKind(std::uint32_t kind)
    {
        std::vector<CallbackParams> out;
        for (const CallbackParams& p : log())
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }
};

} // namespace exctest
