/*
 * Translates between the live settings of the FFT and correlation groups and the SDF header
 * records, in both directions. When writing, the data type put in the data header decides the
 * channel entries of the vector header, and those entries decide which channel records receive a
 * window, so the fill methods depend on that order. When reading, extractToPaos turns the records
 * back into settings and leaves window, averaging and line count to the group's setAvgAndLines.
 * setVecHdr then builds the trace header from the settings just restored and the point count in
 * the file. CSdfCorr brings its own conversion table and its own setAvgAndLines.
 */
#include "sdf/sdffft.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "base/errlog.h"
#include "base/mathl.h"
#include "model/axis.h"
#include "model/trace.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "streams/disk_m.h"

// Measurement conversion tables: SDF dataType, measurement, channel flag.
// Rows before the split row serve reading and writing, the rest writing.
const SdfMeasConv FFTmeasConv[] = {
    {0, 4, 1},     // Time        "Time 1"
    {2, 2, 1},     // Pwr Spec    "Pwr Spec 1"
    {1, 0, 1},     // Lin Spec    "FFT 1"
    {3, 10, 0},    // Cross Spec  "Cross Spec."
    {4, 11, 0},    // Freq Resp   "Freq. Resp."
    {8, 9, 0},     // Coherence   "Coherence"
    {22, 8, 0},    // Orbit       "Orbit"
    {0, kSdfConvWriteOnly, 0},
    {0, 5, 1},     // Time        "Time 2"
    {0, 6, 1},     // Time        "WinTime 1"
    {0, 7, 1},     // Time        "WinTime 2"
    {2, 3, 1},     // Pwr Spec    "Pwr Spec 2"
    {1, 1, 1},     // Lin Spec    "FFT 2"
    {0, kSdfConvEnd, 0},
};

const SdfMeasConv CORRmeasConv[] = {
    {0, 22, 1},    // Time        "Time 1"
    {5, 19, 1},    // Auto Corr   "AutoCorr.1"
    {6, 21, 0},    // Cross Corr  "X-Corr."
    {0, kSdfConvWriteOnly, 0},
    {0, 23, 0},    // Time        "Time 2"
    {0, 24, 1},    // Time        "WinTime 1"
    {0, 25, 1},    // Time        "WinTime 2"
    {5, 20, 0},    // Auto Corr   "AutoCorr.2"
    {0, kSdfConvEnd, 0},
};

namespace {

// SDF data types the FFT family names.
enum : short {
    kTime = 0, kLinSpec = 1, kPwrSpec = 2, kCrossSpec = 3, kFreqResp = 4, kAutoCorr = 5,
    kCrossCorr = 6, kCoherence = 8, kOrbit = 22, kUnknownType = -99
};

// The measurement "Orbit" of the FFT group.
constexpr short kOrbitMeas = 8;

// Array and display lengths by line setting.
const short kALens[4] = {128, 256, 512, 1024};
// Each entry is the kALens entry of the same index divided by 1.28 (512 / 1.28 = 400).
// extractToPaos relies on that fixed ratio, so the two tables must change together.
const short kDLens[4] = {100, 200, 400, 800};

// SDF averageType by averaging type (rows) and display averaging (columns:
// None, Vector, RMS, Peak Hold).
const short kAvgMap[2][4] = {
    {0, 3, 1, 6},  // "Linear / Fix Len"
    {0, 4, 2, 5},  // "Exp. / Cont."
};

// Reading: averageType to (avgType, dispAvg); every type not listed gives
// (1, 0).
struct AvgBack {
    short sdfType, avgType, dispAvg;
};
// Each row inverts a cell of kAvgMap: kAvgMap[1][3] is 5, and type 5 gives (1, 3) back. Row order
// matters, because the correlation group reads only the leading rows; types 5 and 6 must stay
// behind them.
const AvgBack kAvgBack[] = {
    {1, 0, 2}, {2, 1, 2}, {3, 0, 1}, {4, 1, 1}, {5, 1, 3}, {6, 0, 3},
};
// The correlation group knows the first four.
constexpr short kCorrAvgBackRows = 4;

// Window settings into the channel record's window.
struct WinRow {
    short windowType;
    float bandWidth, wideBandCorr, narrowBandCorr;
};
// Indexed directly by the window setting. Settings 0 and 7 both write type 3, so a reader can tell
// them apart only by the group: kFFTWinBack gives 0 for it, kCorrWinBack gives 7.
const WinRow kWindowMap[10] = {
    {3, 1.0f, 1.0f, 1.0f},                       // 0 "Uniform"
    {2, 3.8193595f, 2.3982351f, 4.6869144f},     // 1 "Flattop"
    {1, 1.5f, 1.6329932f, 2.0f},                 // 2 "Hanning"
    {12, 1.0f, 1.0f, 1.0f},                      // 3 "BMH"
    {10, 1.0f, 1.0f, 1.0f},                      // 4 "Kaiser"
    {4, 1.0f, 1.0f, 1.0f},                       // 5 "Force/Exp"
    {6, 1.0f, 1.0f, 1.0f},                       // 6 "User Def."
    {3, 1.0f, 1.0f, 1.0f},                       // 7 "-T/2..T/2"
    {15, 2.0f, 1.0f, 2.0f},                      // 8 "0..T/2"
    {14, 2.0f, 1.0f, 2.0f},                      // 9 "-T/4..T/4"
};

// Reading, FFT group: window setting of an SDF windowType.
struct WinBack {
    short windowType, windowStat;
};
// Types 4 and 5 both come back as setting 5. Types without a row, such as the 6 that setting 6
// writes, come back as kFFTWinOther.
const WinBack kFFTWinBack[] = {{3, 0}, {2, 1}, {1, 2}, {10, 4}, {4, 5}, {5, 5}};
constexpr short kFFTWinOther = 3;  // "BMH": any other type, or no channel
// Correlation group.
const WinBack kCorrWinBack[] = {{3, 7}, {15, 8}};
constexpr short kCorrWinOther = 9;  // "-T/4..T/4"

template <std::size_t N> short windowBack(const WinBack (&tbl)[N], short type, short other) {
    for (const WinBack& r : tbl)
        if (r.windowType == type) return r.windowStat;
    return other;
}

// The clamp keeps the result a valid index into kALens and kDLens whatever the setting holds.
short lineIdx() { return sdfgroup::clampShort(fftLineStat[0].getData(kLive), 0, 3); }

}  // namespace

