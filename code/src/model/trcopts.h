// Output columns and requested units of the trace writers, as chosen with
// the /C and /U options.
#pragma once

#include <cstdint>

// Values 1 to 6 equal the display view of the same kind.
enum EColOptions : int16_t {
    eEndCol = 0,
    eMagCol = 1,
    eMag2Col = 2,
    eRealCol = 3,
    eImagCol = 4,
    ePhaseCol = 5,
    eUnwrpPhaseCol = 6,
    eXCol = 7,
    eViewCol = 8
};

// Each -1 when not requested (as saved in the file).
struct EUnitOptions {
    int16_t mPk;   // 1 pk, 2 rms, 3 pp
    int16_t mMag;  // 0 lin, 1 dB, 2 dBm, 3 dBSpl (magnitude columns)
    int16_t mDeg;  // 0 deg, 1 rad (phase columns)
};
