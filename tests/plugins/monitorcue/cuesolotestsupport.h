#pragma once
// What the cue/solo tests share: the parameters the window shows, memory
// access through the real memory API with the test console of the whole
// test program, the console's copy and the pictures the buttons show.

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/imemapi.h"
#include "platform/deskutil/nsutilities.h"
#include "tests/common/waituntil.h"
#include "tests/plugins/common/plugintestsupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace CueTest {

// Element numbers of the parameters the window shows.
enum Element : short {
    kSetupPairMode = 148,
    kSetupMeterSetup = 174,
    kSetupSoloSafeInput = 202,
    kSetupSoloSafeMix = 203,
    kSetupSoloSafeMatrix = 204,
    kSetupSoloSafeStereo = 205,
    kSetupCue = 206,
    kSetupCueDelay = 270,
    kMeterCueRaw = 382,
};

// Parameters of kSetupCue (206).
enum CueParameter : short {
    kCueOutOn = 0,
    kSoloOn = 1,
    kCueLast = 2,
    kCueDCAUnity = 3,
    kCueLocInput = 5,
    kCueLocDCA = 6,
    kCueLocOutput = 7,
    kCueTrimInput = 8,
    kMixCueLink = 11,
    kCueSelLink = 12,
    kFaderCueRelease = 13,
    kCueDigitalLevel = 14,
};

// Parameters of the other elements.
constexpr short kMeterSetupCuePoint = 2; // kSetupMeterSetup
constexpr short kDelayOn = 0;            // kSetupCueDelay
constexpr short kDelayTime = 2;
constexpr short kDelayBypass = 3;
constexpr short kMeterCuePreDelay = 0;   // kMeterCueRaw
constexpr short kMeterCuePostDelay = 1;
// The test console's meter group of kMeterCueRaw.
constexpr int kCueMeterGroup = 4;

// The memory API and the test console of the whole program.
inline ConsoleSession& session()
{
    return PluginTest::programSession();
}

inline IMemAPI& api()
{
    return *session().api();
}

inline int value(short element, short parameter, short channel = 0)
{
    return api().MAPI_getIndParam(element, parameter, channel, false, nullptr);
}

// A write as a control makes it: all dirty flags, sent to the console.
inline void write(short element, short parameter, short channel, int v)
{
    ASSERT_EQ(api().MAPI_setIndParam(element, parameter, channel, v, api().MAPI_dirtyAllFlags(nullptr),
                                     IMemAPI::ePostToConsole),
              kOk);
}

// Waits until the console holds the value.
inline bool consoleHolds(short element, short parameter, short channel, int v)
{
    return TestWait::waitUntil([&] { return session().console().consoleValue(element, parameter, channel) == v; });
}

// Every parameter the tests change back at its start value, so that each
// test starts from the same memory.
inline void resetCueMemory()
{
    const struct {
        short element;
        short parameter;
        short channels;
        int start;
    } parameters[] = {
        {kSetupSoloSafeInput, 0, 64, 0}, {kSetupSoloSafeMix, 0, 24, 0},   {kSetupSoloSafeMatrix, 0, 8, 0},
        {kSetupSoloSafeStereo, 0, 4, 0}, {kSetupCue, kSoloOn, 1, 0},      {kSetupCue, kCueLast, 1, 0},
        {kSetupCue, kCueLocInput, 1, 0}, {kSetupCue, kCueLocDCA, 1, 0},   {kSetupCue, kCueLocOutput, 1, 0},
        {kSetupPairMode, 0, 1, 0},       {kSetupMeterSetup, kMeterSetupCuePoint, 1, 0},
    };
    for (const auto& p : parameters)
        for (short c = 0; c < p.channels; ++c)
            if (value(p.element, p.parameter, c) != p.start)
                write(p.element, p.parameter, c, p.start);
}

// The picture of the kit under the name, as the buttons are given it.
inline QImage kitPicture(const QString& name)
{
    return NS_Utilities::loadPixmap(name).toImage();
}

// Whether the button shows the named picture: its strip, or once the
// button has cut the strip into its looks, the off look is the picture's
// off row (row 1 of 3).
inline bool shows(const COnOffButton* button, const QString& name)
{
    if (!button)
        return false;
    const QPixmap strip = NS_Utilities::loadPixmap(name);
    if (!button->combinedImage().isNull())
        return button->combinedImage().toImage() == strip.toImage();
    const int rowHeight = strip.height() / 3;
    const QImage off = strip.copy(0, rowHeight, strip.width(), rowHeight).toImage();
    const QImage shown = button->privateRecord()->offImage.toImage().convertToFormat(off.format());
    return !off.isNull() && shown == off;
}

} // namespace CueTest
