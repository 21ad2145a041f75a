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

// The first steps of a range control's refresh on the GUI thread: shows or
// hides the control by its address, takes the parameter's limits as its range
// (silently) and works out the value the operation shows. False when there is
// nothing to show.
template <class RangeControl>
bool refreshRangeAndValue(RangeControl& control, IMemAPI& api, const quint8* data, int operation, int& value)
{
    control.setWidgetShowState(&control);
    ++control.silentCounter();
    control.setRange(api.MAPI_getIndParamMin(control.element, control.parameter, control.channel, nullptr),
                     api.MAPI_getIndParamMax(control.element, control.parameter, control.channel, nullptr));
    --control.silentCounter();
    return control.processValue(data, operation, value);
}

} // namespace NS_Controls
