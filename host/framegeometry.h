#pragma once
// Where an editor window's frame stands in the workspace, as a session
// keeps it. A minimised frame is a title bar at the workspace's foot: no
// place of its window. The place kept for it is the one it left when it was
// minimised, and a frame put back at a kept place is in the normal state,
// its window shown.

#include <QRect>

class QMdiSubWindow;

namespace FrameGeometry {

// From here on the frame remembers the place it leaves when it is
// minimised.
void track(QMdiSubWindow* frame);

// The frame's place: its geometry, for a minimised frame the one it had
// before (its geometry when it was not tracked then).
QRect kept(const QMdiSubWindow* frame);

// The frame normal (neither minimised nor maximised, its window shown) at
// the place.
void putAt(QMdiSubWindow* frame, const QRect& place);

} // namespace FrameGeometry
