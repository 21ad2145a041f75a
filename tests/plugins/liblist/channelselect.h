#pragma once
// Selects an output channel as the console's channel keys do: the selected
// channel's number (64 to 87 the mixes, 88 to 95 the matrices) and the
// channel within its kind. A library store or recall takes the channel so
// selected; the output channel and output EQ libraries keep a mix's and a
// matrix's in columns of different sizes.

#include "parambind/imemapi.h"

namespace LibListTest {

inline bool selectChannel(IMemAPI& api, int selected, short kindParameter, int channel)
{
    constexpr short kBackupKeySelect = 287;
    constexpr short kKeySelectSelCh = 15;
    const unsigned int flags = api.MAPI_dirtyAllFlags(nullptr);
    return api.MAPI_setIndParam(kBackupKeySelect, kKeySelectSelCh, 0, selected, flags, IMemAPI::ePostToConsole) == kOk
           && api.MAPI_setIndParam(kBackupKeySelect, kindParameter, 0, channel, flags, IMemAPI::ePostToConsole)
                  == kOk;
}

// Mix 0 to 23.
inline bool selectMix(IMemAPI& api, int mix)
{
    constexpr short kKeySelectMix = 18;
    return selectChannel(api, 64 + mix, kKeySelectMix, mix);
}

// Matrix 0 to 7.
inline bool selectMatrix(IMemAPI& api, int matrix)
{
    constexpr short kKeySelectMatrix = 19;
    return selectChannel(api, 88 + matrix, kKeySelectMatrix, matrix);
}

} // namespace LibListTest
