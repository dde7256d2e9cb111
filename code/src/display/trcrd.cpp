/*
 * Opens a Display file and loads it into TraceLord, and keeps the transducer conversions requested
 * per input. The requests are static, so they outlast a reader and can be applied again after
 * settings are loaded.
 */
#include "display/trcrd.h"

#include <cstring>

#include "model/axis.h"
#include "model/input.h"
#include "model/trace.h"
#include "settings/actlist.h"

int16_t CTraceReader::sTransducerConvertVals[2] = {-1, -1};

short CTraceReader::fetch(const char* fileName) {
    if (openfile(fileName)) return 1;
    return TraceLord.readTraceDataFile(*mSoc);
}

void CTraceReader::clearTransducerConvert() {
    sTransducerConvertVals[0] = sTransducerConvertVals[1] = -1;
}

short CTraceReader::storeTransducerConvert(const char* s) {
    if (!s || std::strlen(s) != 3 || s[1] != ',') return 1;
    if (s[0] < '1' || s[0] > '2' || s[2] < '1' || s[2] > '9') return 1;
    // The text "2,5" stores 4 for the second input, and "1,9" stores 8, which keeps the conversion
    // from the file.
    sTransducerConvertVals[s[0] - '1'] = static_cast<short>(s[2] - '1');
    return 0;
}

void CTraceReader::setTransducerConvertPaos() {
    xAxisT* ax = TraceLord.makeXAxis();
    short target[2];
    for (short in = 0; in < 2; ++in) {
        target[in] = getEuLbl(0, in)->getData(kLive);
        // The default target is the input's own label, meaning no conversion; labels outside 0 to
        // 7 fall back to 0.
        if (target[in] > 7 || target[in] < 0) target[in] = 0;
    }
    const EXAxisTp xt = ax ? ax->getXType() : eNULLAxis;
    // Requests count just on these three axis types; on others the default targets stay.
    if (xt == eFreqAxis || xt == eOrdTrkFreqAxis || xt == eSweepAxis) {
        for (short in = 0; in < 2; ++in) {
            const short v = sTransducerConvertVals[in];
            if (v == -1 || !tdcrCvrtCC(0, in)) continue;
            target[in] = v <= 7 ? v : getTdcrCnvrt(0, in)->getData(kLive);
        }
    }
    for (short in = 0; in < 2; ++in) getTdcrCnvrt(0, in)->setData(target[in], NEVER_ACT);
    // The axis object belongs to this method, which made it.
    delete ax;
}
