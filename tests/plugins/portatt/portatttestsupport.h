#pragma once
// What the output-port window tests share: the real memory API with the test
// console (one session for the whole test program), the parameters the window shows, writes as the editor and
// the console make them, and a window bound to the session.

#include "tests/plugins/common/patchtestsupport.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tnameobserver.h"
#include "plugins/portatt/outputportattieditorextensions.h"
#include "plugins/portatt/slotatt.h"

#include <QLabel>

#include <memory>

namespace PortAttTest {

using PatchTest::choose;
using PatchTest::ScriptedQuestions;

enum Element : short {
    kPatchInOMNIOutSrc = 127,
    kPatchInSlotOutSrc = 128,
    kPatchInD2trSrc = 131,
    kNameInputChannel = 132,
    kPatchOutOMNIOutSrc = 135,
    kPatchOutSlotOutSrc = 136,
    kPatchOutD2trSrc = 139,
    kNameMixModule = 140,
    kNameMatrixModule = 141,
    kNameStereoOutModule = 142,
    kSetupOutPortAttLevel = 248,
    kSetupOutPortPhase = 249,
    kBackupDIOSlot = 307,
};
constexpr short kSlotCardID = 0;

inline ConsoleSession& session()
{
    return PluginTest::programSession();
}

inline IMemAPI& api()
{
    return *session().api();
}

inline int memory(short element, short parameter, short channel)
{
    return api().MAPI_getIndParam(element, parameter, channel, false, nullptr);
}

// An edit made in the editor: all dirty flags, sent to the console.
inline HResult write(short element, short parameter, short channel, int value)
{
    return api().MAPI_setIndParam(element, parameter, channel, value, api().MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
}

// A change made on the console, once the editor's memory holds it and the
// GUI thread has delivered it.
inline bool changeOnConsole(short element, short parameter, short channel, int value)
{
    if (!session().console().changeOnConsole(element, parameter, channel, value))
        return false;
    if (!TestWait::waitUntil([&] { return memory(element, parameter, channel) == value; }))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// The console holds the value (it went out over the link).
inline bool consoleHolds(short element, short parameter, short channel, int value)
{
    return TestWait::waitUntil(
        [&] { return session().console().consoleValue(element, parameter, channel) == value; });
}

// A short name as the memory keeps it: four characters in one word.
inline int nameWord(const char (&name)[5])
{
    return (uchar(name[0]) << 24) | (uchar(name[1]) << 16) | (uchar(name[2]) << 8) | uchar(name[3]);
}

// Waits until the label shows the text (names arrive through the event loop).
inline bool labelShows(const QLabel* label, const QString& text)
{
    return label && TestWait::waitUntil([&] { return label->text() == text; });
}

// No source on any patchable port, no phase and no attenuation, no card in
// any slot: every test starts from the same memory.
inline void clearPortMemory()
{
    const struct {
        short element;
        short parameters;
        short channels;
    } cleared[] = {
        {kPatchInD2trSrc, 1, 6},        {kPatchOutD2trSrc, 1, 6},        {kPatchInOMNIOutSrc, 1, 24},
        {kPatchOutOMNIOutSrc, 1, 24},   {kPatchInSlotOutSrc, 16, 4},     {kPatchOutSlotOutSrc, 16, 4},
        {kSetupOutPortPhase, 1, 111},   {kSetupOutPortAttLevel, 1, 111},
    };
    for (const auto& c : cleared)
        for (short p = 0; p < c.parameters; ++p)
            for (short ch = 0; ch < c.channels; ++ch)
                if (memory(c.element, p, ch) != 0)
                    EXPECT_EQ(write(c.element, p, ch, 0), kOk) << c.element << "/" << p << "/" << ch;
    for (short slot = 0; slot < 4; ++slot)
        if (memory(kBackupDIOSlot, kSlotCardID, slot) != 0)
            write(kBackupDIOSlot, kSlotCardID, slot, 0);
}

// The output-port window bound to the session, as the host binds it.
inline std::unique_ptr<OutputPortAttIEditorExtensions> openWindow()
{
    auto window = std::make_unique<OutputPortAttIEditorExtensions>(nullptr);
    EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
    QCoreApplication::processEvents();
    return window;
}

// The slot page inside the window's placeholder of the slot (0-3).
inline SlotAtt* slotPage(const OutputPortAtt& window, int slot)
{
    QWidget* hosts[] = {window.slotAttPlaceholder1, window.slotAttPlaceholder2, window.slotAttPlaceholder3,
                        window.slotAttPlaceholder4};
    return slot >= 0 && slot < 4 ? hosts[slot]->findChild<SlotAtt*>() : nullptr;
}

inline QColor textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace PortAttTest
