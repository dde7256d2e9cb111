/*
 * Translates order spectra, order-tracked time records, orbits and RPM-axis traces between SDF
 * headers and the order-tracking settings. When writing, fillDataHdr picks the data type, domain
 * and units from the measurement's row and x axis, and fillVecHdr relies on that type, so it must
 * run later. When reading, extractToPaos accepts only power spectra, plain time records and
 * orbits, derives the maximum order and order resolution from them and stores these as settings.
 * setVecHdr builds the trace header from the settings.
 */
#include "sdf/sdford.h"

#include <cmath>

#include "base/errlog.h"
#include "base/mathl.h"
#include "model/axis.h"
#include "model/fft_m.h"
#include "model/trace.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "streams/disk_m.h"

// Type 0 is shared by several measurements, and the rows with -99 have no SDF data type of their
// own.
const SdfMeasConv ORDmeasConv[] = {
    {21, 55, 1},   // Pwr Spec    "Pwr Spec 1"
    {0, 57, 1},    // Time        "Time 1"
    {22, 62, 0},   // Orbit       "Orbit"
    {0, kSdfConvWriteOnly, 0},
    {21, 56, 1},   // Pwr Spec    "Pwr Spec 2"
    {0, 58, 1},    // Time        "Time 2"
    {0, 59, 1},    // Time        "WinTime 1"
    {0, 60, 1},    // Time        "WinTime 2"
    {1, 53, 1},    // Lin Spec    "Lin Spec 1"
    {1, 54, 1},    // Lin Spec    "Lin Spec 2"
    {-99, 61, 0},  //             "RPM Pro."
    {-99, 63, 1},  //             "Track 1"
    {-99, 64, 1},  //             "Track 2"
    {0, kSdfConvEnd, 0},
};

//                              label     factor       mass len time cur temp lum mole angle
const SDF_UNIT CSdfOrd::sOrderUnit = {"Order", 1.0f,        0, 0, 0, 0, 0, 0, 0, 0};
// The factor is 2 pi / 60, which turns RPM into radians per second. Exponents are stored doubled,
// so -2 for time means per second and 2 for angle means the first power.
const SDF_UNIT CSdfOrd::sRpmUnit = {"Rpm",     0.10471970f, 0, 0, -2, 0, 0, 0, 0, 2};
const SDF_UNIT CSdfOrd::sRevUnit = {"Rev",     6.2831855f,  0, 0, 0, 0, 0, 0, 0, 2};

namespace {

enum : short { kLinSpec = 1, kPwrSpec = 21, kOrbit = 22 };
enum : short { kOrbitMeas = 62 };

const char kMsgNotSupported[] = "Measurement translation not supported";

}  // namespace

using namespace sdfgroup;

CSdfOrd::CSdfOrd(CSdfHdrs* hdrs, EDirection dir) : CSdfFFT(hdrs, dir) { mConvTbl = ORDmeasConv; }

// ---- writing ----------------------------------------------------------------

void CSdfOrd::fillMeasHdr() {
    SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    short shift = 0;
    m.stopFreqIndex = getOTLines(0, 1, shift);
    // Each shift step halves the block: shift 0 gives 2048 points, shift 2 gives 512. The clamp
    // keeps the shift count valid and the block at 2 points or more.
    m.blockSize = 2 * (1024 >> clampShort(shift, 0, 10));
    fillAveraging();
    m.measType = 4;
}

void CSdfOrd::fillDataHdr() {
    SDF_DATA_HDR& d = mSdfP->mDataHdr;
    const short meas = curMeas();
    const MEASDEF& md = *curMeasDef();
    const short x = md.x_axis;
    const short n = TraceLord.getPtsToExtract();

    d.dataType = dataTypeOf(findWriteRow(meas));
    d.domain = x == eOrdTrkFreqAxis ? 4 : 1;
    d.num_of_points = n;
    d.last_valid_index = n - 1;
    d.abscissa_firstX = 0.0;
    d.yIsComplex = (x == eTrkOrdAxis || d.dataType == kLinSpec) ? 1 : 0;
    if (x == eRpmAxis || x == eTrkOrdAxis) {
        // An x vector of RPM values goes with the data.
        d.abscissa_deltaX = 0.0;
        d.xResolution_type = 2;
        d.xPerPoint = 1;
    } else if (xAxisT* ax = TraceLord.makeXAxis()) {
        // The axis starts at 0, so the x value of point 1 is the spacing. The axis object belongs
        // to this method and is deleted here; without one, the spacing stays as it was.
        d.abscissa_deltaX = ax->xAxisVal(1);
        delete ax;
    }
    if (d.dataType == kPwrSpec) d.yIsPowerData = 1;
    else if (d.dataType == kOrbit) d.yPerPoint = 2;
    else if (isUserMathFunc(meas)) d.yIsPowerData = fftUnits[0].isV2Norm(eSnapShotT);

    if (x == eOrdTrkFreqAxis) {
        d.xUnit = sOrderUnit;
    } else if (x == eRpmAxis || x == eTrkOrdAxis) {
        d.xUnit = sRpmUnit;
        if (x == eRpmAxis) {
            d.yUnit = sDefSecUnit;
            d.yUnitValid = 1;
        }
    } else {
        d.xUnit = sRevUnit;
    }
    d.windowApplied = (md.winUsed && (x == eOrdTrkFreqAxis || x == eTrkOrdAxis)) ? 1 : 0;
}

