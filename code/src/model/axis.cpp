// X axes (see model/axis.h).
#include "model/axis.h"

#include <algorithm>
#include <cmath>

#include "base/qv410.h"
#include "model/disp_m.h"
#include "model/fft_m.h"
#include "model/trace.h"
#include "model/util.h"
#include "settings/actionl.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

const char kSrcName[] = "..\\CODE\\SRC\\AXIS";

// Full analysis span, 102400 Hz in counts of 1/4096 Hz.
constexpr uint32_t kFullSpan = 419430400u;

// Any channel above 0 selects entry 1 of the per-display arrays, and zero or a negative number
// selects entry 0, so the result is a valid index for both.
short dispOf(short ch) { return ch > 0 ? 1 : 0; }

}  // namespace

// ---- base ------------------------------------------------------------------

short xAxisT::freqToBin(freq) { return -1; }

freq xAxisT::binToFreq(short) {
    freq f;
    f.setF(0UL);
    return f;
}

// ---- frequency axis --------------------------------------------------------

uint32_t xFbase::spanCounts() const {
    short i = spanAct[dispOf(ch)].getData(kLive);
    // The clamp keeps the shift within 0 to 19. Index 19 gives the full span and each step down
    // halves it, to 800 counts at index 0, so freqToBin never divides by zero.
    i = std::max<short>(0, std::min<short>(19, i));
    return kFullSpan >> (19 - i);
}

uint32_t xFbase::startCounts() const {
    return startAct[dispOf(ch)].getStartFreq(kLive, 0).fbin;
}

freq xFbase::binToFreq(short bin) {
    freq f;
    // A zero length would make countsAt divide by zero, so the start frequency is returned
    // instead.
    if (xDispLen == 0) {
        MyAssert("xDispLen != 0", kSrcName, __LINE__);
        f.setF(static_cast<unsigned long>(startCounts()));
        return f;
    }
    f.setF(static_cast<unsigned long>(
        countsAt(static_cast<double>(startCounts()), static_cast<double>(spanCounts()), bin)));
    return f;
}

uint32_t xFbase::countsAt(double start, double span, short bin) const {
    // From start 0 with the full span over 400 bins, bin 1 is 419430400 / 400 = 1048576 counts,
    // which is 256 Hz.
    double v = start + static_cast<double>(bin) * span / xDispLen;
    // Truncated to the unsigned 32-bit count; values outside it are clamped.
    v = std::max(0.0, std::min(v, 4294967295.0));
    return static_cast<uint32_t>(v);
}

short xFbase::freqToBin(freq f) {
    if (xDispLen <= 0) return -1;
    const int64_t d = static_cast<int64_t>(f.fbin) - static_cast<int64_t>(startCounts());
    // Below the start or past the end of the span: no bin.
    const int64_t span = spanCounts();
    // An offset equal to the span is accepted and gives xDispLen, one past the last bin. Otherwise
    // the division rounds down: offset 401 of 800 counts over 400 bins is bin 200.
    if (d < 0 || d > span) return -1;
    // d < 2^32 and xDispLen < 2^15: the product fits in 64 bits.
    return static_cast<short>(d * xDispLen / span);
}

double xFreq::xAxisVal(short bin) {
    freq f = binToFreq(bin);
    f.makeDouble(fftBaseStat[dispOf(ch)].getData(kLive));
    return f.fdbl;
}

void xFreq::xAxisVals(short n, double* out) {
    // The base loop calls xAxisVal for each point, so the zero length is handled in binToFreq.
    if (xDispLen == 0) {
        xAxisT::xAxisVals(n, out);
        return;
    }
    const double start = static_cast<double>(startCounts());
    const double span = static_cast<double>(spanCounts());
    const short base = fftBaseStat[dispOf(ch)].getData(kLive);
    for (short i = 0; i < n; ++i) {
        freq f;
        // The same countsAt arithmetic as in binToFreq keeps these values equal to those of
        // xAxisVal under the same settings.
        f.setF(static_cast<unsigned long>(countsAt(start, span, i)));
        out[i] = f.makeDouble(base);
    }
}

// ---- time axes ---------------------------------------------------------------

double xTbase::timeRes() const { return static_cast<double>(spanAct[dispOf(ch)].getTimeRes(kLive)); }

double xTime::xAxisVal(short bin) { return bin * timeRes(); }

void xTime::xAxisVals(short n, double* out) {
    const double r = timeRes();
    for (short i = 0; i < n; ++i) out[i] = i * r;
}

