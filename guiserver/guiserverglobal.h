#pragma once
// Export marker of the toolkit application server library.

#include <QtCore/qglobal.h>

#if defined(guiserver_EXPORTS)
#define GUISERVER_EXPORT Q_DECL_EXPORT
#else
#define GUISERVER_EXPORT Q_DECL_IMPORT
#endif