void CSdfOrd::fillVecHdr() {
    SDF_VECTOR_HDR& v = mSdfP->mVecHdr;
    if (isUserMathFunc(curMeas())) {
        doVecHdrForUserMathFn(v);
        return;
    }
    const short bnc = curMeasDef()->BNC;
    const short B = bnc == 2 ? 1 : 0;
    const short type = mSdfP->mDataHdr.dataType;
    if (type == kOrbit) {
        setChannels(v, 1, 0, 48, 48);
    } else if (type == kPwrSpec) {
        // A power spectrum is the product of a channel with itself, so the same channel is entered
        // twice.
        setChannels(v, B, B, 48, 48);
    } else if (bnc != 0) {
        v.the_CHANNEL_record[0] = B;
        v.pwrOfChan[0] = 48;
    }
}

// ---- reading ----------------------------------------------------------------

short CSdfOrd::extractToPaos() {
    const CSdfHdrs& s = *mSdfP;
    const SDF_DATA_HDR& d = s.mDataHdr;
    double M = 0.0, D = 0.0;
    switch (curMeas()) {
    case 55:
    case 56:
        D = d.abscissa_deltaX;
        M = D * d.last_valid_index;
        break;
    case 57:
    case 58:
    case kOrbitMeas: {
        const int32_t N = d.num_of_points;
        // Gives the power of two relative to 256 points: 1024 points yield k = 2, and 400 >> 1
        // leaves 200 order lines. An empty record gets -100, which avoids the logarithm and fails
        // the check below.
        const int k = N > 0 ? static_cast<int>(std::trunc(std::log10(static_cast<double>(N)) / std::log10(2.0) - 8.0)) : -100;
        // 4096 points and more, or too few for one order line.
        if (k > 3 || 3 - k > 8) {
            elog << "Unsupported number of points: " << static_cast<long>(N) << endl;
            return 1;
        }
        // The resolution is the reciprocal of the record's length in revolutions: 1024 points
        // spaced 1/64 apart cover 16 revolutions, giving 0.0625 orders and, with 200 lines, a
        // maximum order of 12.5.
        D = 1.0 / (N * d.abscissa_deltaX);
        M = (400 >> (3 - k)) * D;
        break;
    }
    default:
        elog << kMsgNotSupported << endl;
        return 1;
    }
    // Written as negated comparisons so that NaN is rejected as well. A zero spacing in a time
    // record makes D infinite and also ends here, before M is used as a divisor.
    if (!(M > 0.0) || !(D > 0.0) || !std::isfinite(M) || !std::isfinite(D)) {
        elog << "Unsupported order resolution" << endl;
        return 1;
    }
    maxOrder[0].setData(DblToFlt(M));
    deltaOrder[0].setData(DblToFlt(D));
    maxRPM[0].setData(DblToFlt(kConvertToRPM / M));
    minRPM[0].setData(0.001f);
    trackEnable[0].setData(0);
    short lines = 0;
    setAvgAndLines(lines);
    // Set after setAvgAndLines so that the file's average count, held to at least 2, is the one
    // that stays.
    nAvg[0].setData(clampShort(s.mMeasHdr.averageNum, 2, 32767));
    return 0;
}

void CSdfOrd::setVecHdr() {
    int32_t h[32] = {0};
    const MEASDEF& md = *curMeasDef();
    short shift = 0;
    getOTLines(0, 1, shift);
    shift = clampShort(shift, 0, 10);
    int32_t npts = 1024 >> shift;
    // Time records and orbits carry twice the points of a spectrum: at shift 2 that is 512 against
    // 256, with 100 lines.
    if (md.x_axis == eOrdTrkTimeAxis) npts *= 2;
    const int32_t lines = 400 >> shift;
    const short A = nAvg[0].getData(kLive);
    const float mo = maxOrder[0].getData(kLive), dOrd = deltaOrder[0].getData(kLive);

    h[0] = npts;
    h[4] = (md.x_axis == eOrdTrkTimeAxis && curMeas() != kOrbitMeas) ? 1 : 0;
    h[5] = log2Trunc(npts, 0.1) - 7;
    h[7] = md.winUsed ? 1 : 0;
    h[9] = A;
    h[10] = floatBits(avgWeight(A));
    h[11] = floatBits(0.5f);
    h[12] = A;
    // Half the RPM limit that extractToPaos derives from the maximum order: 120000 for order 10.
    // Zero avoids the division when no maximum order is set.
    h[14] = floatBits(mo != 0.0f ? DblToFlt(kConvertToRPM / mo / 2.0) : 0.0f);
    h[15] = bncWord(md);
    h[16] = 5;
    h[17] = floatBits(DblToFlt(lines * static_cast<double>(dOrd)));
    h[18] = floatBits(dOrd);
    TraceLord.setVecHeader(h, 0);
}
