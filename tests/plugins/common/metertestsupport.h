#pragma once
// What the meter window tests share: the real memory API with the test
// console (one session for the test program), the parameters the windows
// show, edits made in the editor and on the console, and the meters of a
// window's strips.

#include "tests/common/waituntil.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "mixwidgets/meters/cmeter.h"
#include "plugins/common/metercommon.h"

namespace MeterTest {

enum Element : short {
    kInputPair = 30,
    kInputFader = 39,
    kSetupPairMode = 148,
    kSetupMeterSetup = 174,
    kMeterInputRaw = 378,
    kMeterSigmaClip = 392,
};
enum Parameter : short {
    kMeterSetupInpPoint = 0,
    kMeterSetupPeakHold = 4,
    kMeterInPostOn = 4,
    kMeterInCompGR = 10,
    kMeterInGateGR = 14,
};

inline IMemAPI& api()
{
    return *PluginTest::programSession().api();
}

inline int memory(short element, short parameter, short channel)
{
    return PluginTest::sessionMemory(element, parameter, channel);
}

using PluginTest::sessionChangeOnConsole;
using PluginTest::sessionConsoleHolds;
using PluginTest::sessionWrite;

// The fader value whose fader-level text is the text; -1 when none is.
inline int faderValueOf(const QString& text)
{
    for (int value = 0; value <= 1023; ++value) {
        QString shown;
        api().MAPI_getDisplayStringForValue(0, 3, &shown, nullptr, value, 0, 0, 0);
        if (shown == text)
            return value;
    }
    return -1;
}

// The meter (0 level, 1 overload lamp) of strip i.
inline CMeter* meterOf(const MeterStripList& strips, int i, int which = 0)
{
    const QList<CMeter*> meters = NSMeterCommon::stripMeters(i < strips.size() ? strips.at(i).data() : nullptr);
    return which < meters.size() ? meters.at(which) : nullptr;
}

// The meter has the address and is bound to its source (element, parameter,
// channel).
inline ::testing::AssertionResult boundTo(const CMeter* meter, const QString& address, int element, int parameter,
                                          int channel)
{
    if (!meter)
        return ::testing::AssertionFailure() << "no meter";
    if (meter->namedAddress() != address)
        return ::testing::AssertionFailure() << meter->namedAddress().toStdString();
    const IMemAPI::TSingleAddress& a = meter->ownAddress();
    if (!meter->isConnected() || a.element != element || a.parameter != parameter || a.channel != channel)
        return ::testing::AssertionFailure() << "bound to " << a.element << "/" << a.parameter << "/" << a.channel;
    return ::testing::AssertionSuccess();
}

} // namespace MeterTest
