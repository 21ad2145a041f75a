#pragma once
// Every coder of console messages.

#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/coding/elementgroups.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/functionlayouts.h"
#include "mixcore/link/coding/int4stream.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/coding/metercoding.h"
#include "mixcore/link/coding/nssyncutil.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/link/coding/timecodecoding.h"
#include "mixcore/link/coding/versioncoding.h"
#include "mixcore/link/coding/warningcoding.h"
