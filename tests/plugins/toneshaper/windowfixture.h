#pragma once
// The vintage-EQ windows of the test program's own TSH7_AddOn.

#include "plugins/toneshaper/tsh7addon.h"
#include "tests/plugins/common/addoneffectwindowtest.h"
#include "tests/plugins/toneshaper/toneshapertestsupport.h"

namespace ToneshaperTest {

using Window = TSH7_AddOn::Window;
using WindowTest = AddOnEffectTest::AddOnWindowTest<TSH7_AddOn>;

} // namespace ToneshaperTest
