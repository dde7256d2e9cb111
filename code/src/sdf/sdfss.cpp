/*
 * Translates between the live swept-sine settings and the SDF headers, which both directions share
 * through mSdfP. On writing, the base class runs the three fill methods in order, and fillVecHdr
 * depends on the data type that fillDataHdr has just stored. On reading, extractToPaos checks the
 * point count and stores the sweep settings; setVecHdr then builds the trace header from those
 * settings, so it must run second.
 */
#include "sdf/sdfss.h"

#include "base/errlog.h"
#include "base/mathl.h"
#include "model/fft_m.h"
#include "model/trace.h"
#include "model/units.h"
#include "sdf/sdffft.h"
#include "settings/actlist.h"
#include "streams/disk_m.h"

// Reading stops at the write-only marker and adds 1 to the number when the last column is 1 and
// the vector names a channel other than 0: data type 1 gives 42, or 43 for channel 1. Writing
// searches past the marker, so 43 and 45 need rows of their own.
const SdfMeasConv SSmeasConv[] = {
    {1, 42, 1},    // Lin Spec    "Lin Spec 1"
    {25, 44, 1},   // Nmrl Var    "Norm Var1"
    {3, 46, 0},    // Cross Spec  "Cross Spec"
    {4, 47, 0},    // Freq Resp   "Freq. Resp."
    {0, kSdfConvWriteOnly, 0},
    {1, 43, 1},    // Lin Spec    "Lin Spec 2"
    {25, 45, 1},   // Nmrl Var    "Norm Var2"
    {0, kSdfConvEnd, 0},
};

namespace {

enum : short { kCrossSpec = 3, kNmrlVar = 25 };

bool logSweep() { return sweepTypeStat[0].getData(kLive) != 0; }

}  // namespace

using namespace sdfgroup;

CSdfSS::CSdfSS(CSdfHdrs* hdrs, EDirection dir) : CSdfTrans(hdrs, dir) { mConvTbl = SSmeasConv; }

// ---- writing ----------------------------------------------------------------

void CSdfSS::fillMeasHdr() {
    SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    const double start = sweepStartStat[0].getData(kLive);
    const double stop = sweepStopStat[0].getData(kLive);
    // A sweep from 100 to 1100 gives a span of 1000 and a center of 600; reading rebuilds the stop
    // from first x plus span.
    m.spanFreq = stop - start;
    m.centerFreq = m.spanFreq / 2.0 + start;
    m.blockSize = 401;
    m.stopFreqIndex = 400;
    m.measType = 2;
}

void CSdfSS::fillDataHdr() {
    SDF_DATA_HDR& d = mSdfP->mDataHdr;
    const short meas = curMeas();
    const short N = sweepPointsStat[0].getData(kLive);
    d.dataType = dataTypeOf(findWriteRow(meas));
    d.domain = 0;
    d.num_of_points = N;
    d.last_valid_index = N - 1;
    d.abscissa_firstX = sweepStartStat[0].getData(kLive);
    if (logSweep()) {
        // This flag is what extractToPaos reads back to tell a logarithmic sweep from a linear
        // one.
        d.xResolution_type = 1;
        d.abscissa_deltaX = getSweepFmul(0, 1, getSweepNpts(0, 1));
    } else {
        d.abscissa_deltaX = getSweepFinc(0, 1, getSweepNpts(0, 1));
    }
    if (d.dataType == kNmrlVar) {
        d.yIsComplex = 0;
        d.yIsNormalized = 1;
        d.yIsPowerData = 1;
    } else if (d.dataType == kCrossSpec) {
        d.yIsPowerData = 1;
    } else if (isUserMathFunc(meas)) {
        d.yIsPowerData = fftUnits[0].isV2Norm(eSnapShotT);
    }
}

void CSdfSS::fillVecHdr() {
    SDF_VECTOR_HDR& v = mSdfP->mVecHdr;
    if (isUserMathFunc(curMeas())) {
        doVecHdrForUserMathFn(v);
        return;
    }
    const short bnc = curMeasDef()->BNC;
    const short B = bnc == 2 ? 1 : 0;
    const short type = mSdfP->mDataHdr.dataType;
    if (type == kNmrlVar) {
        setChannels(v, B, B, 0, 0);
    } else if (bnc == 3) {
        // Each power of a channel counts 48, so a frequency response gets opposite signs for its
        // two channels.
        setChannels(v, 1, 0, 48, type == kCrossSpec ? 48 : -48);
    } else if (bnc == 1 || bnc == 2) {
        // The second entry keeps the default -1, meaning no channel.
        v.the_CHANNEL_record[0] = B;
        v.pwrOfChan[0] = 48;
    }
}

// ---- reading ----------------------------------------------------------------

short CSdfSS::extractToPaos() {
    const SDF_DATA_HDR& d = mSdfP->mDataHdr;
    const int32_t npts = pointsOf(d.last_valid_index);
    // Checked before any setting is stored, and ahead of the narrowing to short below.
    if (npts < 2 || npts > TraceMgr::kMaxPoints) {
        elog << "Unsupported number of points: " << static_cast<long>(npts) << endl;
        return 1;
    }
    fftBaseStat[0].setData(1);
    const float start = DblToFlt(d.abscissa_firstX);
    sweepStartStat[0].setData(start);
    sweepStopStat[0].setData(DblToFlt(start + mSdfP->mMeasHdr.spanFreq));
    sweepPointsStat[0].setData(static_cast<short>(npts));
    sweepTypeStat[0].setData(d.xResolution_type == 1 ? 1 : 0);
    return 0;
}

void CSdfSS::setVecHdr() {
    // The header is an array of 32-bit words, so float values go in as their bit patterns.
    int32_t h[32] = {0};
    const int32_t npts = pointsOf(mSdfP->mDataHdr.last_valid_index);
    const bool lg = logSweep();
    h[0] = npts;
    h[5] = log2Trunc(npts, 0.1) - 7;
    h[13] = floatBits(sweepStartStat[0].getData(kLive));
    h[14] = floatBits(lg ? 0.0f : DblToFlt(getSweepFinc(0, 1, npts)));
    h[15] = bncWord(*curMeasDef());
    h[16] = 3;
    h[17] = floatBits(lg ? DblToFlt(getSweepFmul(0, 1, npts)) : 1.0f);
    h[18] = h[19] = h[20] = h[21] = npts;
    h[22] = 0;
    TraceLord.setVecHeader(h, 0);
}