double xCorr::xAxisVal(short bin) {
    int lag = bin;
    // With 400 bins, bin 0 is lag -200 and bin 200 is lag 0. Under window value 8 the bin number
    // is the lag itself.
    if (windowStat[dispOf(ch)].getData(kLive) != 8) lag -= xDispLen / 2;
    return lag * timeRes();
}

// ---- order axes --------------------------------------------------------------

double xOTFreq::xAxisVal(short bin) { return bin * static_cast<double>(deltaOrder[dispOf(ch)].getData(kLive)); }

double xOTTime::xAxisVal(short bin) {
    // With xDispLen 399 and a resolution of 0.5 the divisor is 200, so bin 100 lies at 0.5
    // revolutions. A zero resolution gives 0 for all bins.
    double den = (xDispLen + 1.0) * static_cast<double>(deltaOrder[dispOf(ch)].getData(kLive));
    return den == 0.0 ? 0.0 : bin / den;
}

// ---- swept sine and octave ---------------------------------------------------

double xSS::xAxisVal(short bin) { return sweepPt2F(dispOf(ch), bin); }

// octPt2F takes the bin first and the display second, the reverse of sweepPt2F.
double xOct::xAxisVal(short bin) { return octPt2F(bin, dispOf(ch)); }

double xOct::xEdgeVal(short bin) {
    // The upper limit is xDispLen itself, not xDispLen - 1, so that the closing edge of the last
    // band can be asked for.
    short b = std::max<short>(0, std::min<short>(bin, xDispLen));
    return octEdge2F(b, dispOf(ch));
}

// ---- histogram -------------------------------------------------------------

float getInputScale(short ch, short input, short range) {
    const short d = dispOf(ch);
    float fs = 1.0f;
    // A range of 20 gives 10 x 1.25 = 12.5. Dividing by 20.0 keeps the fraction that an integer
    // division would drop.
    if (measGroup[0].getData(kLive) != eSweptGroup) fs *= static_cast<float>(std::pow(10.0, range / 20.0) * 1.25);
    enumParAction& euOn = input ? euOnBnc1[d] : euOnBnc0[d];
    euSensAct& euPV = input ? euPVltBnc1[d] : euPVltBnc0[d];
    if (euOn.getData(kLive)) fs *= euPV.getData(kLive);
    return fs;
}

namespace {

uint16_t bncOf(short measurement) {
    // For a measurement of 0 or more the result does not depend on the display, so entry 0 serves
    // both. A number above 86 yields the empty record and no input bits.
    return fftMeas[0].getMeasDef(measurement, 1)->BNC;
}

}  // namespace

CHistAxis::CHistAxis(short aCh, short aDispLen, short measurement)
    : xAxisT(eHistAxis, aCh, aDispLen),
      mInpRngPao((bncOf(measurement) & 2) ? in2RngStat : in1RngStat),
      mLastInpRng(0),
      mFltOffset(0.0f),
      mFltStep(0.0f),
      mBNCBitFlgs(bncOf(measurement)) {
    // computeNewRng reads the input flags and the range reference, so it must run after all
    // members are initialised.
    computeNewRng();
}

void CHistAxis::computeNewRng() {
    mLastInpRng = mInpRngPao.getData(kLive);
    const float fs = getInputScale(ch, (mBNCBitFlgs & 2) ? 1 : 0, mLastInpRng);
    mFltOffset = -fs;
    // With fs 1.25 and 400 bins the step is 0.00625, which puts bin 200 at 0 V. A length of zero
    // or less gives step 0, so all bins return the offset.
    mFltStep = xDispLen > 0 ? fs * 2.0f / xDispLen : 0.0f;
}

double CHistAxis::xAxisVal(short bin) {
    if (mInpRngPao.getData(kLive) != mLastInpRng) computeNewRng();
    return mFltOffset + mFltStep * bin;
}

// ---- RPM and waterfall slices ----------------------------------------------

double CRpmAxis::xAxisVal(short bin) {
    const float* rpm = TraceLord.getRefData();
    const int32_t n = std::min<int32_t>(TraceLord.getPtsToExtract(), TraceLord.getRefDataLen());
    if (!rpm || n <= 0) return 0.0;
    // The last point is n - 1: index n would lie past the array.
    const int32_t i = std::max<int32_t>(0, std::min<int32_t>(bin, n - 1));
    // The values lie two floats per point, and the first of each pair is used: bin 3 reads rpm[6].
    return rpm[2 * i];
}
