#pragma once
// The console's own memory (built-in table set) for the utility tests, with
// plain stores that bypass the element procedures so that every case sets
// exactly the values it names.

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace utiltest {

struct Write {
    std::uint32_t element;
    std::uint32_t channel;
    std::uint32_t parameter;
    std::int32_t value;
};

class BuiltinMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(memory->Initialize(builtinTableGlobal(), blocks->global(), 1, nullptr, 0), 0);
        ASSERT_GE(memory->GetElementCount(), 402u);
    }

    CElement** elements() const { return memory->GetElements(); }
    CElement* element(std::uint32_t e) const { return memory->GetElement(e); }

    void store(const Write& w) const
    {
        ASSERT_EQ(element(w.element)->SetIndParamCore(w.channel, w.parameter, w.value, kPreviewStateAuto), 0)
            << "element " << w.element << " channel " << w.channel << " parameter " << w.parameter;
    }
    void store(std::initializer_list<Write> writes) const { storeAll(writes); }
    template <class Range>
    void storeAll(const Range& writes) const
    {
        for (const Write& w : writes)
            store(w);
    }
    // Every channel and parameter of the elements := value.
    void fill(std::initializer_list<std::uint32_t> list, std::int32_t value) const
    {
        for (std::uint32_t e : list)
            for (std::uint32_t c = 0; c < element(e)->GetChannels(); ++c)
                for (std::uint32_t p = 0; p < element(e)->GetNumParams(); ++p)
                    store({e, c, p, value});
    }
    std::int32_t read(std::uint32_t e, std::uint32_t c, std::uint32_t p) const
    {
        return element(e)->GetIndParam(c, p, false, kPreviewStateAuto);
    }

    std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> memory = std::make_unique<CMixerMemory>();
};

} // namespace utiltest
