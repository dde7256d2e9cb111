// Engineering-unit settings of the two inputs, per display, and whether a
// transducer conversion applies to an input.
#pragma once

#include "settings/action.h"

// The setting of input BNC (0 input 1, any other value input 2) for display
// dch (any value but 1 counts as display A).
enumParAction* getEuOn(short dch, short BNC);
euSensAct* getEuPVlt(short dch, short BNC);
enumParAction* getEuLbl(short dch, short BNC);
strActionObj* getUserLbl(short dch, short BNC);
enumParAction* getTdcrCnvrt(short dch, short BNC);

// EU is on for the input and its label (0..7) can be converted.
bool tdcrCvrtCC(short dCh, short bnc);
bool tdcrCvrt0CC(short dCh);
bool tdcrCvrt1CC(short dCh);
