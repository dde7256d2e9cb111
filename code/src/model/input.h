// Engineering-unit settings of the two inputs, per display, whether a
// transducer conversion applies to an input, and the conversions requested
// with /T.
#pragma once

#include <cstdint>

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

// Per input: -1 none, 0..7 convert to that EU label, 8 as stored.
extern int16_t transducerConvertVals[2];
// No conversion requested on either input.
void clearTransducerConvert();
// One /T value "b,n": input b (1 or 2) converts to EU label n - 1
// (n 1..8), n 9 keeps the conversion stored in the file. 0 accepted,
// 1 rejected (nothing changes).
short storeTransducerConvert(const char* s);
// Sets display A's conversion targets from its EU labels and the
// requested conversions; run after every settings load.
void setTransducerConvertPaos();
