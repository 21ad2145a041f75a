#pragma once
// What the DCA-group assign tests share: the parameters the window shows and
// the clearing of them in the program's memory API (one session with the
// test console for the whole test program); the helpers of every
// assign-window test come with it.

#include "tests/plugins/common/assigntestsupport.h"
#include "tests/plugins/common/shortname.h"

namespace DcaTest {

using namespace PluginTest;

// Element numbers of the parameters the window shows; parameter 0 each.
enum Element : short {
    kInputDCA = 52,
    kMixDCA = 75,
    kMatrixDCA = 89,
    kStereoDCA = 108,
    kDCAName = 113,
    kSetupPairMode = 148,
};

inline constexpr int kBlankName = packedName("    ");

// No assignment, blank DCA names and unpaired inputs, so that each test
// starts from the same memory.
inline void clearDcaMemory()
{
    const struct {
        short element;
        short channels;
        int empty;
    } words[] = {{kInputDCA, 64, 0}, {kMixDCA, 24, 0},         {kMatrixDCA, 8, 0},
                 {kStereoDCA, 4, 0}, {kDCAName, 8, kBlankName}, {kSetupPairMode, 1, 0}};
    for (const auto& w : words)
        for (short c = 0; c < w.channels; ++c)
            if (value(w.element, c) != w.empty)
                write(w.element, c, w.empty);
}

} // namespace DcaTest
