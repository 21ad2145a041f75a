// A host source as the include check must refuse it: it reaches the console
// model's headers only through the test console's full header. Never built.
#include "parambind/imemapi.h"
#include "testconsole/testconsole.h"
