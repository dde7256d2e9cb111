// Readers of the older model's settings lists (see settings/oldlists.h).
#include "settings/oldlists.h"

// Not yet able to read the older lists: every older-form buffer fails.
short readOldSettings(memPrt&) { return 1; }
