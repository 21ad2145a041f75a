#include "mixcore/link/coding/functionlayouts.h"

#include <cstring>

namespace NS_SyncUtil {
namespace {

// The console's function messages may carry fields that the editor does not
// read (its own "LibCpy__" carries three numbers, of which the editor reads
// the first); only the replies and the window-control message must end
// exactly after their fields.
constexpr TFunctionLayout kLayouts[] = {
    // name        code sent        read
    {"LibStr__", 1, 1, "PP", 1, "PP", false},        // number, console channel
    {"LibRcl__", 2, 1, "PP", 1, "PP", false},        // number, console channel
    {"LibUnStr", 3, 0, nullptr, 1, "PP", false},     // number, a second number
    {"LibUnRcl", 4, 0, nullptr, 1, "PP", false},     // number, console channel
    {"LibStrUd", 5, 1, "PP", 1, "PP", false},        // 0, 0 / number, a second number
    {"LibRclUd", 6, 1, "PP", 1, "P", false},         // 0, 0 / number
    {"LibCpy__", 7, 1, "PPP", 1, "P", false},        // three numbers / number
    {"LibPst__", 8, 1, "PPP", 1, "PPP", false},      // number, a pair, target number
    {"LibClr__", 9, 1, "PPP", 1, "P", false},
    {"LibCut__", 10, 1, "PPP", 1, "P", false},
    {"LibIns__", 11, 1, "PPP", 1, "PPP", false},     // number, a pair, target number
    {"LibMov__", 12, 1, "PPP", 1, "", false},
    {"LibEdtUd", 13, 1, "PPP", 1, "P", false},
    {"LibTitl_", 14, 1, "PT", 1, "PT", false},       // number, title
    {"LibPrtc_", 15, 1, "PF", 1, "PF", false},       // number, flag
    {"LibLink_", 16, 1, "PKPF", 1, "PKPF", false},   // number, linked kind, linked number, flag
    {"WindCtrl", 17, 0, nullptr, 1, "P", true},      // window code in the kind field, number
    {"LibCmnt_", 18, 1, "PC", 1, "PC", false},       // number, comment
    {"LibMidi_", 19, 1, "PFW", 1, "PFPPPPPPPPPPPPPPPPPPPP", false}, // number, flag, words (twenty read)
    {"LibTime_", 20, 1, "PPBBBBB", 1, "PPBBBBB", false}, // number, year, month, day, hour, minute, second
    {"LibGpi__", 21, 1, "PBB", 1, "PBB", false},     // number, two bytes
    {"LibTrns_", 22, 1, "PBB", 1, "PBB", false},     // number, two bytes
    {"LibSlct_", 23, 1, "PF", 1, "PF", false},       // number, flag
    {"ColUnStr", 24, 0, nullptr, 1, "P", false},     // channel
    {"LibDelay", 25, 1, "PFB", 1, "PFB", false},     // number, flag, delay
    {"LibRdMax", 26, 3, "", 1, "P", true},           // request / read-only maximum
    {"ChlPirCp", 0, 1, "PP", 0, nullptr, false},     // pair mode in the kind field; first, second channel
    {"LibExist", 0, 3, "P", 1, "FPPP", true},        // first entry / flag, a pair, first used, last used
    {"RLibStr_", 0, 0, nullptr, 1, "PPR", true},     // number, a pair, result
    {"RLibClr_", 0, 0, nullptr, 1, "PPPR", true},    // first number, two pairs, result
    {"RLibPrtc", 0, 0, nullptr, 1, "PR", true},      // number, result
    {"RBulkPkt", 0, 0, nullptr, 1, "PBB", true},     // index, block number, last block number
    {"RBulkRcv", 0, 0, nullptr, 1, "PR", true},      // index, result
};

} // namespace

std::span<const TFunctionLayout> functionLayouts()
{
    return kLayouts;
}

const TFunctionLayout* findFunctionLayout(const QByteArray& name)
{
    if (name.size() != kNameWidth)
        return nullptr;
    for (const TFunctionLayout& l : kLayouts)
        if (std::memcmp(l.name, name.constData(), kNameWidth) == 0)
            return &l;
    return nullptr;
}

int functionCode(const QByteArray& name)
{
    const TFunctionLayout* l = findFunctionLayout(name);
    return l ? l->code : 0;
}

} // namespace NS_SyncUtil
