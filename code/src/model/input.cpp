/*
 * Finds the global setting object for an input and a display: the input selects the array, the
 * display the element. The getters return pointers to the globals themselves, so a change made
 * through one is seen by every other user of that setting.
 */
#include "model/input.h"

#include "settings/actlist.h"

namespace {
short disp(short dch) { return dch == 1 ? 1 : 0; }
}  // namespace

enumParAction* getEuOn(short dch, short BNC) {
    return BNC == 0 ? &euOnBnc0[disp(dch)] : &euOnBnc1[disp(dch)];
}

euSensAct* getEuPVlt(short dch, short BNC) {
    return BNC == 0 ? &euPVltBnc0[disp(dch)] : &euPVltBnc1[disp(dch)];
}

enumParAction* getEuLbl(short dch, short BNC) {
    return BNC == 0 ? &euLblBnc0[disp(dch)] : &euLblBnc1[disp(dch)];
}

strActionObj* getUserLbl(short dch, short BNC) {
    return BNC == 0 ? &userLblBnc0[disp(dch)] : &userLblBnc1[disp(dch)];
}

enumParAction* getTdcrCnvrt(short dch, short BNC) {
    return BNC == 0 ? &tdcrCnvrtBnc0[disp(dch)] : &tdcrCnvrtBnc1[disp(dch)];
}

// Uses the live slot, and looks at the label only when EU is on.
bool tdcrCvrtCC(short dCh, short bnc) {
    if (getEuOn(dCh, bnc)->getData(kLive) == 0) return false;
    const short lbl = getEuLbl(dCh, bnc)->getData(kLive);
    return lbl >= 0 && lbl <= 7;
}

bool tdcrCvrt0CC(short dCh) { return tdcrCvrtCC(dCh, 0); }
bool tdcrCvrt1CC(short dCh) { return tdcrCvrtCC(dCh, 1); }
