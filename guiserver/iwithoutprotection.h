#pragma once
// Marker for toolkit objects that outlive every call queued for them.

#include "guiserver/guiserverglobal.h"

// A QObject that also derives from this marker is held by a TMarshallEvent as
// a plain pointer instead of a guarded one. Such an object must live until
// every call queued for it has run.
class GUISERVER_EXPORT IWithoutProtection {
};
