/*
 * Turns a point number of a non-uniform frequency display into a frequency, and works out the line
 * counts and window figures that go with it. Octave functions combine the band mode with the
 * octave span: octPt2F picks the centre and octEdge2F scales it to an edge. Sweep functions order
 * start and stop first, so point 0 is the lower frequency whichever way the sweep runs, and
 * sweepPt2F multiplies or adds the step between points. The helpers disp, slotOf and octMode force
 * display, slot and mode into table range before these are used as indexes.
 */
#include "model/fft_m.h"

#include <cmath>

#include "model/disp_m.h"
#include "settings/actlist.h"

// Three neighbouring entries make one octave: octave k holds entries 3k (highest) to 3k + 2
// (lowest) with its centre at 3k + 1, so k = 5 covers 1250, 1000 and 800 Hz. The index formulas in
// getOctF and octPt2F depend on this order.
const float oct3Flist[kOct3Count] = {
    40000.0f, 32000.0f, 25000.0f, 20000.0f, 16000.0f, 12500.0f, 10000.0f, 8000.0f, 6300.0f, 5000.0f,
    4000.0f,  3150.0f,  2500.0f,  2000.0f,  1600.0f,  1250.0f,  1000.0f,  800.0f,  630.0f,  500.0f,
    400.0f,   315.0f,   250.0f,   200.0f,   160.0f,   125.0f,   100.0f,   80.0f,   63.0f,   50.0f,
    40.0f,    31.5f,    25.0f,    20.0f,    16.0f,    12.5f,    10.0f,    8.0f,    6.3f,    5.0f,
    4.0f,     3.15f,    2.5f,     2.0f,     1.6f,     1.25f,    1.0f,     0.8f,    0.63f,   0.5f,
    0.4f,     0.315f,   0.25f,    0.2f,     0.16f,    0.125f,   0.1f,     0.08f,   0.063f,  0.05f,
    0.04f,    0.0315f,  0.025f,   0.02f,    0.016f,   0.0125f,  0.01f,    0.008f,  0.0063f,
};
// Half a band below the centre as a ratio: 2^(-1/2), 2^(-1/6) and 2^(-1/24).
const float octEdgeList[3] = {0.70710677f, 0.8908987f, 0.97153193f};
const short octLenList[3] = {1, 3, 12};

const double CWinLord::sFixedNEP[5] = {1.0, 3.770164, 1.5, 2.00435613, 2.009160082};
const short CWinLord::sEnumToDspWinMap[10] = {0, 1, 2, 3, 4, 5, 0, 5, 5, 5};

namespace {

short disp(short dch) { return dch == 1 ? 1 : 0; }

// A slot index from a caller; anything outside the three slots reads kLive.
int slotOf(short idx) { return idx >= kDead && idx <= kStopped ? idx : static_cast<int>(kLive); }

// Band mode of a display; a mode outside the tables (a damaged file) counts
// as third octaves.
short octMode(short d) {
    const short m = modeOctStat[d].getData(kLive);
    return m >= 0 && m <= 2 ? m : 1;
}

// The sweep is shared: any slot but kDead reads display A.
short sweepDisp(short dch, short idx) { return idx != 0 ? 0 : disp(dch); }

}  // namespace

double getNonAnsiCenter(short k) { return 32000.0 / std::pow(2.0, k); }

double getOctF(short k, short lower, short mode) {
    auto at = [](int i) -> double {
        if (i < 0) i = 0;
        if (i >= kOct3Count) i = kOct3Count - 1;
        return oct3Flist[i];
    };
    if (mode == 0) return at(3 * k + 1);
    // The two factors place the outermost twelfth-octave bands at 2^(-7/24) and 2^(15/24) of the
    // octave centre, the same places octPt2F gives its bins 0 and 11 of an octave.
    if (mode == 2) return getNonAnsiCenter(k) * 1.12246886 * (lower ? 0.72782658864811 : 1.3739536526928);
    // Third octaves, also for a mode outside the tables.
    return lower ? at(3 * k + 2) : at(3 * k);
}

double octPt2F(short bin, short dch) {
    const short d = disp(dch);
    const short m = octMode(d);
    const int L = octSpan[d].getLowBand(kLive);
    const int H = octSpan[d].getData(kLive);
    // Octave numbers grow as frequency falls, so L is the larger number. With L = 5, H = 2 and
    // third octaves there are 4 * 3 = 12 bands: bin 0 reads entry 17 (800 Hz) and bin 11 entry 6
    // (10 kHz).
    const int count = (L - H + 1) * octLenList[m];
    if (bin >= count) return 0.0;
    if (m == 2) return std::pow(2.0, (2.0 * bin - 7.0) / 24.0) * getNonAnsiCenter(static_cast<short>(L));
    int i = 3 * L + m + 1 - (m == 0 ? 3 * bin : bin);
    if (i < 0) i = 0;
    if (i >= kOct3Count) i = kOct3Count - 1;
    return oct3Flist[i];
}

