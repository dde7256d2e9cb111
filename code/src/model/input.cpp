/*
 * Picks the engineering-unit settings of an input and decides which label each input's data is
 * converted to. Requests are parsed by storeTransducerConvert into transducerConvertVals, which
 * outlives a single file. setTransducerConvertPaos later combines them with the labels now in
 * effect and the current x axis, so it has to run after both have been loaded.
 */
#include "model/input.h"

#include <cstring>

#include "model/axis.h"
#include "model/trace.h"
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

bool tdcrCvrtCC(short dCh, short bnc) {
    if (getEuOn(dCh, bnc)->getData(kLive) == 0) return false;
    const short lbl = getEuLbl(dCh, bnc)->getData(kLive);
    return lbl >= 0 && lbl <= 7;
}

bool tdcrCvrt0CC(short dCh) { return tdcrCvrtCC(dCh, 0); }
bool tdcrCvrt1CC(short dCh) { return tdcrCvrtCC(dCh, 1); }

int16_t transducerConvertVals[2] = {-1, -1};

void clearTransducerConvert() {
    transducerConvertVals[0] = transducerConvertVals[1] = -1;
}

short storeTransducerConvert(const char* s) {
    if (!s || std::strlen(s) != 3 || s[1] != ',') return 1;
    if (s[0] < '1' || s[0] > '2' || s[2] < '1' || s[2] > '9') return 1;
    // Both digits become zero-based: "1,3" stores 2 for input 1, and "2,9" stores 8 for input 2.
    transducerConvertVals[s[0] - '1'] = static_cast<short>(s[2] - '1');
    return 0;
}

void setTransducerConvertPaos() {
    xAxisT* ax = TraceLord.makeXAxis();
    short target[2];
    for (short in = 0; in < 2; ++in) {
        target[in] = getEuLbl(0, in)->getData(kLive);
        // A label outside 0 to 7 cannot be a conversion target, so 0 takes its place.
        if (target[in] > 7 || target[in] < 0) target[in] = 0;
    }
    const EXAxisTp xt = ax ? ax->getXType() : eNULLAxis;
    // Requests count on these three axes only; on others, or without an axis, each target stays
    // the input's own label.
    if (xt == eFreqAxis || xt == eOrdTrkFreqAxis || xt == eSweepAxis) {
        for (short in = 0; in < 2; ++in) {
            const short v = transducerConvertVals[in];
            if (v == -1 || !tdcrCvrtCC(0, in)) continue;
            // The stored target is read here, before the last loop overwrites it.
            target[in] = v <= 7 ? v : getTdcrCnvrt(0, in)->getData(kLive);
        }
    }
    for (short in = 0; in < 2; ++in) getTdcrCnvrt(0, in)->setData(target[in], NEVER_ACT);
    delete ax;
}
