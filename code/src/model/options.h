// The option records that the readers and writers consult, filled by the
// option pass before each file, and the platform-code version in effect.
#pragma once

#include <cstdint>

#include "model/rtc.h"
#include "model/trcopts.h"

struct CCapArbInfo {
    int16_t mLenKpts;     // buffer length in kilo-points
    int16_t mBase;        // 0 = 100 kHz, 1 = 102.4 kHz
    int16_t mSampleFreq;  // 19 - n for /Nn
    int16_t mChRng[2];    // input ranges in dBV
    time1 mTime;          // save time, the current time at every option pass
    int16_t mHasTach;
};

struct CAsciiInfo {
    int8_t mShowHeader;  // 0 none, 1 standard, 2 exhaustive
    int8_t mShowData;
    int16_t mPointsPerLine;
    char mFormat[15];
    char mSeparator[2];
    EColOptions mCol[20];  // ended by eEndCol
    EUnitOptions mUnits;
    int8_t mV2Norm;
    int8_t mWaterfallCh;  // 0 channel A, 1 channel B
    int16_t mWaterfallStart;
    int16_t mWaterfallRange;  // -1 to the end of the buffer
    char mInFileName[4096];   // the input being converted
    char mArrayName[40];
};

struct CModalInfo {
    char refName[32];
    int16_t refNum;
    int16_t refDir;
    char respName[32];
    int16_t respNum;
    int16_t respDir;
    int16_t valid;  // 0x1 refName, 0x2 refNum, 0x4 refDir, 0x8 respName, 0x10 respNum, 0x20 respDir
};

extern CCapArbInfo gCapArbInfo;
extern const CCapArbInfo gDefaultCapArb;
extern CAsciiInfo gAsciiInfo;
extern const CAsciiInfo gDefaultAscii;
extern CModalInfo gModalInfo;

// Platform-code version of the instrument in effect (three digits).
extern char verNo[5];
extern const char defaultVerNo[];
constexpr int16_t kFirstReleaseVersion = 209;
extern const char seps[3];