double octEdge2F(short bin, short dch) {
    const double edge = octEdgeList[octMode(disp(dch))];
    const double c = octPt2F(bin, dch);
    if (c != 0.0 || bin <= 0) return c * edge;
    // Dividing by the factor turns the centre of the band below into its upper edge, which lets a
    // caller ask for one edge more than there are bands. Further out both lookups give 0.0, and so
    // does the result.
    return octPt2F(static_cast<short>(bin - 1), dch) / edge;
}

short getSweepNpts(short dch, short idx) {
    return sweepPointsStat[sweepDisp(dch, idx)].getData(static_cast<char>(slotOf(idx)));
}

double getSweepFmul(short dch, short idx, double n) {
    const short d = sweepDisp(dch, idx);
    const char s = static_cast<char>(slotOf(idx));
    const double a = sweepStartStat[d].getData(s);
    const double b = sweepStopStat[d].getData(s);
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    // One point, or a sweep that touches 0 Hz, has no ratio between points.
    if (!(n > 1.0) || !(lo > 0.0)) return 1.0;
    // The n points have n - 1 gaps: 10 Hz to 1000 Hz in 3 points gives 100^(1/2) = 10, hence 10,
    // 100 and 1000 Hz.
    return std::pow(hi / lo, 1.0 / (n - 1.0));
}

double getSweepFinc(short dch, short idx, long n) {
    const short d = sweepDisp(dch, idx);
    const char s = static_cast<char>(slotOf(idx));
    if (n <= 1) return 0.0;
    const double a = sweepStartStat[d].getData(s);
    const double b = sweepStopStat[d].getData(s);
    return std::fabs(b - a) / static_cast<double>(n - 1);
}

bool SweepIsDown(short dch, short idx) {
    const short d = sweepDisp(dch, idx);
    const char s = static_cast<char>(slotOf(idx));
    return sweepStopStat[d].getData(s) < sweepStartStat[d].getData(s);
}

double sweepLeftF(short dch) {
    const short d = sweepDisp(dch, kLive);
    const double a = sweepStartStat[d].getData(kLive);
    const double b = sweepStopStat[d].getData(kLive);
    return a < b ? a : b;
}

double sweepPt2F(short dch, short bin) {
    const short n = getSweepNpts(dch, kLive);
    const short d = sweepDisp(dch, kLive);
    if (sweepTypeStat[d].getData(kLive) != 0)
        return sweepLeftF(dch) * std::pow(getSweepFmul(dch, kLive, n), bin);
    return sweepLeftF(dch) + bin * getSweepFinc(dch, kLive, n);
}

short getOTLines(short dch, short idx, short& shift) {
    const short d = disp(dch);
    const char s = static_cast<char>(slotOf(idx));
    const double step = deltaOrder[d].getData(s);
    // A resolution or order of 0 or less (a damaged file) gives no lines;
    // never more lines than the longest order array.
    double x = step > 0.0 ? maxOrder[d].getData(s) / step * 1.000002 : 0.0;
    if (!(x >= 0.0)) x = 0.0;
    if (x > 1024.0) x = 1024.0;
    // Chooses the shortest array with room for the lines: 100 lines give shift 2 and an array of
    // 1024 >> 2 = 256, while 101 lines need shift 1 and 512.
    shift = x < 51 ? 3 : x < 101 ? 2 : x < 201 ? 1 : 0;
    return static_cast<short>(x);
}

short CWinLord::getDspWinId(EDispChID dch, EPaoIndex idx) {
    const short d = disp(static_cast<short>(dch));
    const char s = static_cast<char>(slotOf(idx));
    const short w = windowStat[d].getData(s);
    // Only setting 5 is shared by the force and exponential windows, and which of the two applies
    // is decided per input further down.
    if (w != 5) return w >= 0 && w < 10 ? sEnumToDspWinMap[w] : 0;
    short input;
    if (linkMode.getData(s) != 0)
        input = d;
    else
        input = (fftMeas[d].getMeasDef(-1, 1)->BNC & 0x02) ? 1 : 0;
    return winBncFrcExp[input].getData(s) != 0 ? 6 : 5;
}

double CWinLord::getNEP(EDispChID dch) {
    const short d = disp(static_cast<short>(dch));
    if (measGroup[d].getData(kLive) == eOctGroup) return 1.0;
    const short w = windowStat[d].getData(kLive);
    if (w >= 0 && w <= 4) return sFixedNEP[w];
    if (w != 5) return 1.0;
    if (getDspWinId(static_cast<EDispChID>(d), kLive) == 5) return forceLength[d].getBins(kLive) / 2048.0;
    const double c = expoTC[d].getData(kLive) / 100.0;
    // A time constant of 0 or less has no window shape: count it as uniform.
    if (!(c > 0.0)) return 1.0;
    // Closed form of the sum of exp(-2i / (2048c)) over the 2048 points i = 0 to 2047.
    return (1.0 - std::exp(-2.0 / c)) / (1.0 - std::exp(-2.0 / (2048.0 * c)));
}
