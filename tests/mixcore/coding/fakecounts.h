#pragma once
// A memory shape for the parameter-message readers: 402 elements with the
// channel and parameter counts the tests set, 8 parameters and 1 channel
// otherwise.

#include "mixcore/link/coding/paramcoding.h"

#include <map>

class TFakeCounts : public NS_SyncUtil::IElementCounts {
public:
    int numElements() const override { return 402; }
    int numParams(int e) const override { return lookup(params, e, 8); }
    int numChannels(int e) const override { return lookup(channels, e, 1); }

    std::map<int, int> params;
    std::map<int, int> channels;

private:
    static int lookup(const std::map<int, int>& m, int e, int fallback)
    {
        const auto it = m.find(e);
        return it == m.end() ? fallback : it->second;
    }
};
