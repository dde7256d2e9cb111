#include "sdf/sdfoct.h"

#include <cmath>

#include "base/errlog.h"
#include "model/fft_m.h"
#include "model/trace.h"
#include "model/units.h"
#include "sdf/sdffft.h"
#include "settings/actlist.h"
#include "streams/disk_m.h"

// The three rows of a measurement stand for the resolutions "Full",
// "Third" and "Twelfth", in that order.
const SdfMeasConv OCTmeasConv[] = {
    {11, 33, 1},   // Pwr Spec    "Oct. ch1"
    {12, 33, 1},   // Pwr Spec    "Oct. ch1"
    {39, 33, 1},   // Pwr Spec    "Oct. ch1"
    {0, kSdfConvWriteOnly, 0},
    {11, 34, 1},   // Pwr Spec    "Oct. ch2"
    {12, 34, 1},   // Pwr Spec    "Oct. ch2"
    {39, 34, 1},   // Pwr Spec    "Oct. ch2"
    {0, kSdfConvEnd, 0},
};

namespace {

// octAvgType "Linear Time", "Exp. Time", "Peak Hold", "Equal Conf." and
// their SDF averageType.
const short kOctAvgMap[4] = {1, 2, 6, 10};

// Band edges of a third-octave span relative to the octave centres: the
// lowest third lies 2^(-1/3) below, the highest 2^(1/3) above.
constexpr double kThirdLow = 0.793799526;
constexpr double kThirdHigh = 1.25992105;
// First frequency relative to the 22627.4 Hz upper edge of octave 0.
constexpr double kPerOctave0Edge = 4.41941738125e-5;
// A twelfth-octave file's first point is 2^(-1/6) above its octave's
// lower edge.
constexpr double kTwelfthToEdge = 0.89089334;

// Bands per octave of each resolution.
const short kBandsPerOctave[3] = {1, 3, 12};

}  // namespace

using namespace sdfgroup;

CSdfOct::CSdfOct(CSdfHdrs* hdrs, EDirection dir) : CSdfTrans(hdrs, dir) { mConvTbl = OCTmeasConv; }

// ---- writing ----------------------------------------------------------------

void CSdfOct::fillMeasHdr() {
    SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    const short n = TraceLord.getPtsToExtract();
    const short a = octAvgType[0].getData(kLive);
    m.blockSize = n - 1;
    m.stopFreqIndex = n - 1;
    m.averageType = (a >= 0 && a <= 3) ? kOctAvgMap[a] : 0;
    m.averageNum = 0;
    m.expAverageNum = 0.0;
    // This field carries the integration time.
    m.pctOverlap = octIntegT[0].getData(kLive) * 2.0f;
    m.measType = 5;
}

void CSdfOct::fillDataHdr() {
    SDF_DATA_HDR& d = mSdfP->mDataHdr;
    const short meas = curMeas();
    const short res = clampShort(modeOctStat[0].getData(kLive), 0, 2);
    const short n = TraceLord.getPtsToExtract();

    // The measurement's first row, moved down by the resolution.
    const int i = findWriteRowIndex(meas);
    d.dataType = (i >= 0 && mConvTbl[i + res].meas == meas) ? mConvTbl[i + res].dataType : -99;
    d.domain = 6;
    d.xResolution_type = 1;
    d.num_of_points = n;
    d.last_valid_index = n - 2;

    const short hi = octSpan[0].getData(kLive), lo = octSpan[0].getLowBand(kLive);
    double f0, f1;
    switch (res) {
    case 0:
        f0 = getNonAnsiCenter(lo);
        f1 = getNonAnsiCenter(hi);
        break;
    case 1:
        f0 = getNonAnsiCenter(lo) * kThirdLow;
        f1 = getNonAnsiCenter(hi) * kThirdHigh;
        break;
    default:
        f0 = octPt2F(0, 0);
        f1 = octPt2F(static_cast<short>(d.last_valid_index), 0);
        break;
    }
    d.abscissa_firstX = f0;
    // The ratio between successive bands; one band has none.
    d.abscissa_deltaX = (d.last_valid_index > 0 && f0 > 0.0) ? std::pow(f1 / f0, 1.0 / d.last_valid_index) : 1.0;

    d.yIsComplex = 0;
    d.yIsPowerData = isUserMathFunc(meas) ? fftUnits[0].isV2Norm(eSnapShotT) : 1;
}

void CSdfOct::fillVecHdr() {
    SDF_VECTOR_HDR& v = mSdfP->mVecHdr;
    if (isUserMathFunc(curMeas())) {
        doVecHdrForUserMathFn(v);
        return;
    }
    const short B = curMeasDef()->BNC == 2 ? 1 : 0;
    setChannels(v, B, B, 48, 48);
}

// ---- reading ----------------------------------------------------------------

short CSdfOct::extractToPaos() {
    const CSdfHdrs& s = *mSdfP;
    fftBaseStat[0].setData(0);
    double f = s.mDataHdr.abscissa_firstX * kPerOctave0Edge;
    short res = 0;
    switch (s.mDataHdr.dataType) {
    case 12:
        res = 1;
        break;
    case 39:
        f *= kTwelfthToEdge;
        res = 2;
        break;
    default:
        break;
    }
    modeOctStat[0].setData(res);

    // The low band is the octave whose upper edge lies just above the first
    // frequency; the bands the points fill reach up from it.
    const int32_t npts = pointsOf(s.mDataHdr.last_valid_index);
    const double g = f > 0.0 ? std::ceil(-std::log10(f) / std::log10(2.0)) : HUGE_VAL;
    const short highest = octSpan[0].getHighest();
    if (!(g >= 0.0 && g <= highest) || npts < kBandsPerOctave[res]) {
        elog << "Unsupported octave band range" << endl;
        return 1;
    }
    const short low = static_cast<short>(g);
    const int32_t high = low - (npts / kBandsPerOctave[res] - 1);
    if (high < 0) {
        elog << "Unsupported octave band range" << endl;
        return 1;
    }
    octSpan[0].setBands(static_cast<short>(high), low);

    const double t = s.mMeasHdr.pctOverlap / 2.0;
    if (t > 0) octIntegT[0].setData(static_cast<float>(t));
    for (short a = 0; a < 4; ++a)
        if (kOctAvgMap[a] == s.mMeasHdr.averageType) octAvgType[0].setData(a);
    return 0;
}

void CSdfOct::setVecHdr() {
    int32_t h[32] = {0};
    const int32_t npts = pointsOf(mSdfP->mDataHdr.last_valid_index);
    const float T = octIntegT[0].getData(kLive);
    h[0] = npts;
    h[4] = 1;
    h[5] = log2Trunc(npts, 0.1);
    h[10] = floatBits(T);
    h[11] = floatBits(0.5f);
    h[12] = std::isfinite(T) && std::fabs(T) < 1.0e6f ? static_cast<int32_t>(T / 0.004) + 1 : 1;
    h[13] = 19 - octSpan[0].getData(kLive);
    h[14] = 19 - octSpan[0].getLowBand(kLive);
    h[15] = bncWord(*curMeasDef());
    h[16] = 2;
    h[17] = octChanMode[0].getData(kLive);
    TraceLord.setVecHeader(h, 0);
}
