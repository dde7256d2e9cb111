// The start-up objects and the parameter table.
//
// Objects defined in one translation unit are constructed in the order of
// their definitions, so everything whose construction order matters lives
// here: the logger first, then the pool allocator and the registry that the
// parameter objects sign up with, then the trace manager, then every
// parameter object.
#include "shell/errlog.h"
#include "model/trace.h"
#include "settings/action.h"
#include "settings/startup.h"

CErrLogger elog;
BatteryMgr BatteryLord;
Initializer InitialLord;
TraceMgr TraceLord;
