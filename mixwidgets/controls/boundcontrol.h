#pragma once
// Shared steps of the bound controls: writing a changed value, asking for
// the display text of a value, pasting a record.

#include "parambind/tmemproxy.h"

#include <QString>

class QPixmap;

namespace NS_Controls {

// The address is complete and a memory API is set.
bool canReach(const TMemProxy& proxy);

// Writes the value with the all-flags mask and post action 1 when the
// address is complete, a memory API is set and the control is not silent.
// Answers whether it wrote.
bool writeValue(TMemProxy& proxy, int value);

// The stored value of the control's parameter (the value itself when the
// control cannot reach the memory API).
int readBack(const TMemProxy& proxy, int fallback);

// The display text of a value in a display table; the channel index is the
// channel plus the first server index of the control's range. Picture may be
// null.
QString displayText(const TMemProxy& proxy, int tableId, int value, QPixmap* picture, int flag, short element,
                    short parameter);

} // namespace NS_Controls