// ---------------------------------------------------------------------------

namespace sdfgroup {

bool baseBand() { return startAct[0].BaseBand(kLive); }

// Base-2 logarithm of v, shifted by add and cut to an integer. The shift decides how far below a
// power of two a length may lie and still count as it: 401 has logarithm 8.65, so add 0.5 gives 9
// and add 0.1 gives 8. It also keeps exact powers from dropping by one when the quotient of
// logarithms rounds low. Zero, negative, infinite and not-a-number input gives 0.
int log2Trunc(double v, double add) {
    if (!(v > 0.0) || !std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::log10(v) / std::log10(2.0) + add));
}

// Copies the bit pattern without converting the value, so that a float can travel in the integer
// words of the trace header.
int32_t floatBits(float f) {
    int32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Turns a last index into a count, -1 giving 0. The largest index stays as it is, since adding 1
// would overflow.
int32_t pointsOf(int32_t lastValidIndex) {
    return lastValidIndex < INT32_MAX ? lastValidIndex + 1 : INT32_MAX;
}

// Weight of the old average in a running average over A records: A = 10 gives 0.9. A = 0 gives 0
// instead of dividing by zero.
float avgWeight(short A) { return A ? static_cast<float>(1.0 - 1.0 / A) : 0.0f; }

// Compares in 32 bits before narrowing, so 40000 with an upper limit of 32767 gives 32767 and does
// not wrap to a negative value.
short clampShort(int32_t v, short lo, short hi) {
    return static_cast<short>(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace sdfgroup

using namespace sdfgroup;

// ---------------------------------------------------------------------------

CSdfFFT::CSdfFFT(CSdfHdrs* hdrs, EDirection dir) : CSdfTrans(hdrs, dir) { mConvTbl = FFTmeasConv; }

// The base constructor has already installed the FFT table; this assignment replaces it.
CSdfCorr::CSdfCorr(CSdfHdrs* hdrs, EDirection dir) : CSdfFFT(hdrs, dir) { mConvTbl = CORRmeasConv; }

// ---- writing ----------------------------------------------------------------

void CSdfFFT::fillAveraging() {
    SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    if (computeAvg[0].getData(kLive)) {
        const short t = avgType[0].getData(kLive), d = dispAvg[0].getData(kLive);
        // Averaging types beyond the map's two rows have no SDF type.
        m.averageType = (t >= 0 && t <= 1 && d >= 0 && d <= 3) ? kAvgMap[t][d] : 0;
        m.averageNum = nAvg[0].getData(kLive);
        m.expAverageNum = nAvg[0].getData(kLive);
    } else {
        // With averaging off the record describes a single average, whatever count the nAvg
        // setting still holds.
        m.averageType = 0;
        m.averageNum = 1;
        m.expAverageNum = 1.0;
    }
}

void CSdfFFT::fillMeasHdr() {
    SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    const short base = fftBaseStat[0].getData(kLive);
    freq f = startAct[0].getStartFreq(kLive, 1);
    const double start = f.makeDouble(base);
    freq s(spanAct[0].spanCounts(kLive));
    const double span = s.makeDouble(base);
    const short L = lineIdx();
    const short n = TraceLord.getPtsToExtract();
    const short x = curXAxis();

    // The reader inverts this form of the center.
    m.centerFreq = (start + span) / 2.0;
    // Stores 1.28 times the displayed span. With start 6400 and span 12800, centerFreq is 9600 and
    // spanFreq 16384; extractToPaos gets the start back as (9600 - 16384 / 2.56) * 2 = 6400.
    m.spanFreq = span * kALens[L] / kDLens[L];
    m.stopFreqIndex = kDLens[L];
    m.blockSize = n;
    // A baseband spectrum comes from a real block of twice as many samples as the points
    // extracted. This case is tested first, so the correlation halving below does not apply to it.
    if (baseBand() && x == eFreqAxis) {
        m.blockSize = 2 * n;
    } else if (curGroup() == eSdfGrpCorr) {
        // Correlation measures half blocks.
        m.stopFreqIndex /= 2;
        if (x == eTimeAxis) m.blockSize = n / 2;
    }
    fillAveraging();
    m.measType = curGroup() == eSdfGrpFFT ? 3 : 7;
}

void CSdfFFT::fillDataHdr() {
    SDF_DATA_HDR& d = mSdfP->mDataHdr;
    const short meas = curMeas();
    const MEASDEF& md = *curMeasDef();
    const bool freqAxis = md.x_axis == eFreqAxis;
    const short n = TraceLord.getPtsToExtract();

    // Must be set before the tests below, which choose the y flags by it; fillVecHdr reads it too.
    d.dataType = dataTypeOf(findWriteRow(meas));
    d.domain = freqAxis ? 0 : 1;
    d.num_of_points = n;
    d.last_valid_index = n - 1;
    // The caller owns the axis object and deletes it. The step is taken from the first two points,
    // which describes an evenly spaced axis; without an axis both abscissa fields stay untouched.
    if (xAxisT* ax = TraceLord.makeXAxis()) {
        d.abscissa_firstX = ax->xAxisVal(0);
        d.abscissa_deltaX = ax->xAxisVal(1) - ax->xAxisVal(0);
        delete ax;
    }

    // Baseband data off the frequency axis is real, so yIsComplex is cleared for it.
    const bool realBaseband = baseBand() && !freqAxis;
    // A user math result has no fixed type to tell whether it is a power, so the flag follows the
    // unit of the unscaled data. The type test further down can still raise it to 1.
    if (isUserMathFunc(meas)) {
        if (realBaseband) d.yIsComplex = 0;
        d.yIsPowerData = fftUnits[0].isV2Norm(eSnapShotT);
    } else if (d.dataType == kOrbit) {
        // An orbit point is a pair of real values, hence two values per point and not one complex
        // value. The test comes before the baseband one, which would leave yPerPoint unset.
        d.yIsComplex = 0;
        d.yPerPoint = 2;
    } else if (realBaseband || d.dataType == kPwrSpec) {
        d.yIsComplex = 0;
    } else if (d.dataType == kCoherence) {
        d.yIsComplex = 0;
        d.yIsNormalized = 1;
    }
    if (d.dataType == kPwrSpec || d.dataType == kCrossSpec || d.dataType == kAutoCorr ||
        d.dataType == kCrossCorr)
        d.yIsPowerData = 1;

    d.xUnit = freqAxis ? sDefHzUnit : sDefSecUnit;
    d.windowApplied = (md.winUsed == 1 && freqAxis) ? 1 : 0;
}

void CSdfFFT::fillVecHdr() {
    SDF_VECTOR_HDR& v = mSdfP->mVecHdr;
    const short meas = curMeas();
    if (isUserMathFunc(meas)) {
        doVecHdrForUserMathFn(v);
        return;
    }
    // Takes the type fillDataHdr stored. A type that multiplies a channel by itself gets twice the
    // single-channel value, 96 against 48.
    const short type = mSdfP->mDataHdr.dataType;
    const short single = (type == kPwrSpec || type == kAutoCorr) ? 96 : 48;
    // Channel entries are 0 or 1, with -1 for no channel. Two-channel measurements name channel 1
    // first; products of both channels give them equal signs, while the remaining types except
    // coherence give opposite signs, as for a ratio.
    switch (curMeasDef()->BNC) {
    case 3:
        if (type == kCoherence)
            setChannels(v, 1, 0, 0, 0);
        else
            setChannels(v, 1, 0, 48, (type == kCrossSpec || type == kCrossCorr || type == kOrbit) ? 48 : -48);
        break;
    case 1:
        setChannels(v, 0, -1, single, 0);
        break;
    case 2:
        setChannels(v, 1, -1, single, 0);
        break;
    default:
        setChannels(v, -1, -1, 0, 0);
        break;
    }
}

void CSdfFFT::fillWindow(SDF_WINDOW& w) {
    const short ws = windowStat[0].getData(kLive);
    // The setting indexes kWindowMap, so a value outside its ten rows leaves the window record as
    // it was.
    if (ws < 0 || ws > 9) return;
    const WinRow& r = kWindowMap[ws];
    w.windowType = r.windowType;
    w.windowBandWidth = r.bandWidth;
    w.wideBandCorr = r.wideBandCorr;
    w.narrowBandCorr = r.narrowBandCorr;
}

// Needs the vector header filled, because only channels named there get a window. An entry of -1
// is skipped, as it would index outside mChHdr.
void CSdfFFT::fillChHdr() {
    CSdfTrans::fillChHdr();
    const SDF_VECTOR_HDR& v = mSdfP->mVecHdr;
    for (short k = 0; k < 2; ++k) {
        const short c = v.the_CHANNEL_record[k];
        if (c == 0 || c == 1) fillWindow(mSdfP->mChHdr[c].window);
    }
}

// ---- reading ----------------------------------------------------------------

short CSdfFFT::firstChWindowType() const {
    // Gives -1 when the first entry names no channel, which setAvgAndLines turns into the group's
    // fallback window. For two-channel measurements written here the first entry is channel 1.
    const short c = mSdfP->mVecHdr.the_CHANNEL_record[0];
    if (c != 0 && c != 1) return -1;
    return mSdfP->mChHdr[c].window.windowType;
}

void CSdfFFT::extractAveraging(bool corr) {
    const short type = mSdfP->mMeasHdr.averageType;
    // Defaults for a type without a row. For the correlation group that includes types 5 and 6,
    // since its search stops after four rows.
    short t = 1, d = 0;
    const short rows = corr ? kCorrAvgBackRows : static_cast<short>(sizeof kAvgBack / sizeof kAvgBack[0]);
    for (short i = 0; i < rows; ++i)
        if (kAvgBack[i].sdfType == type) {
            t = kAvgBack[i].avgType;
            d = kAvgBack[i].dispAvg;
            break;
        }
    avgType[0].setData(t);
    dispAvg[0].setRange(corr ? 1 : 0);
    dispAvg[0].setData(d);
}

// Line setting implied by the point count: 401 points give 9 - 7 = 2, the 400-line setting, and so
// do 512. An empty record returns -100, which stays outside 0..3 even after a caller subtracts 1.
short CSdfFFT::linesOfPoints() const {
    const double npts = static_cast<double>(mSdfP->mDataHdr.last_valid_index) + 1.0;
    if (npts < 1.0) return -100;
    return static_cast<short>(log2Trunc(npts, 0.5) - 7);
}

void CSdfFFT::logUnsupportedLines() const {
    const SDF_DATA_HDR& d = mSdfP->mDataHdr;
    // A spectrum holds one point more than its lines, so the last index is itself the line count:
    // 401 points are reported as 400 lines.
    if (d.domain == 0)
        elog << "Unsupported number of lines: " << static_cast<long>(d.last_valid_index) << endl;
    else
        elog << "Unsupported number of points: " << static_cast<long>(d.last_valid_index) + 1 << endl;
}

short CSdfFFT::setAvgAndLines(short& lines) {
    const short wt = firstChWindowType();
    windowStat[0].setRange(0);
    windowStat[0].setData(wt == -1 ? kFFTWinOther : windowBack(kFFTWinBack, wt, kFFTWinOther));
    extractAveraging(false);
    lines = linesOfPoints();
    // A baseband time record is twice as long as kALens for its line setting: 1024 points give 3,
    // corrected to 2 for 400 lines. baseBand reads the start frequency, so that must be set before
    // this call.
    if (curXAxis() == eTimeAxis && baseBand()) --lines;
    return 0;
}

short CSdfCorr::setAvgAndLines(short& lines) {
    const short wt = firstChWindowType();
    windowStat[0].setRange(1);
    windowStat[0].setData(wt == -1 ? kCorrWinOther : windowBack(kCorrWinBack, wt, kCorrWinOther));
    extractAveraging(true);
    lines = linesOfPoints();
    const short x = curXAxis();
    // Time records, and correlations with window setting 7, have twice the points for the same
    // line setting. The window is read back from the setting, so it must be stored before this
    // test.
    if (x == eTimeAxis || (x == eCorrAxis && windowStat[0].getData(kLive) == 7)) --lines;
    return 0;
}

// Returns 0 on success and 1 when the line count has no setting. In that case span, start, window
// and averaging type have already been changed, while line setting, average count and overlap keep
// their old values.
short CSdfFFT::extractToPaos() {
    const SDF_MEAS_HDR& m = mSdfP->mMeasHdr;
    fftBaseStat[0].setData(1);
    const float s = DblToFlt(m.spanFreq);
    // A center at exactly half the span means a band that begins at 0: center 51200 with span
    // 102400 gives start 0. Otherwise this inverts the center written by fillMeasHdr.
    double start = (m.centerFreq * 2.0 == s) ? 0.0 : (m.centerFreq - s / 2.56) * 2.0;
    // A zoomed spectrum starts at its first frequency, when the file gives
    // one. Files from elsewhere hold the centre of the band in centerFreq,
    // which the rule above misreads; in this program's own files both give
    // the same start.
    const SDF_DATA_HDR& d = mSdfP->mDataHdr;
    // The first abscissa is used only if it belongs to a frequency axis, is stored from index 0
    // and is finite and positive.
    if (start != 0.0 && d.domain == 0 && m.startFreqIndex == 0 && std::isfinite(d.abscissa_firstX) &&
        d.abscissa_firstX > 0.0)
        start = d.abscissa_firstX;
    spanAct[0].setSpan(s / 1.28);
    // Span and start must be in place before setAvgAndLines, whose line count depends on baseBand.
    startAct[0].setData(start, 0);
    computeAvg[0].setData(1);

    short lines = 0;
    if (setAvgAndLines(lines)) return 1;
    if (lines < 0 || lines > 3) {
        logUnsupportedLines();
        return 1;
    }
    fftLineStat[0].setData(lines);
    // Averaging has just been switched on, so the count is raised to at least 2; a file written
    // with averaging off holds 1. The upper limit is the largest short.
    nAvg[0].setData(clampShort(m.averageNum, 2, 32767));
    overlapPct[0].setData(DblToFlt((1.0 - m.pctOverlap) * 100.0));
    return 0;
}

// Words not assigned below are passed on as 0. Average count, span and center come from the live
// settings, so extractToPaos has to run first.
void CSdfFFT::setVecHdr() {
    int32_t h[32] = {0};
    const MEASDEF& md = *curMeasDef();
    const int32_t npts = pointsOf(mSdfP->mDataHdr.last_valid_index);
    const short A = nAvg[0].getData(kLive);
    const bool bb = baseBand();
    const uint32_t R = startAct[0].getCenterFreq(kLive, 1).fbin;

    h[0] = npts;
    if (md.x_axis == eCorrAxis) h[4] = 1;
    else if (curMeas() == kOrbitMeas) h[4] = 0;
    else h[4] = (md.x_axis == eTimeAxis && bb) ? 1 : 0;
    // The small shift takes a length as the power of two below it unless it nearly reaches the
    // next: 512 points give 2, 401 give 1. This differs from linesOfPoints, which gives 2 for
    // both.
    h[5] = log2Trunc(npts, 0.1) - 7;
    h[7] = (bb && md.winUsed == 1) ? 1 : 0;
    h[9] = A;
    h[10] = floatBits(avgWeight(A));
    h[11] = floatBits(0.5f);
    h[12] = A;
    h[13] = 19 - spanAct[0].getData(kLive);
    // The 32-bit center count is split over two words: its upper 14 bits go here, negated, and its
    // lower 18 bits go to the top of h[17]. A count of 262145 gives -1 here and 16384 there. In
    // baseband this word is 1 instead.
    h[14] = bb ? 1 : -static_cast<int32_t>(R >> 18);
    h[15] = bncWord(md);
    h[16] = 1;
    h[17] = static_cast<int32_t>(R << 14);
    TraceLord.setVecHeader(h, 0);
}
