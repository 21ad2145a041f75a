/*
 * Runs the commands the safe-switch windows share: switching a list of buttons, with an optional
 * undo step recorded first, and deciding from the active effect count which GEQ and effect units
 * are free. Both unit checks clamp the count before they compare.
 */
#include "plugins/common/safeswitchcommands.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/imemapi.h"
#include "parambind/tparamclipboard.h"
#include "parambind/tundostep.h"

#include <QPointer>

#include <algorithm>

namespace NSSafeSwitchCommands {

namespace {

constexpr short kNumActiveFx = 117;

int clampedEffects(int activeEffects)
{
    // Keeps a negative or oversized count from moving the GEQ limit below 12 or above 20.
    return std::clamp(activeEffects, 0, kEffectUnits);
}

} // namespace

void setAllOnOff(IMemAPI* api, const QList<COnOffButton*>& buttons, bool on, UndoStep undo)
{
    if (!api)
        return;
    if (undo == UndoStep::One) {
        QList<TMemProxy*> values;
        for (COnOffButton* button : buttons)
            values.append(button);
        // Recorded before any button moves, so the step holds the values as they were before
        // switching.
        TUndoStep::push(*api, TParamClipboard::copyRecords(values));
    }
    // A switch may close the window that holds the list.
    QList<QPointer<COnOffButton>> guarded;
    for (COnOffButton* button : buttons)
        guarded.append(button);
    for (const QPointer<COnOffButton>& button : std::as_const(guarded)) {
        if (button)
            button->setChecked(on);
    }
}

bool geqUnitAvailable(int unit, int activeEffects)
{
    // With 3 active effects, units 0 to 16 pass and unit 17 fails; a count of 12 clamps to 8,
    // leaving units 0 to 11.
    return unit >= 0 && unit < kGeqUnits - clampedEffects(activeEffects);
}

bool effectUnitActive(int unit, int activeEffects)
{
    return unit >= 0 && unit < clampedEffects(activeEffects);
}

int activeEffectUnits(IMemAPI* api)
{
    return api ? api->MAPI_getIndParam(kNumActiveFx, 0, 0, false, nullptr) : -1;
}

} // namespace NSSafeSwitchCommands
