#include "parambind/imemapixtnd.h"

// Only runs the base's destructor.
IMemAPIxtnd::~IMemAPIxtnd() = default;
