/*
 * Translates amplitude-axis records and time records between SDF headers and the instrument's
 * settings. When writing, the fill methods adjust what the base class filled in; fillDataHdr has
 * to precede fillVecHdr and fillChHdr, which branch on the data type it stores. When reading,
 * extractToPaos turns the headers into settings, and setVecHdr then computes the trace header from
 * those settings and the block size, so it must come second.
 */
#include "sdf/sdfhist.h"

#include <cmath>
#include <cstdlib>

#include "base/errlog.h"
#include "base/mathl.h"
#include "model/axis.h"
#include "model/trace.h"
#include "settings/actlist.h"

// Types 14, 15 and 16 each occur once per channel, so a data type alone does not identify a
// measurement.
const SdfMeasConv HISTmeasConv[] = {
    {14, 72, 1},   // Histogram   "Histo 1"
    {15, 74, 1},   // PDF         "PDF 1"
    {16, 76, 1},   // CDF         "CDF 1"
    {0, kSdfConvWriteOnly, 0},
    {14, 73, 1},   // Histogram   "Histo 2"
    {15, 75, 1},   // PDF         "PDF 2"
    {16, 77, 1},   // CDF         "CDF 2"
    {0, 78, 1},    // Time        "Time 1"
    {0, 79, 1},    // Time        "Time 2"
    {0, kSdfConvEnd, 0},
};

namespace {

enum : short { kTime = 0, kHistogram = 14, kPDF = 15, kCDF = 16, kUnknownType = -99 };

}  // namespace

using namespace sdfgroup;

CSdfHist::CSdfHist(CSdfHdrs* hdrs, EDirection dir) : CSdfFFT(hdrs, dir) { mConvTbl = HISTmeasConv; }

// ---- writing ----------------------------------------------------------------

void CSdfHist::fillMeasHdr() {
    CSdfFFT::fillMeasHdr();
    SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    if (curXAxis() == eTimeAxis) {
        m.measType = 3;
        return;
    }
    m.stopFreqIndex = m.blockSize - 1;
    m.averageType = 0;
    m.averageNum = 1;
    m.expAverageNum = 1.0;
    m.measType = 8;
}

void CSdfHist::fillDataHdr() {
    CSdfFFT::fillDataHdr();
    SDF_DATA_HDR& d = mSdfP->mDataHdr;
    if (d.dataType == kTime) return;
    d.domain = 2;
    d.xUnit = sDefVUnit;
    // A PDF matches neither branch and keeps the y unit the base class left.
    if (d.dataType == kHistogram || d.dataType == kUnknownType) {
        d.yUnit = sDefCountUnit;
        d.yUnitValid = 1;
    } else if (d.dataType == kCDF) {
        d.yUnit = sDefBlankUnit;
        d.yUnitValid = 1;
    }
}

void CSdfHist::fillVecHdr() {
    const short type = mSdfP->mDataHdr.dataType;
    if (type == kTime || type == kUnknownType) {
        CSdfFFT::fillVecHdr();
        return;
    }
    SDF_VECTOR_HDR& v = mSdfP->mVecHdr;
    v.the_CHANNEL_record[0] = curMeasDef()->BNC == 2 ? 1 : 0;
    v.pwrOfChan[0] = type == kPDF ? -48 : 48;
}

void CSdfHist::fillChHdr() {
    CSdfTrans::fillChHdr();
    if (mSdfP->mDataHdr.dataType == kTime) return;
    // extractToPaos subtracts the same amount, so a change here must be made there too.
    for (SDF_CHANNEL_HDR& c : mSdfP->mChHdr) c.range += kHistRangeDb;
}

// ---- reading ----------------------------------------------------------------

short CSdfHist::extractToPaos() {
    const CSdfHdrs& s = *mSdfP;
    fftLineStat[0].setData(2);
    fftBaseStat[0].setData(1);
    spanAct[0].setSpan(s.mMeasHdr.spanFreq * 400 / 512);
    startAct[0].setData(0.0, 0);
    histoBins[0].setData(clampShort(log2Trunc(s.mMeasHdr.blockSize / 4.0, 0.5), 0, 8));

    const short c = s.mVecHdr.the_CHANNEL_record[0];
    // The value indexes mChHdr below; -1, which the reader leaves for an absent channel, must stop
    // here.
    if (c != 0 && c != 1) {
        elog << "Histogram data names no input channel" << endl;
        return 1;
    }
    const float r = s.mChHdr[c].range - kHistRangeDb;
    if (!std::isfinite(r)) {
        elog << "Invalid input range in the channel record" << endl;
        return 1;
    }
    // The instrument's ranges are even dBVpk values; the input range itself
    // clamps what lies beyond its table, so a far value only needs to stay
    // a number.
    const float mag = std::fmin(std::fabs(r), 1000.0f);
    // Rounds the magnitude to the nearest even number: 26.3 becomes 27 after adding 1 and
    // truncating, and clearing the low bit gives 26. The sign is put back afterwards.
    short range = static_cast<short>(static_cast<int>(mag + 1.0f) & ~1);
    if (r < 0) range = static_cast<short>(-range);
    in1RngStat.setData(range);
    in2RngStat.setData(range);
    // Read back because the setting may hold another value than the one requested.
    const short held = in1RngStat.getData(kLive);
    if (held != r) elog << "Range incompatible: was " << r << " dBVpk, using " << held << " dBVpk" << endl;
    return 0;
}

void CSdfHist::setVecHdr() {
    int32_t h[32] = {0};
    const int32_t b = mSdfP->mMeasHdr.blockSize;
    // Half the width of the amplitude axis. At 0 dBVpk and a correction factor of 1, F is 1.25, so
    // 512 bins are 2.5 / 512 = 0.00488 wide.
    const double F = std::pow(10.0, in1RngStat.getData(kLive) / 20.0) * 1.25 * mSdfP->getCorrectionFac();
    h[0] = b;
    h[4] = 1;
    h[5] = log2Trunc(b, 0.1) - 7;
    h[13] = 19 - spanAct[0].getData(kLive);
    h[14] = 1;
    h[15] = bncWord(*curMeasDef());
    h[16] = 1;
    h[17] = floatBits(DblToFlt(-F));
    h[18] = floatBits(DblToFlt(F));
    h[19] = floatBits(b ? DblToFlt(2.0 * F / b) : 0.0f);
    h[20] = floatBits(F != 0.0 ? DblToFlt(b / (2.0 * F)) : 0.0f);
    h[21] = b;
    TraceLord.setVecHeader(h, 0);
}
