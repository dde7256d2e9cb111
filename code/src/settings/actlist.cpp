// The start-up objects and the parameter table.
//
// Objects defined in one translation unit are constructed in the order of
// their definitions, so everything whose construction order matters lives
// here: the logger first, then the pool allocator and the registry that the
// parameter objects sign up with, then the trace manager, then every
// parameter object.
#include "shell/errlog.h"
#include "model/trace.h"

CErrLogger elog;
// BatteryMgr BatteryLord;   (settings/action.h)
// Initializer InitialLord;  (settings/startup.h)
TraceMgr TraceLord;
