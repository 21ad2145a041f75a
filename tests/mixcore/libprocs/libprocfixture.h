#pragma once
// The console's memory over the built-in tables, with its store and recall
// procedures, for the procedure tests.

#include "tests/mixcore/library/librarytest.h"

#include "mixcore/library/libstatus.h"
#include "mixcore/memory/procs/libprocs.h"
#include "mixcore/memory/procs/libprocs_other.h"

#include <mixcore/memory/data/elementids.h>

#include <gtest/gtest.h>

namespace libproctest {

using namespace ElementId;
using libtest::Announcements;
using libtest::kAll;

// Parameters the tests name.
inline constexpr std::uint32_t kCueLastParam = 2;   // of kSetupCue
inline constexpr std::uint32_t kCueActiveParam = 4; // of kSetupCue

struct Fixture : libtest::Memory {
    Fixture() { EXPECT_TRUE(ok); }
    CElement** elements() const { return memory->GetElements(); }
    bool mask(std::uint32_t e, std::uint32_t c, std::uint32_t p) const { return element(e)->GetIndDeliverMask(c, p); }
};

} // namespace libproctest
