#pragma once
// The live graph tests start from a gallery page's console values: the
// console sets them all, and the test goes on once the memory holds the
// first and the last of them (a type set first, its parameters after it).

#include "parambind/imemapi.h"
#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"
#include "tools/gallery/gallerypage.h"

#include <QList>

namespace GraphTest {

inline bool consoleSets(TestConsole& console, IMemAPI& api, const QList<TGalleryConsoleValue>& states)
{
    for (const TGalleryConsoleValue& v : states)
        if (!console.changeOnConsole(v.element, v.parameter, v.channel, v.value))
            return false;
    if (states.isEmpty() || !console.waitUntilDelivered(TestWait::kDeadlineMs))
        return states.isEmpty();
    const auto holds = [&api](const TGalleryConsoleValue& v) {
        return api.MAPI_getIndParam(v.element, v.parameter, v.channel, false, nullptr) == v.value;
    };
    return TestWait::waitUntil([&] { return holds(states.first()) && holds(states.last()); });
}

} // namespace GraphTest
