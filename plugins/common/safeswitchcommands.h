#pragma once
// What the recall-safe window and the output isolation dialog do alike with
// their safe switches: switching a whole list on or off at once, and which
// GEQ and effect units the console has free for their switches and
// indicators.

#include <QList>

class COnOffButton;
class IMemAPI;

namespace NSSafeSwitchCommands {

// Whether the list's switching is handed to the memory API's history first.
enum class UndoStep { One, None };

// Switches every button of the list, in list order, on or off; a button
// that changes writes its value as a click would, a button already in that
// state writes nothing. With UndoStep::One the current values of the whole
// list are first handed to the memory API as one undo step (a step is made
// even when no button changes). Without a memory API nothing happens.
void setAllOnOff(IMemAPI* api, const QList<COnOffButton*>& buttons, bool on, UndoStep undo = UndoStep::One);

// The console has 20 GEQ units and 8 effect units; each active effect unit
// takes one GEQ unit from the top, so with n active effect units the GEQ
// units 20 - n to 19 are not free. A count outside 0 to 8 counts as the
// nearest end of that range.
inline constexpr int kGeqUnits = 20;
inline constexpr int kEffectUnits = 8;
bool geqUnitAvailable(int unit, int activeEffects);
bool effectUnitActive(int unit, int activeEffects);
// The number of active effect units the memory API holds (kNumActiveFx);
// -1 without a memory API.
int activeEffectUnits(IMemAPI* api);

} // namespace NSSafeSwitchCommands
